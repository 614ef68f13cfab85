// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Indexes that do not belong to their data file: missing, stale (left from
// an older version of the same log), another file's, cut or damaged.  The
// library then builds the index in memory, so the program's answers (both
// award counts, with and without conditions, and the contact list) are
// exactly those with the right index.  For a user list the block reports it
// in IndexFlag, on which the program deletes the ".udx" at start-up (see
// app_faults_test.cc).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "query/questions.h"
#include "tests/support/zn_test_support.h"
#include "zarnel50.h"

namespace {

using zntest::Contact;
using zntest::User;

std::string Read(const std::string& path) {
  std::string s;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
    std::fclose(f);
  }
  return s;
}

void Write(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Every answer the program gives from the two files.
struct Answers {
  std::vector<int32_t> awards;
  std::vector<RecordTable> lists;
  bool operator==(const Answers&) const = default;
};

Answers Ask(const std::string& usr, const std::string& mst, bool* index_flag) {
  zntest::OpenedFiles files;
  EXPECT_TRUE(files.Open(usr, mst));
  *index_flag = files.users()->IndexFlag != 0;
  Answers a;
  const char* boxes[][2] = {{"", ""}, {"7", ""}, {"", "CW"}, {"14", "SSB"}, {"144", "FM"}};
  for (auto& box : boxes) {
    Conditions c = DeriveConditions(box[0], box[1]);
    for (AwardKind kind : {AwardKind::kStation, AwardKind::kContact}) {
      a.awards.push_back(ChooseQuestions(files.users(), files.log())->CountAward(kind, c, nullptr));
    }
    RecordTable table;
    ChooseQuestions(files.users(), files.log())->ScanLog(c, nullptr, &table);
    a.lists.push_back(table);
  }
  return a;
}

class IndexFaultTest : public testing::Test {
 protected:
  // An index file as a case leaves it: missing, or holding `bytes`.
  struct IndexCase {
    const char* name;
    std::string bytes;
    bool present;
  };
  static void Lay(const std::string& path, const IndexCase& c) {
    std::filesystem::remove(path);
    if (c.present) Write(path, c.bytes);
  }

  void SetUp() override {
    data_ = zntest::MakeRandomData(11, 300, 3000);
    std::string error;
    ASSERT_TRUE(zntest::WriteUsers(usr_, data_.users, &error)) << error;
    ASSERT_TRUE(zntest::WriteLog(mst_, data_.contacts, &error)) << error;
    bool flag;
    right_ = Ask(usr_, mst_, &flag);
    ASSERT_FALSE(flag);
    ASSERT_GT(right_.awards[0], 0);
  }

  // An index of the same name written for other data: `contacts` or
  // `users` written elsewhere, its index taken from there.
  std::string ForeignLogIndex(const std::vector<Contact>& contacts) {
    std::string error;
    std::string other = dir_.File("other.mst");
    EXPECT_TRUE(zntest::WriteLog(other, contacts, &error)) << error;
    return Read(dir_.File("other.ndx"));
  }
  std::string ForeignUserIndex(const std::vector<User>& users) {
    std::filesystem::create_directories(dir_.File("other"));
    std::string error;
    EXPECT_TRUE(zntest::WriteUsers(dir_.File("other/UserList.usr"), users, &error)) << error;
    return Read(dir_.File("other/UserList.udx"));
  }

  zntest::TempDir dir_;
  std::string usr_ = dir_.File("UserList.usr"), mst_ = dir_.File("log.mst");
  std::string ndx_ = dir_.File("log.ndx"), udx_ = dir_.File("UserList.udx");
  zntest::RandomData data_;
  Answers right_;
};

TEST_F(IndexFaultTest, LogIndexThatDoesNotBelongGivesTheSameAnswers) {
  std::string proper = Read(ndx_);
  // The log as it was before its last contact was added: its index is stale.
  std::vector<Contact> older(data_.contacts.begin(), data_.contacts.end() - 1);
  // The same contacts in another order: same size, same count, other file id.
  std::vector<Contact> shuffled(data_.contacts.rbegin(), data_.contacts.rend());
  const IndexCase cases[] = {
      {"missing", "", false},
      {"stale", ForeignLogIndex(older), true},
      {"another log's, same size", ForeignLogIndex(shuffled), true},
      {"cut in half", proper.substr(0, proper.size() / 2), true},
      {"header only", proper.substr(0, 64), true},
      {"empty", "", true},
      {"a user list's index", Read(udx_), true},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.name);
    Lay(ndx_, c);
    bool flag;
    EXPECT_TRUE(Ask(usr_, mst_, &flag) == right_);
    // The index file itself is left as it was found.
    EXPECT_EQ(std::filesystem::exists(ndx_), c.present);
    if (c.present) {
      EXPECT_EQ(Read(ndx_), c.bytes);
    }
  }
}

TEST_F(IndexFaultTest, UserIndexThatDoesNotBelongIsFlaggedAndStillExact) {
  std::string proper = Read(udx_);
  std::vector<User> fewer(data_.users.begin(), data_.users.end() - 1);
  std::vector<User> reversed(data_.users.rbegin(), data_.users.rend());
  const IndexCase cases[] = {
      {"missing", "", false},
      {"another list's", ForeignUserIndex(fewer), true},
      {"another list's, same users", ForeignUserIndex(reversed), true},
      {"cut", proper.substr(0, proper.size() - 1), true},
      {"a log's index", Read(ndx_), true},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.name);
    Lay(udx_, c);
    bool flag = false;
    EXPECT_TRUE(Ask(usr_, mst_, &flag) == right_);
    EXPECT_TRUE(flag);  // the program asks for the list to be opened in Zarnel
  }
}

}  // namespace
