// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick-cli missing: the listed users not yet worked under the band, mode
// and confirmation conditions, as text.
#include <cstdio>
#include <string>

#include "port/cp932.h"
#include "query/conditions.h"
#include "query/questions.h"
#include "tools/pemrick_cli/commands.h"

namespace {

// A field of a tab-separated line: tabs and line breaks become blanks.
void AppendField(const std::string& cp932, std::string* line) {
  for (char c : port::Cp932ToUtf8(cp932)) *line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

}  // namespace

int RunMissing(const std::vector<std::string>& args) {
  OptionTable known;
  known.with_value = {"users", "log", "freq", "mode", "confirmed"};
  Options options;
  if (!ParseCommandOptions("missing", args, known, {"users", "log"}, &options)) return 1;
  std::string freq, mode;
  uint16_t confirmations = 0;
  if (!ConditionTexts(options, &freq, &mode) || !ConfirmationSet(options, &confirmations)) return 1;

  OpenFiles files;
  if (!OpenNamedFiles(options, &files)) return 1;
  Conditions conditions = DeriveConditions(freq.c_str(), mode.c_str(), confirmations);
  std::vector<MissingUser> missing = files.questions().FindMissingUsers(conditions, nullptr);
  if (missing.empty()) {
    fprintf(stderr, "該当データは見つかりません！\n");
    return 0;
  }

  std::string text = "Call\tName\n";
  for (const MissingUser& user : missing) {
    AppendField(user.Call, &text);
    text += '\t';
    AppendField(user.Name, &text);
    text += '\n';
  }
  return WriteText(text, "list") ? 0 : 1;
}
