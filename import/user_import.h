// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// user_import.h - a CSV or TSV roster into a new user list.
//
// Each row gives a call sign and a name.  The first row is a header when none
// of its cells looks like a call sign (letters and digits, a digit among
// them, the part before any '/' ending in a letter); a header also
// says which columns hold the call sign ("call", "コール", "呼出") and the
// name ("name", "名前", "氏名"); without one they are the first two.  Call
// signs are trimmed and upper-cased; names are kept as written (blanks
// around an unquoted one dropped).  Rows without a call sign are skipped, a
// call sign listed again is kept, each with a warning.
#ifndef PEMRICK_IMPORT_USER_IMPORT_H_
#define PEMRICK_IMPORT_USER_IMPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_report.h"
#include "zarnel50_writer.h"

namespace importer {

struct UserRow {
  std::string call;  // CP932, trimmed, upper case
  std::string name;  // CP932
  int64_t line = 0;
};

struct UserImportResult {
  Encoding encoding = Encoding::kAuto;  // as read (UTF-16 files count as UTF-8)
  char delimiter = ',';
  bool header = false;
  int64_t rows = 0;  // rows other than the header and blank ones
  int64_t imported = 0;
  int64_t skipped_no_call = 0;
  int64_t duplicates = 0;
  int64_t unmappable = 0;  // texts with characters CP932 lacks
  int64_t controls = 0;    // texts with control characters
  int64_t records_cut = 0;
  FailureInfo failure;  // why nothing was written, when the import failed

  std::string Summary(const std::string& in_path) const;
};

// Reads the rows of a roster's text (the whole file) into *rows.
zarnel50::Status ReadUserRows(const std::string& in_path, std::string_view text,
                              const ImportOptions& options, std::vector<UserRow>* rows,
                              UserImportResult* result);

// Reads in_path and writes the user list out_path (with its index).  On any
// error nothing is written.
zarnel50::Status ImportUsers(const std::string& in_path, const std::string& out_path,
                             const ImportOptions& options, UserImportResult* result);

}  // namespace importer

#endif  // PEMRICK_IMPORT_USER_IMPORT_H_
