// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// cli_files.h - a user list and a log written by the library's writer, and
// pemrick-cli run on them: what the command-line tests share.
#ifndef PEMRICK_TESTS_TOOLS_CLI_FILES_H_
#define PEMRICK_TESTS_TOOLS_CLI_FILES_H_

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/zn_test_support.h"

// The pieces of `text` between the separators (none after the last).
inline std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

class CliFiles : public ::testing::Test {
 protected:
  // Writes the two files; the log holds `contacts` and nothing else.
  void Write(const std::vector<zntest::User>& users, const std::vector<zntest::Contact>& contacts) {
    std::string error;
    ASSERT_TRUE(zntest::WriteUsers(usr_, users, &error)) << error;
    ASSERT_TRUE(zntest::WriteLog(mst_, contacts, &error)) << error;
  }
  // pemrick-cli `command` on the two files, with `more` after them; what it
  // printed in out_ and err_.
  int Run(const std::string& command, std::vector<std::string> more) {
    std::vector<std::string> args = {command, "--users", usr_, "--log", mst_};
    args.insert(args.end(), more.begin(), more.end());
    out_.clear();
    err_.clear();
    return zntest::RunCli(args, &out_, &err_);
  }

  zntest::TempDir dir_;
  std::string usr_ = dir_.File("UserList.usr");
  std::string mst_ = dir_.File("log.mst");
  std::string out_, err_;
};

#endif  // PEMRICK_TESTS_TOOLS_CLI_FILES_H_
