// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/log_csv_import.h"

#include <array>
#include <memory>
#include <vector>

#include "import/csv_reader.h"
#include "import/input_file.h"
#include "logaccess/qso_field_text.h"
#include "port/cp932.h"
#include "zarnel50.h"

namespace importer {
namespace {

// The columns after the record number, in the order dump writes them.
enum Column {
  // The enumerators index cells and buffers, and cell c is taken from field c (c + 1 after a
  // record number), so their order is the file's column order and can't be changed freely.
  kColCall,
  kColDate,
  kColTime,
  kColHis,
  kColMy,
  kColFreq,
  kColMode,
  kColCode,
  kColGrid,
  kColQsl,
  kColName,
  kColQth,
  kColRemarks1,
  kColRemarks2,
  kColFlags,
  kColumns
};

// kLogCsvWarningKinds counts the kinds and sizes the WarningLog, so a new kind goes before it.
enum LogCsvWarning { kNoCall, kText, kLogCsvWarningKinds };

// CP932 is converted before the case is changed: the second byte of a double-byte character can
// lie in the A-Z range (コ is 0x83 0x52, and 0x52 is 'R'), so lowering first would turn it into
// another character. In UTF-8 such bytes are all 0x80 or above.
std::string LowerUtf8(std::string_view cell, Encoding encoding) {
  std::string s(TrimBlanks(cell));
  if (encoding != Encoding::kUtf8) s = port::Cp932ToUtf8(s);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// An exact match against a cell from LowerUtf8, so the names must be given in UTF-8 with ASCII
// letters in lower case.
bool IsOneOf(const std::string& cell, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (cell == n) return true;
  }
  return false;
}

// Digits only: a sign or a decimal point makes it false, and so does an empty cell.
bool IsNumber(std::string_view cell) {
  cell = TrimBlanks(cell);
  if (cell.empty()) return false;
  for (char c : cell) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The column of a header row's Call cell (0 or 1, the one before it being
// the record number), or -1 when the row is no header.
int HeaderCallColumn(const std::vector<CsvField>& row, Encoding encoding) {
  // A record number makes the row a record (dump numbers every line).
  if (!row.empty() && IsNumber(row[0].text)) return -1;
  // With "No,Call,Date", k = 0 fails on "no" and k = 1 matches, giving 1. The bound on k + 1 keeps
  // the Date lookup inside a short row.
  for (size_t k = 0; k < 2 && k + 1 < row.size(); ++k) {
    std::string call = LowerUtf8(row[k].text, encoding);
    std::string date = LowerUtf8(row[k + 1].text, encoding);
    if (IsOneOf(call, {"call", "callsign", "call sign", "コール", "コールサイン", "呼出符号",
                       "呼出", "呼出し符号"}) &&
        IsOneOf(date, {"date", "qso_date", "日付", "年月日", "交信日"})) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

// Repeated letters set the same bit again, other characters are passed over, and an empty cell
// gives 0. Letters are compared with their case.
uint16_t FlagsOf(std::string_view cell) {
  uint16_t flags = 0;
  for (char c : cell) {
    for (const QsoFlagLetter& f : kQsoFlagLetters) {
      if (c == f.letter) flags |= f.bit;
    }
  }
  return flags;
}

}  // namespace

std::string LogCsvImportResult::Summary(const std::string& in_path) const {
  return CsvSummary(in_path, *this, "records read", "imported", SummaryWarnings());
}

zarnel50::Status ImportLogCsv(const std::string& in_path, const std::string& out_path,
                              const ImportOptions& options, LogCsvImportResult* result) {
  // text starts as a view of the mapping that input holds, so input has to outlive the reading.
  InputFile input;
  zarnel50::Status s = StartImport(in_path, result, &input);
  if (!s.ok()) return s;
  FailureInfo* failure = &result->failure;
  std::string_view text = input.text();
  std::string utf16_text;
  size_t taken_off = 0;
  s = PrepareCsvText(in_path, options.encoding, &text, &utf16_text, &result->encoding, &taken_off);
  if (!s.ok()) return Failing(failure, ImportFailure::kDamaged, s);
  const Encoding encoding = result->encoding;
  result->delimiter = DetectDelimiter(text);

  zarnel50::WriteOptions write_options;
  write_options.replace_existing = options.replace_existing;
  // A row of the log's own CSV holds its call sign, date, time and a dozen
  // separators at least.
  write_options.expected_records = text.size() / 32;
  std::unique_ptr<zarnel50::LogWriter> writer;
  s = zarnel50::LogWriter::Create(out_path, write_options, &writer);
  if (!s.ok()) return Failing(failure, ImportFailure::kNotWritten, s);

  CsvReader reader(text, result->delimiter, /*quoting=*/result->delimiter != '\t', taken_off);
  WarningLog warnings(options, kLogCsvWarningKinds);
  std::vector<CsvField> fields;
  // cells are views into fields or buffers, which the next row overwrites, so a record must reach
  // the writer within its own turn of the loop.
  std::array<std::string, kColumns> buffers;
  std::array<std::string_view, kColumns> cells;
  bool first = true;
  int64_t line = 0;
  int r;
  while ((r = reader.Next(&fields, &line)) > 0) {
    // Tested before the header check, so empty lines at the top don't use up the first row. A lone
    // quoted empty cell is not an empty line: it counts as a row and is skipped for want of a call
    // sign.
    if (fields.size() == 1 && fields[0].text.empty() && !fields[0].quoted) continue;
    // The first row that isn't empty settles the numbering for the whole file; later rows are not
    // looked at again.
    if (first) {
      first = false;
      int call_column = HeaderCallColumn(fields, encoding);
      if (call_column >= 0) {
        result->header = true;
        result->numbered = call_column == 1;
        continue;
      }
      result->numbered = IsNumber(fields[0].text);
    }
    // Skipped rows count too: at the end rows is imported plus skipped_no_call.
    ++result->rows;
    if (result->rows % kProgressEvery == 0) {
      if (options.Cancelled()) return CancelledStatus(in_path, failure);
      if (options.progress) {
        ImportProgress p;
        p.records = result->rows;
        p.bytes_total = static_cast<int64_t>(text.size());
        p.bytes_done = static_cast<int64_t>(reader.position());
        options.progress(p);
      }
    }
    // In a numbered row of three cells, fields[1] and fields[2] become Call and Date; Time would
    // need fields[3] and stays empty.
    const size_t skip = result->numbered ? 1 : 0;
    StoreNotes notes;
    for (size_t c = 0; c < kColumns; ++c) {
      std::string_view cell =
          c + skip < fields.size() ? std::string_view(fields[c + skip].text) : std::string_view();
      cells[c] = c == kColFlags ? cell : StoreText(cell, encoding, &buffers[c], &notes);
    }
    std::string where = in_path + ":" + std::to_string(line) + ": ";
    // Blank as stored, that is within the field's width, counts as none.
    std::string_view call = cells[kColCall];
    // A cell with enough blanks to fill the field and letters only after them is therefore skipped
    // as well.
    call = call.substr(0, port::Cp932PrefixLength(call, sizeof(QsoView::Call) - 1));
    if (TrimBlanks(call).empty()) {
      ++result->skipped_no_call;
      warnings.Add(kNoCall, where + "no call sign; skipped");
      continue;
    }
    // Placed after the call sign check, so a skipped row adds nothing to the text warnings and
    // counts.
    NoteStoredTexts(notes, where, kText, &warnings, result);
    zarnel50::LogRecord record;
    record.call = cells[kColCall];
    record.date = cells[kColDate];
    record.time = cells[kColTime];
    record.his = cells[kColHis];
    record.my = cells[kColMy];
    record.freq = cells[kColFreq];
    record.mode = cells[kColMode];
    record.code = cells[kColCode];
    record.grid_loc = cells[kColGrid];
    record.qsl = cells[kColQsl];
    record.name = cells[kColName];
    record.qth = cells[kColQth];
    record.remarks1 = cells[kColRemarks1];
    record.remarks2 = cells[kColRemarks2];
    record.flags = FlagsOf(cells[kColFlags]);
    s = writer->Add(record);
    if (!s.ok()) return Failing(failure, ImportFailure::kNotWritten, s);
    // last_cut() speaks of the record just added, so it is read before the next Add.
    if (uint32_t cut = writer->last_cut(); cut != 0) result->cut_fields.Note(cut, record);
    ++result->imported;
  }
  // Cut short or written again beneath the reading: the records are not one file's.
  if (zarnel50::Status read = input.CheckRead(failure); !read.ok()) return read;
  // Judged only after CheckRead, so a row broken by a file changing underneath is reported as that
  // change and not as damage.
  if (r < 0) {
    return Failing(failure, ImportFailure::kDamaged,
                   zarnel50::Status::Corruption(Locate(in_path, reader.error())),
                   reader.error().line);
  }
  // A file holding just a header ends here, with 0 read and 0 without a call sign.
  if (result->imported == 0) {
    return Failing(failure, ImportFailure::kNothingToImport,
                   zarnel50::Status::InvalidArgument(in_path + ": no record to import (" +
                                                     std::to_string(result->rows) + " read, " +
                                                     std::to_string(result->skipped_no_call) +
                                                     " without a call sign); nothing written"));
  }
  // The last point at which a cancel is heeded; Commit follows.
  if (options.Cancelled()) return CancelledStatus(in_path, failure);
  if (options.progress) {
    ImportProgress p;
    p.records = result->rows;
    p.bytes_total = p.bytes_done = static_cast<int64_t>(text.size());
    p.writing = true;
    options.progress(p);
  }
  // Reached only once CheckRead has passed and at least one record was added; each earlier return
  // leaves the writer uncommitted.
  s = writer->Commit();
  if (!s.ok()) return Failing(failure, ImportFailure::kNotWritten, s);
  result->records_cut = writer->stats().records_cut;
  return zarnel50::Status::OK();
}

}  // namespace importer
