// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The contact list's scan, each table of cases asked of both ways of
// answering; what only the walk does (its calls, a read that fails) of the
// walk.
#include <gtest/gtest.h>

#include <string>

#include "query/questions.h"
#include "tests/query/answering.h"
#include "tests/support/zn_test_support.h"

namespace {

using zntest::Answering;
using zntest::Contact;
using zntest::User;

class ListScanFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<User> users = {
        {"JA1ABC", "A"}, {"JA1AB", "B"}, {"JA2XYZW", "C"}, {"JA1ABC", "D"}, {"JE1PSK", "E"}};
    std::vector<Contact> log = {
        {"JA1ABC", "7.050", "CW"},      // 1
        {"JR3ZZZ", "7", "CW"},          // 2 not listed
        {"JA1ABC/1", "7.010", "CW"},    // 3 portable: looked up as JA1ABC
        {"JA1AB", "21.2", "CW"},        // 4
        {"JA1AB/P", "21.2", "CW"},      // 5 looked up as JA1AB/, which is not listed
        {"JA2XYZ", "14.1", "SSB"},      // 6 listed through JA2XYZW
        {"JE1PSK", "14.070", "PSK31"},  // 7
        {"JE1PSK", "14.080", "PSK63"},  // 8
        {"JA1ABC", "7.030", "CWR"},     // 9
        {"ja1abc", "7.05", "CW"},       // 10 lower case: not listed
        {"JA2XYZWQ", "7", "CW"},        // 11 looked up as JA2XYZ
    };
    files_ = zntest::MakeFiles(dir_, users, log);
  }

  std::vector<int32_t> Scan(LogQuestions& questions, const char* freq, const char* mode) {
    RecordTable table;
    int32_t n = questions.ScanLog(DeriveConditions(freq, mode), nullptr, &table);
    EXPECT_EQ(static_cast<size_t>(n), table.size());
    return table;
  }
  std::vector<int32_t> WalkScan(const char* freq, const char* mode) {
    return Scan(*WalkQuestions(files_->users(), files_->log()), freq, mode);
  }

  zntest::TempDir dir_;
  std::unique_ptr<zntest::OpenedFiles> files_;
};

// The same files asked of each way of answering.
class ListScanTest : public ListScanFiles, public ::testing::WithParamInterface<Answering> {
 protected:
  std::unique_ptr<LogQuestions> Questions() { return zntest::QuestionsOf(GetParam(), *files_); }
  std::vector<int32_t> Scan(const char* freq, const char* mode) {
    return ListScanFiles::Scan(*Questions(), freq, mode);
  }
};

TEST_P(ListScanTest, RowsByCondition) {
  using Rows = std::vector<int32_t>;
  EXPECT_EQ(Scan("", ""), (Rows{1, 3, 4, 6, 7, 8, 9, 11}));
  EXPECT_EQ(Scan("7", ""), (Rows{1, 3, 9, 11}));
  EXPECT_EQ(Scan("", "CW"), (Rows{1, 3, 4, 11}));  // CWR is not CW
  EXPECT_EQ(Scan("7", "CW"), (Rows{1, 3, 11}));    // 21 MHz CW is not on the band
  EXPECT_EQ(Scan("", "PSK31"), (Rows{7}));         // PSK3 takes PSK31, not PSK63
  EXPECT_EQ(Scan("14", "SSB"), (Rows{6}));
  EXPECT_EQ(Scan("", "1CW"), Scan("", ""));  // no mode condition
  EXPECT_EQ(Scan("", " CW"), Scan("", ""));
  EXPECT_EQ(Scan("abc", ""), Scan("", ""));  // no band condition
}

TEST_F(ListScanFiles, TheWalkReadsAndLooksUpEachRecordOnceAndNothingElse) {
  const Conditions none = DeriveConditions("", "");
  std::unique_ptr<LogQuestions> walk = WalkQuestions(files_->users(), files_->log());
  zntest::CountingOps ops;
  RecordTable table;
  walk->ScanLog(none, nullptr, &table);
  const zntest::OpCounts& n = zntest::CountingOps::counts();
  EXPECT_EQ(n.znw_read, 12);  // 11 records and the read that ends the scan
  EXPECT_EQ(n.user_seek, 11);
  EXPECT_EQ(n.Total(), n.znw_read + n.user_seek);
}

