// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// options.h - the command line of pemrick-cli: a command and "--name value"
// options (or "--name=value"), some of them flags without a value.
#ifndef PEMRICK_TOOLS_PEMRICK_CLI_OPTIONS_H_
#define PEMRICK_TOOLS_PEMRICK_CLI_OPTIONS_H_

#include <map>
#include <set>
#include <string>
#include <vector>

struct OptionTable {
  std::set<std::string> with_value;  // names without the leading "--"
  std::set<std::string> flags;
};

struct Options {
  std::map<std::string, std::string> values;
  std::set<std::string> flags;

  bool Has(const std::string& name) const { return values.count(name) != 0; }
  const std::string& Get(const std::string& name) const;  // "" when absent
  bool Flag(const std::string& name) const { return flags.count(name) != 0; }
};

// Parses `args` (the words after the command).  Returns false with a
// message in `error` for an unknown option, a missing value or a repeated
// option.
bool ParseOptions(const std::vector<std::string>& args, const OptionTable& known, Options* options,
                  std::string* error);

#endif  // PEMRICK_TOOLS_PEMRICK_CLI_OPTIONS_H_
