// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// znlog_fixture.h - what the znlog tests share: a folder of their own and
// znlog run in it as an operator runs it.
#ifndef PEMRICK_TESTS_TOOLS_ZNLOG_FIXTURE_H_
#define PEMRICK_TESTS_TOOLS_ZNLOG_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/zn_test_support.h"

struct Result {
  int status = -1;  // -1 when znlog could not run or did not exit
  std::string out, err;
};

class ZnlogFixture : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.File(name); }

  Result Znlog(const std::vector<std::string>& args) {
    std::vector<std::string> words = {ZNLOG_PATH};
    words.insert(words.end(), args.begin(), args.end());
    Result r;
    r.status = zntest::RunProgram(words, &r.out, &r.err);
    return r;
  }

  testsupport::TempDir dir_;
};

#endif  // PEMRICK_TESTS_TOOLS_ZNLOG_FIXTURE_H_
