// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_csv_import.h - the log's own CSV or TSV into a new log.
//
// The columns are the fields of a log record in the record's order, as
// znlog dump writes them: Call, Date, Time, His, My, Freq, Mode, Code, G･L,
// QSL, Name, QTH, Remarks1, Remarks2 and the flags ("DC12", a blank for each
// clear bit), optionally after a leading record number.  A dump's lines read
// back into a log whose dump is the same, byte for byte, so every text is
// stored as written: no blanks dropped, no case changed, no date or time
// rewritten.
//
// - TSV (a tab in the first line) is read as dump writes it: one row per
//   line, split at tabs, a '"' taken as it is.  CSV (',' or ';') has
//   RFC 4180 quoting, as spreadsheets write it.
// - The record number column is there when the first row's first cell is a
//   number (a call sign never is).
// - The first row is a header when it names the Call and Date columns
//   ("Call"/"コール"/..., "Date"/"日付"/..., any case), with or without a
//   column before them; it is skipped.
// - Columns beyond the flags are ignored; missing ones are empty.  The flags
//   cell sets a bit for each of D, C, 1 and 2 it holds, wherever it stands.
// - A row whose only cell is empty (an empty line) is ignored; a row with a
//   blank call sign is skipped with a warning.
#ifndef PEMRICK_IMPORT_LOG_CSV_IMPORT_H_
#define PEMRICK_IMPORT_LOG_CSV_IMPORT_H_

#include <cstdint>
#include <string>

#include "import/import_report.h"
#include "zarnel50_writer.h"

namespace importer {

struct LogCsvImportResult {
  Encoding encoding = Encoding::kAuto;  // as read (UTF-16 files count as UTF-8)
  char delimiter = '\t';
  bool header = false;
  bool numbered = false;  // a record number column comes first
  int64_t rows = 0;       // rows other than the header and empty lines
  int64_t imported = 0;
  int64_t skipped_no_call = 0;
  int64_t unmappable = 0;  // records with characters CP932 lacks
  int64_t controls = 0;    // records with control characters (quoted line breaks)
  int64_t records_cut = 0;
  CutFields cut_fields;  // which fields the writer shortened
  FailureInfo failure;   // why nothing was written, when the import failed

  std::string Summary(const std::string& in_path) const;
};

// Reads in_path and writes the log out_path (with its index).  On any error
// nothing is written; a file with no record to import is an error too.
zarnel50::Status ImportLogCsv(const std::string& in_path, const std::string& out_path,
                              const ImportOptions& options, LogCsvImportResult* result);

}  // namespace importer

#endif  // PEMRICK_IMPORT_LOG_CSV_IMPORT_H_
