// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// import_report.h - options shared by the imports and how they tell the
// operator what they did.
#ifndef PEMRICK_IMPORT_IMPORT_REPORT_H_
#define PEMRICK_IMPORT_IMPORT_REPORT_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "import/adif_record.h"
#include "import/text_encoding.h"
#include "zarnel50_writer.h"

namespace importer {

// How far an import has come, for a progress display.
struct ImportProgress {
  int64_t records = 0;      // records (rows of a roster) read so far
  int64_t bytes_done = -1;  // input bytes read so far; -1 when the reader cannot tell
  int64_t bytes_total = 0;  // size of the input in bytes
  bool writing = false;     // everything read; the output and its index are being written
};

// An import reports its progress every this many records, and once more
// before it writes the output.
constexpr int64_t kProgressEvery = 4096;

struct ImportOptions {
  Encoding encoding = Encoding::kAuto;  // of the input; kAuto detects it
  bool replace_existing = false;        // --force
  // Warnings of one kind printed before they are only counted.
  int warnings_per_kind = 10;
  // Receives each printed warning (one line, no newline).
  std::function<void(const std::string&)> warn;
  // Receives the progress now and then (see kProgressEvery); may be empty.
  std::function<void(const ImportProgress&)> progress;
  // --strict: a damaged record stops the import (nothing written) instead of
  // being skipped.
  bool strict = false;
  // Set from another thread to stop the import; it then fails, writes
  // nothing and leaves any older output as it was.  May be null.
  const std::atomic<bool>* cancel = nullptr;
  // Threads that read and map a tagged (ADIF) file's records in pieces of
  // about `read_piece_bytes` (ParallelAdiRead): 0 as many as the
  // processors the import may run on leave beside the writer's thread and
  // its two helpers' share, up to kMaxReadThreads; 1 none besides the one
  // reading ahead (ReadAhead).  The records written are the same either
  // way.
  int read_threads = 0;
  size_t read_piece_bytes = size_t{1} << 20;
  static constexpr int kMaxReadThreads = 10;

  bool Cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }
};

// Why an import wrote nothing, for the program's message (znlog prints the
// status's own text).
enum class ImportFailure {
  kNone,
  kUnreadable,        // the input could not be opened or mapped (error_number)
  kNotAFile,          // a folder, a device, a pipe
  kCutShort,          // cut short while it was read
  kChangedWhileRead,  // written again in place while it was read
  kDamaged,           // damage the reader cannot read on from (line, when known)
  kNothingToImport,   // no record (user) with a call sign
  kNotWritten,        // the output or its folder could not be written
  kCancelled,         // stopped through ImportOptions::cancel
};

struct FailureInfo {
  ImportFailure kind = ImportFailure::kNone;
  int error_number = 0;  // kUnreadable: errno
  int64_t line = 0;      // kDamaged: 1-based; 0 when unknown
};

// Sets *info to a failure of this kind and gives back its status, for an
// import's return statements.
inline zarnel50::Status Failing(FailureInfo* info, ImportFailure kind, zarnel50::Status status,
                                int64_t line = 0) {
  *info = FailureInfo{kind, 0, line};
  return status;
}

// The status of an import stopped through ImportOptions::cancel, and
// *failure set to say so.
zarnel50::Status CancelledStatus(const std::string& in_path, FailureInfo* failure);

// The fields a log writer cut to fit, field by field: how many records had
// each cut, and the first such value as the import handed it over.
class CutFields {
 public:
  // Notes the fields of `record` that the writer's last Add cut
  // (zarnel50::LogField bits).
  void Note(uint32_t cut, const zarnel50::LogRecord& record);
  int64_t records(int field) const { return records_[field]; }
  // UTF-8; empty while no record had the field cut.
  const std::string& example(int field) const { return examples_[field]; }

 private:
  std::array<int64_t, zarnel50::kLogFieldCount> records_{};
  std::array<std::string, zarnel50::kLogFieldCount> examples_;
};

// The title of a log field's column in the contact list (UTF-8), by the
// field's bit number in zarnel50::LogField.
const char* LogFieldTitle(int field);

// Where a damaged record lay, for the program's message.
struct DamagedPlace {
  int64_t line = 0;     // 1-based; 0 when unknown
  bool to_end = false;  // cut short by the file's end
};

