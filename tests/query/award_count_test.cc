// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The award count, each table of cases asked of both ways of answering;
// what only the walk does (its calls, a list that shrinks beneath it) of
// the walk.
#include <gtest/gtest.h>

#include <string>

#include "query/questions.h"
#include "tests/query/answering.h"
#include "tests/support/zn_test_support.h"

namespace {

using zntest::Answering;
using zntest::Contact;
using zntest::User;

// A small log in which each listed user shows one edge of the count.
class AwardCountFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    users_ = {
        {"JA1ABC", "A"},   // three contacts, one of them portable
        {"JA1AB", "B"},    // five characters: only JA1AB itself
        {"JA2XYZW", "C"},  // seven characters: counts as JA2XYZ
        {"JA2XYZQ", "D"},  // agrees with the one above in 6 characters
        {"JA1ABC", "E"},   // listed twice
        {"JH9NOT", "F"},   // never worked
        {"JE1PSK", "G"},   // PSK31 and PSK63
        {"JF1CWR", "H"},   // CWR on 7 MHz, CW on 3.5 MHz
    };
    std::vector<Contact> log = {
        {"JA1ABC", "7.050", "CW"},  {"JA1ABC", "14.074", "SSB"},   {"JA1ABC/1", "7.010", "CW"},
        {"JA1AB", "21.2", "CW"},    {"JA1AB/P", "21.2", "CW"},     {"JA2XYZ", "7.020", "CW"},
        {"JA2XYZW/3", "430", "FM"}, {"JE1PSK", "14.070", "PSK31"}, {"JE1PSK", "14.080", "PSK63"},
        {"JF1CWR", "7.030", "CWR"}, {"JF1CWR", "3.5", "CW"},       {"JR3ZZZ", "7", "CW"},
        {"ja1abc", "7.05", "CW"},
    };
    files_ = zntest::MakeFiles(dir_, users_, log);
  }

  std::unique_ptr<LogQuestions> Walk() { return WalkQuestions(files_->users(), files_->log()); }

  zntest::TempDir dir_;
  std::vector<User> users_;
  std::unique_ptr<zntest::OpenedFiles> files_;
};

class AwardCountTest : public AwardCountFiles, public ::testing::WithParamInterface<Answering> {
 protected:
  int32_t Count(AwardKind kind, const char* freq, const char* mode,
                ProgressSink* progress = nullptr) {
    return zntest::QuestionsOf(GetParam(), *files_)
        ->CountAward(kind, DeriveConditions(freq, mode), progress);
  }
};

TEST_P(AwardCountTest, BothAwardsUnderEachCondition) {
  struct {
    const char* freq;
    const char* mode;
    int32_t station;
    int32_t contact;
  } cases[] = {
      {"", "", 7, 15},        // index path
      {"7", "", 5, 7},        // band
      {"", "CW", 6, 8},       // mode: CWR does not pass for CW
      {"7", "CW", 4, 6},      // both: 7 MHz in CWR and CW on 3.5 MHz do not pass
      {"", "PSK31", 1, 1},    // PSK3 takes PSK31, not PSK63
      {"14", "PSK31", 1, 1},  // SSB on 14 MHz does not pass
      {"430", "", 2, 2},      // the portable JA2XYZW/3 counts for both JA2XYZ users
      {"", "1CW", 7, 15},     // a digit first: no condition
      {"", " CW", 7, 15},     // a blank first: no condition
      {"abc", "", 7, 15},     // names no band: no condition
      {"1200", "", 0, 0},     // nobody on that band
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("freq '") + c.freq + "' mode '" + c.mode + "'");
    EXPECT_EQ(Count(AwardKind::kStation, c.freq, c.mode), c.station);
    EXPECT_EQ(Count(AwardKind::kContact, c.freq, c.mode), c.contact);
  }
}

TEST_P(AwardCountTest, ProgressEndsAtTheUserCount) {
  zntest::RecordingProgress progress;
  Count(AwardKind::kStation, "", "", &progress);
  EXPECT_EQ(progress.events, (std::vector<std::string>{"show 1 8", "pos 8"}));
}

ZNTEST_BOTH_WAYS(AwardCountTest);

