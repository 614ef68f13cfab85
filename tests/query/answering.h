// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// answering.h - the two ways of answering the questions, for the tests that
// ask each table of cases of both.
#ifndef PEMRICK_TESTS_QUERY_ANSWERING_H_
#define PEMRICK_TESTS_QUERY_ANSWERING_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "query/questions.h"
#include "tests/support/zn_test_support.h"

namespace zntest {

enum class Answering { kWalk, kTally };

// The questions of the open files answered the given way.  The files our
// writer makes always have a tally section; a test that asks the tally of
// files without one fails here.
inline std::unique_ptr<LogQuestions> QuestionsOf(Answering answering, UserListBlock* users,
                                                 LogBlock* log) {
  if (answering == Answering::kWalk) return WalkQuestions(users, log);
  std::unique_ptr<LogQuestions> tally = TallyQuestions(users, log);
  EXPECT_NE(tally, nullptr) << "the log has no sound tally section";
  return tally ? std::move(tally) : WalkQuestions(users, log);
}

inline std::unique_ptr<LogQuestions> QuestionsOf(Answering answering, OpenedFiles& files) {
  return QuestionsOf(answering, files.users(), files.log());
}

inline std::string AnsweringName(const ::testing::TestParamInfo<Answering>& info) {
  return info.param == Answering::kWalk ? "Walk" : "Tally";
}

#define ZNTEST_BOTH_WAYS(Suite)                                                                    \
  INSTANTIATE_TEST_SUITE_P(                                                                        \
      BothWays, Suite, ::testing::Values(::zntest::Answering::kWalk, ::zntest::Answering::kTally), \
      ::zntest::AnsweringName)

}  // namespace zntest

#endif  // PEMRICK_TESTS_QUERY_ANSWERING_H_
