// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// User-list operations on the shared sample list: open, read by number,
// look-up by call sign, and the index flag.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "port/cp932.h"
#include "tests/zarnel50/test_files.h"
#include "zarnel50.h"
#include "zarnel50_writer.h"

namespace {

using zntest::SampleUsers;

std::string Field(const char* field, size_t width) { return std::string(field, width); }

// The current user record as the two raw fields.
std::string CallField(const UserListBlock& b) { return Field(b.UserCall, sizeof(b.UserCall)); }
std::string NameField(const UserListBlock& b) { return Field(b.UserName, sizeof(b.UserName)); }

std::string Padded(const std::string& s, size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, '\0');
  return out;
}

class UserOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("UserList.usr");
    ASSERT_TRUE(zntest::WriteUsers(path_, SampleUsers()).ok());
    block_ = zntest::FreshUserBlock();
    block_.UserCount = -1;
    ASSERT_EQ(User_open(0, 0, &block_, path_.c_str()), 0);
  }
  void TearDown() override { User_close(&block_); }

  zntest::TempDir dir_;
  std::string path_;
  UserListBlock block_;
};

TEST_F(UserOpsTest, OpenFillsCountFlagAndPath) {
  EXPECT_EQ(int32_t{block_.UserCount}, 6);
  EXPECT_EQ(block_.IndexFlag, 0);
  EXPECT_STREQ(block_.UserListPath, path_.c_str());
}

TEST_F(UserOpsTest, ReadMakesEachUserCurrent) {
  struct Case {
    int32_t n;
    std::string call_field, name_field;
  };
  const std::string full13 = std::string(zntest::kYamada) + " " + zntest::kTaroDesu;
  const Case cases[] = {
      {1, Padded("JA1ABC", 7), full13},  // a 13-byte name fills the field
      {2, Padded("JR2AB", 7), Padded("Suzuki", 13)},
      // 14 bytes: cut to 12, the 13th would be half of a character.
      {3, Padded("JH1XYZ", 7),
       Padded(std::string("AB") + zntest::kYamada + std::string(zntest::kTaroDesu, 6), 13)},
      {5, "JA1ABCD", Padded("Long call", 13)},  // 7 bytes, no terminator
      {6, Padded("JG1ZZZ", 7), Padded("Not worked", 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    ASSERT_EQ(User_Read(ZN_USER_READ_MODE, c.n, &block_), 0);
    EXPECT_EQ(CallField(block_), c.call_field);
    EXPECT_EQ(NameField(block_), c.name_field);
  }
}

// Names that fit the field are judged from their end: a lone lead byte
// there is dropped, a lead-byte value that ends a character is kept, and
// the result is the character-boundary cut of every other name.
TEST(UserNames, ANameIsCutAtACharacterBoundary) {
  const std::string names[] = {
      "",
      "AB\x83",                // a lone lead byte at the end
      "\x83\x83",              // a lead byte as the trail byte: one character
      "\x83\x83\x83",          // ... and a lone lead byte behind it
      "\x83\x41\x83",          // a character, then a lone lead byte
      "A\x83\x83\x83\x83",     // two characters of lead-byte values
      "ABCDEFGHIJKL\x83",      // 13 bytes, the last one a lone lead byte
      "ABCDEFGHIJK\x83\x41",   // 13 bytes, a character at the end
      "ABCDEFGHIJKL\x83\x41",  // 14 bytes: the character does not fit
      "\xE0\x40\xE0",          // a lone lead byte of the upper range
  };
  zntest::TempDir dir;
  std::string usr = dir.File("Names.usr");
  std::vector<zarnel50::UserEntry> users;
  for (const std::string& name : names) users.push_back({"JA1ABC", name});
  ASSERT_TRUE(zntest::WriteUsers(usr, users).ok());
  UserListBlock b = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &b, usr.c_str()), 0);
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(User_Read(ZN_USER_READ_MODE, static_cast<int32_t>(i + 1), &b), 0);
    size_t fit = port::Cp932PrefixLength(names[i], sizeof(b.UserName));
    EXPECT_EQ(NameField(b), Padded(names[i].substr(0, fit), sizeof(b.UserName)));
  }
  User_close(&b);
}

TEST_F(UserOpsTest, FailedReadLeavesTheCurrentUser) {
  ASSERT_EQ(User_Read(ZN_USER_READ_MODE, 2, &block_), 0);
  for (int32_t n : {0, -1, 7, INT32_MAX, INT32_MIN}) {
    EXPECT_NE(User_Read(ZN_USER_READ_MODE, n, &block_), 0) << n;
  }
  EXPECT_NE(User_Read(41, 1, &block_), 0);
  EXPECT_EQ(CallField(block_), Padded("JR2AB", 7));
}

