// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/user_import.h"

#include <memory>
#include <unordered_map>

#include "import/csv_reader.h"
#include "import/input_file.h"
#include "port/cp932.h"

namespace importer {
namespace {

// Turns a call sign roster into a user list in two stages: ReadUserRows parses the text into rows
// held in memory, then ImportUsers hands them to a writer and commits. No user is added before the
// whole text has been parsed, so damage on the last line still ends the import ahead of the first
// Add. UserImportResult collects the counts and the failure of both stages. The values here name
// the kinds of warnings, and the last one gives WarningLog their number.
enum UserWarning { kNoCall, kDuplicate, kText, kUserWarningKinds };

// A call sign: letters and digits with at least one digit, its base (the
// part before any '/') ending in a letter, optionally with "/1", "/P" etc.
bool LooksLikeCall(std::string_view s) {
  s = TrimBlanks(s);
  if (s.size() < 3 || s.size() > 20) return false;
  bool digit = false;
  // Without a '/', find gives npos and the base is the whole text. "Q1ABC/7" has the base "Q1ABC",
  // which ends in a letter, and passes; "Q1ABC7" ends in a digit and does not.
  size_t slash = s.find('/');
  std::string_view base = s.substr(0, slash);
  if (base.empty()) return false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/')) {
      return false;
    }
  }
  char last = base.back();
  return digit && ((last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z'));
}

// The first row is a header when none of its cells is a call sign.
bool IsHeader(const std::vector<CsvField>& fields) {
  for (const CsvField& f : fields) {
    if (LooksLikeCall(f.text)) return false;
  }
  return true;
}

// Changes only the bytes A to Z. The bytes of a multibyte UTF-8 character are all 0x80 or above,
// so the Japanese heading words stay as they are.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The column of the first header cell (UTF-8) that holds one of the words.
int FindColumn(const std::vector<std::string>& header, std::initializer_list<const char*> words,
               int skip) {
  // The leftmost matching cell wins, whatever the order of the words. A match may lie anywhere in
  // a cell, so "Callsign" is found by "call". A skip of -1 leaves no column out.
  for (size_t i = 0; i < header.size(); ++i) {
    if (static_cast<int>(i) == skip) continue;
    std::string cell = Lower(header[i]);
    for (const char* w : words) {
      if (cell.find(w) != std::string::npos) return static_cast<int>(i);
    }
  }
  return -1;
}

// A CP932 trail byte can have the value of an ASCII letter, so a bytewise loop like Lower's could
// alter a two-byte character.
std::string UpperAscii(std::string_view cp932) {
  std::string out(cp932);
  port::UpperCaseAscii(&out);
  return out;
}

}  // namespace

std::string UserImportResult::Summary(const std::string& in_path) const {
  SummaryWarnings first;
  first.Add(duplicates, "call signs listed again (kept)");
  return CsvSummary(in_path, *this, "rows read", "users imported", first);
}

zarnel50::Status ReadUserRows(const std::string& in_path, std::string_view text,
                              const ImportOptions& options, std::vector<UserRow>* rows,
                              UserImportResult* result) {
  rows->clear();
  std::string utf16_text;
  Encoding encoding = Encoding::kAuto;
  size_t taken_off = 0;
  zarnel50::Status s =
      PrepareCsvText(in_path, options.encoding, &text, &utf16_text, &encoding, &taken_off);
  if (!s.ok()) return Failing(&result->failure, ImportFailure::kDamaged, s);
  result->encoding = encoding;
  result->delimiter = DetectDelimiter(text);

  CsvReader reader(text, result->delimiter, /*quoting=*/true, taken_off);
  WarningLog warnings(options, kUserWarningKinds);
  std::vector<CsvField> fields;
  std::unordered_map<std::string, int64_t> first_line;
  int call_col = 0, name_col = 1;
  bool first = true;
  int64_t line = 0;
  int r;
  std::string buffer;
  while ((r = reader.Next(&fields, &line)) > 0) {
    bool blank = true;
    for (const CsvField& f : fields) {
      if (!TrimBlanks(f.text).empty()) blank = false;
    }
    if (blank) continue;
    // The current row is not in rows yet, hence the + 1. Blank rows never get this far and so do
    // not repeat the check.
    if ((result->rows + 1) % kProgressEvery == 0 && options.Cancelled()) {
      return CancelledStatus(in_path, &result->failure);
    }
    if (options.progress && (result->rows + 1) % kProgressEvery == 0) {
      ImportProgress p;
      p.records = result->rows + 1;
      p.bytes_total = static_cast<int64_t>(text.size());
      options.progress(p);
    }
    std::string where = in_path + ":" + std::to_string(line) + ": ";
    if (first) {
      first = false;
      if (IsHeader(fields)) {
        result->header = true;
        std::vector<std::string> header;
        for (const CsvField& f : fields) {
          header.push_back(encoding == Encoding::kUtf8 ? f.text : port::Cp932ToUtf8(f.text));
        }
        int c = FindColumn(header, {"call", "コール", "呼出"}, -1);
        if (c >= 0) call_col = c;
        int n = FindColumn(header, {"name", "名前", "氏名"}, call_col);
        // Without a name heading the name comes from the second column when the call sign is in
        // the first, else from the first: call_col 2 gives name_col 0.
        name_col = n >= 0 ? n : (call_col == 0 ? 1 : 0);
        continue;
      }
    }
    ++result->rows;
    StoreNotes notes;
    std::string_view raw_call =
        call_col < static_cast<int>(fields.size()) ? fields[call_col].text : std::string_view();
    UserRow row;
    row.line = line;
    // UpperAscii copies the text before buffer is used again for the name; StoreText may have
    // returned a view of that buffer.
    row.call = UpperAscii(StoreText(TrimBlanks(raw_call), encoding, &buffer, &notes));
    if (row.call.empty()) {
      ++result->skipped_no_call;
      warnings.Add(kNoCall, where + "no call sign; skipped");
      continue;
    }
    if (name_col < static_cast<int>(fields.size())) {
      const CsvField& f = fields[name_col];
      std::string_view name = f.quoted ? std::string_view(f.text) : TrimBlanks(f.text);
      row.name.assign(StoreText(name, encoding, &buffer, &notes));
    }
    NoteStoredTexts(notes, where, kText, &warnings, result);
    auto [it, fresh] = first_line.emplace(row.call, line);
    if (!fresh) {
      ++result->duplicates;
      warnings.Add(kDuplicate, where + port::Cp932ToUtf8(row.call) +
                                   " listed again (first on line " + std::to_string(it->second) +
                                   "); kept");
    }
    rows->push_back(std::move(row));
  }
  // The rows read before the damage remain in *rows, so a caller has to look at the status first.
  if (r < 0) {
    return Failing(&result->failure, ImportFailure::kDamaged,
                   zarnel50::Status::Corruption(Locate(in_path, reader.error())),
                   reader.error().line);
  }
  return zarnel50::Status::OK();
}

zarnel50::Status ImportUsers(const std::string& in_path, const std::string& out_path,
                             const ImportOptions& options, UserImportResult* result) {
  InputFile input;
  zarnel50::Status s = StartImport(in_path, result, &input);
  if (!s.ok()) return s;
  FailureInfo* failure = &result->failure;

  zarnel50::WriteOptions write_options;
  write_options.replace_existing = options.replace_existing;
  std::unique_ptr<zarnel50::UserListWriter> writer;
  // The writer is created before the roster is parsed, so an output that cannot be created ends
  // the import ahead of that work.
  s = zarnel50::UserListWriter::Create(out_path, write_options, &writer);
  if (!s.ok()) return Failing(failure, ImportFailure::kNotWritten, s);

  std::vector<UserRow> rows;
  s = ReadUserRows(in_path, input.text(), options, &rows, result);
  // Cut short or written again beneath the reading: the rows are not one file's.
  if (zarnel50::Status read = input.CheckRead(failure); !read.ok()) return read;
  if (!s.ok()) return s;  // ReadUserRows said why
  if (rows.empty()) {
    return Failing(
        failure, ImportFailure::kNothingToImport,
        zarnel50::Status::InvalidArgument(in_path + ": no user to import; nothing written"));
  }
  if (options.progress) {
    ImportProgress p;
    p.records = result->rows;
    p.bytes_total = p.bytes_done = static_cast<int64_t>(input.text().size());
    p.writing = true;
    options.progress(p);
  }
  for (const UserRow& row : rows) {
    s = writer->Add(zarnel50::UserEntry{row.call, row.name});
    if (!s.ok()) return Failing(failure, ImportFailure::kNotWritten, s);
    ++result->imported;
  }
  // The last point at which cancelling has an effect: the loop above does not ask, and Commit
  // follows directly.
  if (options.Cancelled()) return CancelledStatus(in_path, failure);
  s = writer->Commit();
  if (!s.ok()) return Failing(failure, ImportFailure::kNotWritten, s);
  result->records_cut = writer->stats().records_cut;
  return zarnel50::Status::OK();
}

}  // namespace importer
