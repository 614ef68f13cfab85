// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The listed users not yet worked, asked of both ways of answering.
#include <gtest/gtest.h>

#include <string>

#include "query/questions.h"
#include "tests/query/answering.h"
#include "tests/support/zn_test_support.h"

namespace {

using zntest::Answering;
using zntest::Contact;
using zntest::User;

std::vector<std::string> Described(const std::vector<MissingUser>& missing) {
  std::vector<std::string> out;
  for (const MissingUser& u : missing) {
    out.push_back(std::to_string(u.Number) + " " + u.Call + " " + u.Name);
  }
  return out;
}

class MissingUsersTest : public ::testing::TestWithParam<Answering> {};

TEST_P(MissingUsersTest, ListedUsersWithoutAPassingContactInListOrder) {
  std::vector<User> users = {
      {"JA1ABC", "A"},     // 1: 7 MHz CW, portable on 14 MHz SSB
      {"JA1AB", "B"},      // 2: five characters: JA1AB/P on 7 MHz is not theirs, CW on 3.5
      {"JA2XYZW", "C"},    // 3: seven characters, worked as JA2XYZ in FM
      {"JH9NOT", "D"},     // 4: never worked
      {"JA1ABC", "E"},     // 5: listed twice
      {"JA2XYZQRS", "F"},  // 6: the block holds its first 7 bytes; also worked as JA2XYZ
  };
  std::vector<Contact> log = {
      {"JA1ABC", "7.050", "CW"}, {"JA1ABC/1", "14.2", "SSB"}, {"JA1AB", "21.2", "CWR"},
      {"JA1AB/P", "7.01", "CW"}, {"JA2XYZ", "430", "FM"},     {"JA1AB", "3.5", "CW"},
  };
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, users, log);
  std::unique_ptr<LogQuestions> questions = zntest::QuestionsOf(GetParam(), *files);
  struct {
    const char* freq;
    const char* mode;
    std::vector<std::string> missing;
  } cases[] = {
      {"", "", {"4 JH9NOT D"}},
      {"7", "", {"2 JA1AB B", "3 JA2XYZW C", "4 JH9NOT D", "6 JA2XYZQ F"}},
      {"", "CW", {"3 JA2XYZW C", "4 JH9NOT D", "6 JA2XYZQ F"}},
      {"14", "SSB", {"2 JA1AB B", "3 JA2XYZW C", "4 JH9NOT D", "6 JA2XYZQ F"}},
      {"1200",
       "",
       {"1 JA1ABC A", "2 JA1AB B", "3 JA2XYZW C", "4 JH9NOT D", "5 JA1ABC E", "6 JA2XYZQ F"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("freq '") + c.freq + "' mode '" + c.mode + "'");
    Conditions conditions = DeriveConditions(c.freq, c.mode);
    std::vector<MissingUser> missing = questions->FindMissingUsers(conditions, nullptr);
    EXPECT_EQ(Described(missing), c.missing);
    EXPECT_EQ(static_cast<int32_t>(missing.size()),
              6 - questions->CountAward(AwardKind::kStation, conditions, nullptr));
  }
}

// On a seeded random log: the missing users are the user count minus the
// station award, and exactly those a plain reading of the rules finds
// unworked.
TEST_P(MissingUsersTest, UserCountMinusTheStationAwardOnARandomLog) {
  zntest::RandomData data = zntest::MakeRandomData(9162, 200, 2500);
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, data.users, data.contacts);
  std::unique_ptr<LogQuestions> questions = zntest::QuestionsOf(GetParam(), *files);
  std::vector<zntest::RandomData> singles;  // each user alone with the whole log
  for (const User& user : data.users) singles.push_back({{user}, data.contacts});
  struct Box {
    const char* freq;
    const char* mode;
  };
  std::vector<std::pair<Box, uint16_t>> asked;
  for (const char* freq : {"", "7", "14", "abc"}) {
    for (const char* mode : {"", "CW", "PSK31", "FT8", "1CW", "C"})
      asked.push_back({{freq, mode}, 0});
  }
  for (uint16_t confirmations : zntest::kConfirmationSets) {
    for (Box box : {Box{"", ""}, Box{"7", ""}, Box{"", "CW"}, Box{"14", "FT8"}}) {
      if (confirmations != 0) asked.push_back({box, confirmations});
    }
  }
  for (const auto& [box, confirmations] : asked) {
    const char* freq = box.freq;
    const char* mode = box.mode;
    {
      SCOPED_TRACE(std::string("freq '") + freq + "' mode '" + mode + "' confirmations " +
                   std::to_string(confirmations));
      Conditions conditions = DeriveConditions(freq, mode, confirmations);
      zntest::RecordingProgress progress;
      std::vector<MissingUser> missing = questions->FindMissingUsers(conditions, &progress);
      EXPECT_EQ(progress.events, (std::vector<std::string>{"show 1 200", "pos 50", "pos 100",
                                                           "pos 150", "pos 200", "pos 200"}));
      EXPECT_EQ(static_cast<int32_t>(missing.size()),
                200 - questions->CountAward(AwardKind::kStation, conditions, nullptr));
      std::vector<int32_t> expected;
      for (size_t i = 0; i < data.users.size(); ++i) {
        if (zntest::ReferenceAward(singles[i], false, freq, mode, confirmations) == 0) {
          expected.push_back(static_cast<int32_t>(i + 1));
        }
      }
      std::vector<int32_t> numbers;
      for (const MissingUser& u : missing) numbers.push_back(u.Number);
      EXPECT_EQ(numbers, expected);
    }
  }
}

ZNTEST_BOTH_WAYS(MissingUsersTest);

}  // namespace