TEST_F(AwardCountFiles, TheWalksIndexPathReadsNoRecordAndRecordPathNoIndex) {
  const Conditions none = DeriveConditions("", "");
  const Conditions band_and_mode = DeriveConditions("7", "CW");
  {
    std::unique_ptr<LogQuestions> walk = Walk();
    zntest::CountingOps ops;
    walk->CountAward(AwardKind::kContact, none, nullptr);
    const zntest::OpCounts& n = zntest::CountingOps::counts();
    EXPECT_EQ(n.user_read, 8);
    EXPECT_EQ(n.idx_search, 8);
    EXPECT_GE(n.idx_keyread, 15 - 7);  // each contact beyond a user's first
    EXPECT_EQ(n.znw_seek + n.znw_skip + n.znw_read + n.freq_p_check, 0);
  }
  {
    std::unique_ptr<LogQuestions> walk = Walk();
    zntest::CountingOps ops;
    walk->CountAward(AwardKind::kContact, band_and_mode, nullptr);
    const zntest::OpCounts& n = zntest::CountingOps::counts();
    EXPECT_EQ(n.znw_seek, 8);
    // Only each user's own records are visited: one step past each of the
    // 15 records that belong to a listed call sign.
    EXPECT_EQ(n.znw_skip, 15);
    EXPECT_EQ(n.idx_search + n.idx_next + n.idx_keyread + n.znw_read, 0);
  }
}

TEST_F(AwardCountFiles, TheWalkReadsTheUserCountBeforeEveryUser) {
  std::unique_ptr<LogQuestions> walk = Walk();
  zntest::CountingOps ops;
  static UserListBlock* users;
  static int32_t (*inner)(int32_t, int32_t, UserListBlock*);
  users = files_->users();
  inner = Zn().User_Read;
  Zn().User_Read = [](int32_t mode, int32_t n, UserListBlock* block) {
    int32_t rc = inner(mode, n, block);
    if (n == 2) users->UserCount = 3;  // the list shrinks under the walk
    return rc;
  };
  walk->CountAward(AwardKind::kStation, DeriveConditions("", ""), nullptr);
  EXPECT_EQ(zntest::CountingOps::counts().user_read, 3);
}

class AwardCountOfBothTest : public ::testing::TestWithParam<Answering> {};

TEST_P(AwardCountOfBothTest, ProgressMovesAtEvery50thUserAndAtTheEnd) {
  std::vector<User> users;
  for (int i = 0; i < 120; ++i) users.push_back({"JA1" + std::to_string(1000 + i), ""});
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, users, {{"JA11000", "7", "CW"}});
  for (const char* freq : {"", "7"}) {
    zntest::RecordingProgress progress;
    zntest::QuestionsOf(GetParam(), *files)
        ->CountAward(AwardKind::kStation, DeriveConditions(freq, ""), &progress);
    EXPECT_EQ(progress.events,
              (std::vector<std::string>{"show 1 120", "pos 50", "pos 100", "pos 120"}));
  }
}

TEST_P(AwardCountOfBothTest, EmptyListAndEmptyLogCountNothing) {
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, {}, {{"JA1ABC", "7", "CW"}});
  zntest::RecordingProgress progress;
  EXPECT_EQ(zntest::QuestionsOf(GetParam(), *files)
                ->CountAward(AwardKind::kContact, DeriveConditions("", ""), &progress),
            0);
  EXPECT_EQ(progress.events, (std::vector<std::string>{"show 1 0", "pos 0"}));

  zntest::TempDir dir2;
  auto files2 = zntest::MakeFiles(dir2, {{"JA1ABC", ""}}, {});
  for (const char* freq : {"", "7"}) {
    // An empty log has no tally section: the walk answers.
    EXPECT_EQ(ChooseQuestions(files2->users(), files2->log())
                  ->CountAward(AwardKind::kContact, DeriveConditions(freq, ""), nullptr),
              0);
  }
}

// The count against a plain reading of the rules over the same arrays, on a
// seeded random log full of edge cases.
TEST_P(AwardCountOfBothTest, AgreesWithTheReferenceOnARandomLog) {
  zntest::RandomData data = zntest::MakeRandomData(20240305, 300, 3000);
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, data.users, data.contacts);
  std::unique_ptr<LogQuestions> questions = zntest::QuestionsOf(GetParam(), *files);
  for (uint16_t confirmations : zntest::kConfirmationSets) {
    for (const char* freq : {"", "7", "14", "430", "abc"}) {
      for (const char* mode : {"", "CW", "PSK31", "SSB", "1CW", " CW", "FT8", "C"}) {
        for (bool contact : {false, true}) {
          SCOPED_TRACE(std::string("freq '") + freq + "' mode '" + mode + "' " +
                       (contact ? "contact" : "station") + " confirmations " +
                       std::to_string(confirmations));
          int32_t count =
              questions->CountAward(contact ? AwardKind::kContact : AwardKind::kStation,
                                    DeriveConditions(freq, mode, confirmations), nullptr);
          EXPECT_EQ(count, zntest::ReferenceAward(data, contact, freq, mode, confirmations));
        }
      }
    }
  }
}

ZNTEST_BOTH_WAYS(AwardCountOfBothTest);

}  // namespace
