// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/import_report.h"

#include <cerrno>
#include <cstdint>

#include "logaccess/count_text.h"
#include "logaccess/qso_columns.h"
#include "port/cp932.h"

namespace importer {
namespace {

// A count grouped as the main window's status lines group theirs (UTF-8).
std::string Grouped(int64_t n) {
  // A count outside int32_t is written without grouping, as the cast below could not hold it.
  if (n < INT32_MIN || n > INT32_MAX) return std::to_string(n);
  return port::Cp932ToUtf8(CountText(static_cast<int32_t>(n)));
}

}  // namespace

std::string Locate(const std::string& path, const ParseError& error) {
  std::string s = path;
  if (error.line > 0) s += ":" + std::to_string(error.line);
  s += ": ";
  if (error.offset >= 0) s += "byte offset " + std::to_string(error.offset) + ": ";
  s += error.what;
  return s;
}

std::string CsvSummaryStart(const std::string& in_path, char delimiter, Encoding encoding,
                            bool header) {
  // Any delimiter but a tab or a semicolon is shown as plain CSV.
  const char* separator = delimiter == '\t' ? "TSV" : delimiter == ';' ? "CSV with ';'" : "CSV";
  return in_path + " (" + separator + ", " + EncodingName(encoding) +
         (header ? ", with a header" : "") + "): ";
}

void SummaryWarnings::Add(int64_t n, const std::string& what) {
  // A zero count leaves the list as it was, separator included: adding 2, 0 and 5 gives "2 ...; 5
  // ...".
  if (n > 0) list_ += (list_.empty() ? "" : "; ") + std::to_string(n) + " " + what;
}

std::string SummaryWarnings::Text() const {
  return list_.empty() ? std::string() : "; warnings: " + list_;
}

bool ImportCounts::Clean() const {
  // cut_fields needs no test of its own, as it only breaks down cut_to_fit. A false result makes
  // ImportExport build the Japanese summary.
  return without_call == 0 && damaged == 0 && cut_to_fit == 0 && cut_at_character == 0 &&
         unmappable == 0 && controls == 0;
}

void CutFields::Note(uint32_t cut, const zarnel50::LogRecord& record) {
  // In the order of the zarnel50::LogField bits, since value f is taken for bit f below; a changed
  // order would show the example of another field.
  const std::string_view values[zarnel50::kLogFieldCount] = {
      record.call, record.date, record.time,     record.code,    record.grid_loc,
      record.qsl,  record.his,  record.my,       record.freq,    record.mode,
      record.name, record.qth,  record.remarks1, record.remarks2};
  for (int f = 0; f < zarnel50::kLogFieldCount; ++f) {
    if ((cut & (1u << f)) == 0) continue;
    // Only the first record cut in this field gives the example; later ones just raise the count.
    if (records_[f]++ == 0) {
      // A long text is shown by its start: the message names the field.
      constexpr size_t kShown = 40;
      std::string_view v = values[f];
      // A CP932 character can take two bytes, so the cut is asked of Cp932PrefixLength rather than
      // made at kShown bytes outright. The ellipsis is added only when n leaves part of the value
      // out.
      const size_t n = port::Cp932PrefixLength(v, kShown);
      examples_[f] = port::Cp932ToUtf8(v.substr(0, n)) + (n < v.size() ? "…" : "");
    }
  }
}

const char* LogFieldTitle(int field) {
  // The contact list's column of each zarnel50::LogField, in its order.
  static constexpr int kColumn[zarnel50::kLogFieldCount] = {1, 2, 3, 8,  9,  10, 4,
                                                            5, 6, 7, 11, 12, 13, 14};
  // A field number outside the table gives an empty title instead of a read past its end. Field 3,
  // for example, takes title 8.
  return field >= 0 && field < zarnel50::kLogFieldCount ? kQsoColumnTitles[kColumn[field]] : "";
}

std::string JapaneseSummary(const std::string& name, bool user_list, const ImportCounts& counts,
                            const std::vector<DamagedPlace>& damaged) {
  const std::string unit = user_list ? "行" : "件";
  const std::string what = user_list ? "行" : "交信記録";
  std::string s = "「" + name + "」を取り込みました。" + Grouped(counts.read) + " " + unit +
                  "を読み、" + Grouped(counts.imported) + " " + unit +
                  "を取り込みました。次のものは飛ばすか、変えて取り込みました。\n";
  auto line = [&](int64_t n, const std::string& text) {
    // A kind that did not occur gets no line, so the message lists only what was skipped or
    // changed.
    if (n > 0) s += "・" + text + ": " + Grouped(n) + " " + unit + "\n";
  };
  line(counts.without_call, "コールサインのない" + what + "（取り込んでいません）");
  line(counts.damaged, "壊れた" + what + "（取り込んでいません。場所は下に）");
  line(counts.cut_to_fit, "長すぎて切り詰めた" + what);
  // A record cut in two fields is counted under both, so these counts can add up to more than
  // cut_to_fit.
  for (int f = 0; f < zarnel50::kLogFieldCount; ++f) {
    const int64_t n = counts.cut_fields.records(f);
    if (n == 0) continue;
    s += "　　" + std::string(LogFieldTitle(f)) + ": " + Grouped(n) + " " + unit + "（例:「" +
         counts.cut_fields.example(f) + "」）\n";
  }
  line(counts.cut_at_character, "長さが文字の途中で終わり、文字の区切りまでにした値");
  line(counts.unmappable, "CP932 にない文字を「?」にした" + what);
  line(counts.controls, "改行などの制御文字を空白にした" + what);
  if (!damaged.empty()) {
    s += "\n壊れた" + what + "の場所:\n";
    for (const DamagedPlace& d : damaged) {
      std::string where = d.line > 0 ? Grouped(d.line) + " 行目" : "場所不明";
      s += "・" + where +
           (d.to_end ? "（ファイルの終わりで切れています。取り込んでいません）"
                     : "（次の記録まで読み飛ばしました）") +
           "\n";
    }
    // counts.damaged covers all damaged records, the list only the places that were noted: 25
    // damaged with 10 places listed ends with 15 more.
    if (counts.damaged > static_cast<int64_t>(damaged.size())) {
      s += "ほか " + Grouped(counts.damaged - static_cast<int64_t>(damaged.size())) + " " + unit +
           "\n";
    }
  }
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

std::string JapaneseFailure(const std::string& name, bool user_list, const FailureInfo& failure) {
  // A logger may still be writing its export; the operator can wait and
  // open it again.
  const std::string again = "ロガーが書き出し終えてから、もう一度開いてください。";
  std::string why;
  switch (failure.kind) {
    case ImportFailure::kUnreadable:
      // error_number is an errno only where the code that set the failure stored one. Failing()
      // sets it to 0, which leads to the general sentence in the last branch.
      if (failure.error_number == ENOENT) {
        why = "ファイルが見つかりません。";
      } else if (failure.error_number == EACCES || failure.error_number == EPERM) {
        why = "このファイルを読む権限がありません。";
      } else {
        why = "ファイルを読み込めませんでした。";
      }
      break;
    case ImportFailure::kNotAFile:
      why = "フォルダーなどで、ふつうのファイルではありません。";
      break;
    case ImportFailure::kCutShort:
      why = "読み込んでいる間にファイルが短くなりました。" + again;
      break;
    case ImportFailure::kChangedWhileRead:
      why = "読み込んでいる間にファイルが書き換えられました。" + again;
      break;
    case ImportFailure::kDamaged:
      why = failure.line > 0 ? Grouped(failure.line) + " 行目から先を読み取れません。"
                             : "ファイルを読み取れません。";
      why += "ファイルが壊れているか、形式が違います。";
      break;
    case ImportFailure::kNothingToImport:
      why = user_list ? "コールサインのある行が一つもありません。"
                      : "コールサインのある交信記録が一つもありません。";
      break;
    case ImportFailure::kNotWritten:
      why =
          "取り込んだ内容を保存できませんでした。保存先のディスクの空きと書き込みの権限を確かめて"
          "ください。";
      break;
    // No reason is added for these two. ImportExport returns a cancelled import as
    // ImportState::kCancelled before it would build this message.
    case ImportFailure::kNone:
    case ImportFailure::kCancelled:
      break;
  }
  return "「" + name + "」を取り込めませんでした。" + why;
}

zarnel50::Status CancelledStatus(const std::string& in_path, FailureInfo* failure) {
  // The status itself is a plain InvalidArgument; what marks a cancelled import for the caller is
  // the kind set in *failure.
  return Failing(
      failure, ImportFailure::kCancelled,
      zarnel50::Status::InvalidArgument(in_path + ": import cancelled; nothing written"));
}

// options is kept by reference and must outlive this log. `kinds` fixes the size of counts_, and
// Add and count do not check their index, so a kind must lie in 0 to kinds - 1.
WarningLog::WarningLog(const ImportOptions& options, int kinds)
    : options_(options), counts_(static_cast<size_t>(kinds), 0) {}

void WarningLog::Add(int kind, const std::string& text) {
  // Counted before the test for a receiver, so count() and total() hold even when nothing is
  // printed.
  int64_t n = ++counts_[kind];
  if (!options_.warn) return;
  if (n <= options_.warnings_per_kind) {
    options_.warn(text);
  } else if (n == options_.warnings_per_kind + 1) {
    // Sent once for each kind: with a limit of 10, warnings 1 to 10 are printed, the 11th gives
    // this note instead of its own text, and from the 12th on they are silent.
    options_.warn("(further warnings of this kind are only counted)");
  }
}

int64_t WarningLog::total() const {
  // Includes the warnings that were counted but not printed.
  int64_t t = 0;
  for (int64_t c : counts_) t += c;
  return t;
}

}  // namespace importer