TEST_P(ListScanTest, EmptyResultLeavesThePreviousListWhole) {
  RecordTable table = {4, 5, 6};
  EXPECT_EQ(Questions()->ScanLog(DeriveConditions("1200", ""), nullptr, &table), 0);
  EXPECT_EQ(table, (RecordTable{4, 5, 6}));
  // A list with matches replaces it entirely, whether shorter or longer.
  table = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
  EXPECT_EQ(Questions()->ScanLog(DeriveConditions("", "PSK31"), nullptr, &table), 1);
  EXPECT_EQ(table, (RecordTable{7}));
  EXPECT_GE(table.capacity(), 11u);  // room for the whole log
}

TEST_F(ListScanFiles, TheWalkEndsAtTheFirstFailedRead) {
  ScopedZnOps restore;
  static int32_t (*inner)(LogBlock*, int32_t, int32_t);
  inner = Zn().ZNW_read;
  Zn().ZNW_read = [](LogBlock* log, int32_t n, int32_t mode) {
    return n == 5 ? 1 : inner(log, n, mode);  // record 5 cannot be read
  };
  EXPECT_EQ(WalkScan("", ""), (std::vector<int32_t>{1, 3, 4}));
}

TEST_F(ListScanFiles, TheWalksTableGrowsPastTheRecordCount) {
  // A log that yields more records than its RecordCount said (one opened
  // again after it grew, say): the table takes every match.
  ScopedZnOps restore;
  static int32_t (*inner)(LogBlock*, int32_t, int32_t);
  inner = Zn().ZNW_read;
  Zn().ZNW_read = [](LogBlock* log, int32_t n, int32_t mode) {
    return n > 33 ? 1 : inner(log, (n - 1) % 11 + 1, mode);
  };
  std::vector<int32_t> rows = WalkScan("", "PSK31");
  EXPECT_EQ(rows, (std::vector<int32_t>{7, 18, 29}));
  std::vector<int32_t> all = WalkScan("", "");
  EXPECT_EQ(all.size(), 24u);
  EXPECT_EQ(all.back(), 33);
}

ZNTEST_BOTH_WAYS(ListScanTest);

class ListScanOfBothTest : public ::testing::TestWithParam<Answering> {};

TEST_P(ListScanOfBothTest, ProgressMovesAtEvery50thRecordAndNotToTheEnd) {
  std::vector<User> users;
  std::vector<Contact> log;
  for (int i = 0; i < 7; ++i) users.push_back({"JA1L" + std::to_string(10 + i), ""});
  for (int i = 0; i < 120; ++i) {
    log.push_back({i % 17 == 3 && i / 17 < 7 ? "JA1L" + std::to_string(10 + i / 17)
                                             : "JR" + std::to_string(1000 + i),
                   "7", "CW"});
  }
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, users, log);
  zntest::RecordingProgress progress;
  RecordTable table;
  EXPECT_EQ(
      zntest::QuestionsOf(GetParam(), *files)->ScanLog(DeriveConditions("", ""), &progress, &table),
      7);
  EXPECT_EQ(progress.events, (std::vector<std::string>{"show 1 120", "pos 50", "pos 100"}));
}

TEST_P(ListScanOfBothTest, AgreesWithTheReferenceOnARandomLog) {
  zntest::RandomData data = zntest::MakeRandomData(19, 300, 3000);
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, data.users, data.contacts);
  std::unique_ptr<LogQuestions> questions = zntest::QuestionsOf(GetParam(), *files);
  RecordTable table;
  for (uint16_t confirmations : zntest::kConfirmationSets) {
    for (const char* freq : {"", "7", "14", "abc"}) {
      for (const char* mode : {"", "CW", "PSK31", "SSB", " CW", "C"}) {
        SCOPED_TRACE(std::string("freq '") + freq + "' mode '" + mode + "' confirmations " +
                     std::to_string(confirmations));
        std::vector<int32_t> expected = zntest::ReferenceList(data, freq, mode, confirmations);
        int32_t n =
            questions->ScanLog(DeriveConditions(freq, mode, confirmations), nullptr, &table);
        ASSERT_EQ(static_cast<size_t>(n), expected.size());
        if (n > 0) {
          EXPECT_EQ(table, expected);
        }
      }
    }
  }
}

ZNTEST_BOTH_WAYS(ListScanOfBothTest);

}  // namespace