TEST_F(UserOpsTest, SeekFindsTheFirstUserAgreeingOverSixCharacters) {
  struct Case {
    const char* call;
    int32_t user;
  };
  const Case cases[] = {
      {"JA1ABC", 1},    // listed twice and as JA1ABCDEF: the first in order
      {"JA1ABCD", 1},   // only 6 characters take part
      {"JA1ABC/1", 1},  // a portable suffix
      {"JR2AB", 2},     // 5 characters: only JR2AB itself
      {"JR2ABC", 0},    // JR2AB ends before 6 characters
      {"JR2A", 0},     {"JH1XYZ", 3}, {"JG1ZZZ", 6},   {"JA1", 0},
      {"", 0},         {"ZZZZZZ", 0}, {"\xFF\xFF", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(User_Seek(&block_, c.call), c.user);
  }
}

TEST_F(UserOpsTest, SeekMakesTheFoundUserCurrentAndAMissLeavesIt) {
  ASSERT_EQ(User_Seek(&block_, "JH1XYZ"), 3);
  EXPECT_EQ(CallField(block_), Padded("JH1XYZ", 7));
  EXPECT_EQ(User_Seek(&block_, "JQ1NOPE"), 0);
  EXPECT_EQ(CallField(block_), Padded("JH1XYZ", 7));
  EXPECT_EQ(User_Seek(&block_, nullptr), 0);
}

TEST(UserSeekOrder, CallSignOrderComesBeforeUserNumber) {
  zntest::TempDir dir;
  std::string path = dir.File("u.usr");
  ASSERT_TRUE(zntest::WriteUsers(path, {{"JA1ABCZ", "z"}, {"JA1ABC", "a"}, {"JA1ABC", "b"}}).ok());
  UserListBlock b = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &b, path.c_str()), 0);
  EXPECT_EQ(User_Seek(&b, "JA1ABC"), 2);
  EXPECT_EQ(User_Seek(&b, "JA1ABCZ"), 2);  // over 6 characters JA1ABC comes first
  User_close(&b);
}

// The first Seeks of an open list search its index, the later ones ask the
// table made from it: both give the same user for every call sign.
TEST(UserSeekTable, AnswersAsTheIndexSearchBeforeIt) {
  // Call signs from few letters, so that many agree over 6 characters:
  // 3 to 9 characters, portable ones, CP932 ones, users listed twice.
  std::vector<std::string> calls;
  uint32_t seed = 7;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  const char letters[] = "JAR1Z/";
  for (int i = 0; i < 600; ++i) {
    std::string call;
    for (size_t n = 3 + next() % 7; call.size() < n;) call += letters[next() % 6];
    if (next() % 10 == 0) call.replace(3, 2, "\x83\x41");
    calls.push_back(call.substr(0, 7));
    if (next() % 8 == 0) calls.push_back(calls.back());
  }
  std::vector<zarnel50::UserEntry> users;
  for (const std::string& c : calls) users.push_back({c, "n"});
  zntest::TempDir dir;
  const std::string path = dir.File("UserList.usr");
  ASSERT_TRUE(zntest::WriteUsers(path, users).ok());

  // Every call sign listed, every start of one, and one more letter after it.
  std::vector<std::string> asked = {"", "\xFF\xFF", "ZZZZZZZZ"};
  for (const std::string& c : calls) {
    for (size_t n = 1; n <= c.size(); ++n) asked.push_back(c.substr(0, n));
    asked.push_back(c + "J");
  }
  UserListBlock warm = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &warm, path.c_str()), 0);
  for (int i = 0; i < 10000; ++i) User_Seek(&warm, "JA1ZZZ");  // past the wait for the table
  int found = 0;
  for (const std::string& call : asked) {
    SCOPED_TRACE(call);
    // A list just opened answers its first Seek from the index.
    UserListBlock fresh = zntest::FreshUserBlock();
    ASSERT_EQ(User_open(0, 0, &fresh, path.c_str()), 0);
    const int32_t by_index = User_Seek(&fresh, call.c_str());
    User_close(&fresh);
    EXPECT_EQ(User_Seek(&warm, call.c_str()), by_index);
    found += by_index > 0;
  }
  User_close(&warm);
  EXPECT_GT(found, 1000);  // most of them name a user
}

TEST(UserOpen, RefusesWithoutTheAccessValue) {
  zntest::TempDir dir;
  std::string path = dir.File("UserList.usr");
  ASSERT_TRUE(zntest::WriteUsers(path, SampleUsers()).ok());
  UserListBlock b = zntest::FreshUserBlock();
  b.AccessValue = ZN_ACCESS_VALUE + 1;
  b.UserCount = -1;
  EXPECT_NE(User_open(0, 0, &b, path.c_str()), 0);
  EXPECT_EQ(int32_t{b.UserCount}, -1);
  EXPECT_EQ(User_Seek(&b, "JA1ABC"), 0);
  b.AccessValue = ZN_ACCESS_VALUE;
  EXPECT_NE(User_open(1, 0, &b, path.c_str()), 0);  // the zeros must be zeros
  EXPECT_NE(User_open(0, 0, &b, nullptr), 0);
  EXPECT_NE(User_open(0, 0, nullptr, path.c_str()), 0);
}