// What an import read, skipped and changed, for the program's message.
struct ImportCounts {
  int64_t read = 0;              // records (rows of a roster) read
  int64_t imported = 0;          // records (users) written
  int64_t without_call = 0;      // skipped: no call sign
  int64_t damaged = 0;           // skipped: damaged (ADIF), a cut one included
  int64_t cut_to_fit = 0;        // records with fields cut to fit
  int64_t cut_at_character = 0;  // values whose length ended inside a character
  int64_t unmappable = 0;        // records with characters CP932 lacks ('?')
  int64_t controls = 0;          // records with control characters (blanks)
  CutFields cut_fields;          // which fields cut_to_fit cut (logs)

  // Nothing was skipped or changed.
  bool Clean() const;
};

// The Japanese message after an import that skipped or changed anything:
// one line per kind with its count, the fields cut by their column titles
// with an example each, and the lines of the first damaged records
// (`damaged`).  `name` is the export's file name; user lists count rows,
// logs records.  (znlog's English summary line is for the command line.)
std::string JapaneseSummary(const std::string& name, bool user_list, const ImportCounts& counts,
                            const std::vector<DamagedPlace>& damaged);

// The Japanese message after an import that wrote nothing: that `name`
// was not imported and why, in words the operator can act on.
std::string JapaneseFailure(const std::string& name, bool user_list, const FailureInfo& failure);

// "IN:LINE: byte offset N: what" (the parts known).
std::string Locate(const std::string& path, const ParseError& error);

// The start of a CSV or TSV import's summary line:
// "IN (TSV|CSV|CSV with ';', ENCODING[, with a header]): ".
std::string CsvSummaryStart(const std::string& in_path, char delimiter, Encoding encoding,
                            bool header);

// The warnings of a summary line: each count above zero as "N what", in the
// order added, joined by "; ".
class SummaryWarnings {
 public:
  void Add(int64_t n, const std::string& what);
  // "; warnings: ..." to end the line with, or "" when there are none.
  std::string Text() const;

 private:
  std::string list_;
};

// The summary line of a CSV or TSV import, whose result `r` has the counts
// used here: CsvSummaryStart, "N <read>, N <imported>, N skipped" (with
// " (N without a call sign)" when some were), and the warnings: those in
// `w`, then the texts with characters CP932 lacks, with control characters
// and the records with fields cut to fit.
template <typename Result>
std::string CsvSummary(const std::string& in_path, const Result& r, const char* read,
                       const char* imported, SummaryWarnings w) {
  std::string s = CsvSummaryStart(in_path, r.delimiter, r.encoding, r.header) +
                  std::to_string(r.rows) + " " + read + ", " + std::to_string(r.imported) + " " +
                  imported + ", " + std::to_string(r.skipped_no_call) + " skipped";
  if (r.skipped_no_call > 0) {
    s += " (" + std::to_string(r.skipped_no_call) + " without a call sign)";
  }
  w.Add(r.unmappable, "with characters CP932 lacks (stored as '?')");
  w.Add(r.controls, "with control characters (stored as blanks)");
  w.Add(r.records_cut, "with fields cut to fit");
  return s + w.Text();
}

// Prints warnings of several kinds through ImportOptions::warn, each kind up
// to its limit, and counts them all.
class WarningLog {
 public:
  WarningLog(const ImportOptions& options, int kinds);
  void Add(int kind, const std::string& text);
  int64_t count(int kind) const { return counts_[kind]; }
  int64_t total() const;

 private:
  const ImportOptions& options_;
  std::vector<int64_t> counts_;
};

// What storing a CSV row's texts found (`notes`), counted in the import's
// result `r` and warned of as `kind`, at `where` ("IN:LINE: ").
template <typename Result>
void NoteStoredTexts(const StoreNotes& notes, const std::string& where, int kind,
                     WarningLog* warnings, Result* r) {
  if (notes.unmappable > 0) {
    ++r->unmappable;
    warnings->Add(kind, where + "characters CP932 lacks stored as '?'");
  }
  if (notes.controls > 0) {
    ++r->controls;
    warnings->Add(kind, where + "control characters stored as blanks");
  }
}

}  // namespace importer

#endif  // PEMRICK_IMPORT_IMPORT_REPORT_H_
