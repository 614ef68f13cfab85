// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// commands.h - the commands of znlog.  Each takes its operands (options
// already read) and returns the exit status: 0 done, 1 failed, 2 misuse.
#ifndef PEMRICK_TOOLS_ZNLOG_COMMANDS_H_
#define PEMRICK_TOOLS_ZNLOG_COMMANDS_H_

#include <string>
#include <vector>

#include "import/text_encoding.h"

namespace znlog {

struct Options {
  importer::Encoding encoding = importer::Encoding::kAuto;
  bool force = false;
  bool strict = false;
  std::vector<std::string> operands;
};

int ImportAdif(const Options& options);
int ImportUsers(const Options& options);
int ImportCsv(const Options& options);
int Demo(const Options& options);
int Info(const Options& options);
int Dump(const Options& options);
int Reindex(const Options& options);
int Check(const Options& options);

// Writes "znlog: " and the message to stderr.
void Complain(const std::string& message);

}  // namespace znlog

#endif  // PEMRICK_TOOLS_ZNLOG_COMMANDS_H_