TEST(UserOpen, FailsOnAMissingOrForeignFileAndLeavesTheFields) {
  zntest::TempDir dir;
  ASSERT_TRUE(zntest::WriteLog(dir.File("log.mst"), zntest::SampleLog()).ok());
  for (std::string path : {dir.File("none.usr"), dir.File("log.mst"), dir.path()}) {
    UserListBlock b = zntest::FreshUserBlock();
    b.UserCount = -1;
    std::strcpy(b.UserListPath, "before");
    EXPECT_NE(User_open(0, 0, &b, path.c_str()), 0) << path;
    EXPECT_EQ(int32_t{b.UserCount}, -1);
    EXPECT_STREQ(b.UserListPath, "before");
    EXPECT_NE(User_Read(ZN_USER_READ_MODE, 1, &b), 0);
  }
}

// The flag is set exactly when the ".udx" cannot serve the list beside it;
// the list then works all the same.
enum class UdxState { kWritten, kMissing, kForeign, kStale, kCut, kGarbage, kRebuilt };

class UserIndexFlagTest : public ::testing::TestWithParam<UdxState> {};

TEST_P(UserIndexFlagTest, FlagTellsAndLookUpsStayExact) {
  zntest::TempDir dir;
  std::string usr = dir.File("UserList.usr"), udx = dir.File("UserList.udx");
  std::vector<zarnel50::UserEntry> other = {{"JA9AAA", "x"}, {"JA9BBB", "y"}, {"JA9CCC", "z"},
                                            {"JA9DDD", "x"}, {"JA9EEE", "y"}, {"JA9FFF", "z"}};
  bool flagged = true;
  switch (GetParam()) {
    case UdxState::kWritten:
      ASSERT_TRUE(zntest::WriteUsers(usr, SampleUsers()).ok());
      flagged = false;
      break;
    case UdxState::kMissing:
      ASSERT_TRUE(zntest::WriteUsers(usr, SampleUsers()).ok());
      ASSERT_EQ(unlink(udx.c_str()), 0);
      break;
    case UdxState::kForeign:
      ASSERT_TRUE(zntest::WriteUsers(dir.File("Other.usr"), other).ok());
      ASSERT_TRUE(zntest::WriteUsers(usr, SampleUsers()).ok());
      zntest::WriteBytes(udx, zntest::ReadBytes(dir.File("Other.udx")));
      break;
    case UdxState::kStale: {
      ASSERT_TRUE(zntest::WriteUsers(usr, other).ok());
      std::string old_index = zntest::ReadBytes(udx);
      ASSERT_TRUE(zntest::WriteUsers(usr, SampleUsers(), /*replace=*/true).ok());
      zntest::WriteBytes(udx, old_index);
      break;
    }
    case UdxState::kCut: {
      ASSERT_TRUE(zntest::WriteUsers(usr, SampleUsers()).ok());
      std::string bytes = zntest::ReadBytes(udx);
      zntest::WriteBytes(udx, bytes.substr(0, bytes.size() - 1));
      break;
    }
    case UdxState::kGarbage:
      ASSERT_TRUE(zntest::WriteUsers(usr, SampleUsers()).ok());
      zntest::WriteBytes(udx, std::string(200, 'x'));
      break;
    case UdxState::kRebuilt:
      ASSERT_TRUE(zntest::WriteUsers(usr, SampleUsers()).ok());
      ASSERT_EQ(unlink(udx.c_str()), 0);
      ASSERT_TRUE(zarnel50::RebuildIndex(usr).ok());
      flagged = false;
      break;
  }
  UserListBlock b = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &b, usr.c_str()), 0);
  EXPECT_EQ(b.IndexFlag != 0, flagged);
  EXPECT_EQ(int32_t{b.UserCount}, 6);
  EXPECT_EQ(User_Seek(&b, "JA1ABC"), 1);
  EXPECT_EQ(User_Seek(&b, "JR2AB"), 2);
  EXPECT_EQ(User_Seek(&b, "JR2ABC"), 0);
  EXPECT_EQ(User_Seek(&b, "JG1ZZZ"), 6);
  EXPECT_EQ(User_Seek(&b, "JA9AAA"), 0);
  User_close(&b);
}

std::string UdxStateName(const ::testing::TestParamInfo<UdxState>& info) {
  static const char* const kNames[] = {"Written", "Missing", "Foreign", "Stale",
                                       "Cut",     "Garbage", "Rebuilt"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(States, UserIndexFlagTest,
                         ::testing::Values(UdxState::kWritten, UdxState::kMissing,
                                           UdxState::kForeign, UdxState::kStale, UdxState::kCut,
                                           UdxState::kGarbage, UdxState::kRebuilt),
                         UdxStateName);

}  // namespace
