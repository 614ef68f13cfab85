// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick-cli list: the rows of the contact list, as text.
#include <cstdio>
#include <string>

#include "logaccess/qso_columns.h"
#include "logaccess/qso_field_text.h"
#include "logaccess/zn_ops.h"
#include "port/cp932.h"
#include "query/conditions.h"
#include "query/questions.h"
#include "tools/pemrick_cli/commands.h"

namespace {

// One field of a line: CSV quotes it when it holds a comma, a quote or a line
// break (RFC 4180); a tab-separated line has no quoting, so there tabs and
// line breaks become blanks.
void AppendField(const std::string& text, bool csv, std::string* line) {
  if (csv) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
      *line += text;
      return;
    }
    *line += '"';
    for (char c : text) {
      if (c == '"') *line += '"';
      *line += c;
    }
    *line += '"';
    return;
  }
  for (char c : text) *line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

class Output {
 public:
  ~Output() { Flush(); }
  std::string& buffer() { return buffer_; }
  void MaybeFlush() {
    if (buffer_.size() >= (1 << 20)) Flush();
  }
  bool Flush() {
    if (!buffer_.empty() && fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
      failed_ = true;
    }
    buffer_.clear();
    return !failed_;
  }
  bool Finish() { return Flush() && fflush(stdout) == 0 && !failed_; }

 private:
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace

int RunList(const std::vector<std::string>& args) {
  OptionTable known;
  known.with_value = {"users", "log", "freq", "mode", "confirmed"};
  known.flags = {"csv"};
  Options options;
  if (!ParseCommandOptions("list", args, known, {"users", "log"}, &options)) return 1;
  std::string freq, mode;
  uint16_t confirmations = 0;
  if (!ConditionTexts(options, &freq, &mode) || !ConfirmationSet(options, &confirmations)) return 1;
  const bool csv = options.Flag("csv");

  OpenFiles files;
  if (!OpenNamedFiles(options, &files)) return 1;
  Conditions conditions = DeriveConditions(freq.c_str(), mode.c_str(), confirmations);
  RecordTable table;
  int32_t matches = files.questions().ScanLog(conditions, nullptr, &table);
  if (matches == 0) {
    fprintf(stderr, "該当データは見つかりません！\n");
    return 0;
  }

  const char separator = csv ? ',' : '\t';
  Output out;
  std::string& line = out.buffer();
  for (int i = 0; i <= kQsoFieldCount; ++i) {
    if (i > 0) line += separator;
    AppendField(kQsoColumnTitles[i], csv, &line);
  }
  line += '\n';
  QsoView view{};
  bool all_read = true;
  for (int32_t row = 0; row < matches; ++row) {
    int32_t record = table[row];
    // A record that cannot be read shows its number and empty fields, and
    // the run ends in an error, rather than repeating the row before.
    if (Zn().ZNW_readv(files.log(), record, &view) != 0) {
      view = QsoView{};
      PrintError("cannot read record " + std::to_string(record) + " of " + options.Get("log"));
      all_read = false;
    }
    line += std::to_string(record);
    for (int32_t field = 1; field <= kQsoFieldCount; ++field) {
      line += separator;
      AppendField(port::Cp932ToUtf8(QsoFieldText(view, field)), csv, &line);
    }
    line += '\n';
    out.MaybeFlush();
  }
  if (!out.Finish()) {
    PrintError("cannot write the list");
    return 1;
  }
  return all_read ? 0 : 1;
}
