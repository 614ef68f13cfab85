// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// adif_import.h - an ADIF file (".adi" or ".adx") into a new log.
#ifndef PEMRICK_IMPORT_ADIF_IMPORT_H_
#define PEMRICK_IMPORT_ADIF_IMPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "import/import_report.h"
#include "import/qso_mapper.h"
#include "zarnel50_writer.h"

namespace importer {

struct AdifImportResult {
  bool adx = false;
  Encoding encoding = Encoding::kAuto;  // as read
  int64_t read = 0;                     // records in the file, damaged ones too
  int64_t imported = 0;
  int64_t skipped_no_call = 0;
  int64_t skipped_damaged = 0;          // damaged records read past (and a cut one)
  int64_t issues[kMapIssueKinds] = {};  // records per MapIssue bit
  int64_t lengths_in_characters = 0;    // values whose length counted characters
  int64_t cut_at_character = 0;         // byte counts ending inside a character
  int64_t records_cut = 0;              // records the writer had to shorten
  CutFields cut_fields;                 // which fields it shortened
  // The first damaged records (as many as are printed).
  std::vector<DamagedPlace> damaged_places;
  FailureInfo failure;  // why nothing was written, when the import failed
  // Only the records added behind these were read now (import/append_import.h).
  int64_t records_before = 0;

  // One line: records read, imported, skipped and why, and the warnings.
  std::string Summary(const std::string& in_path) const;
};

// Reads in_path and writes the log out_path (with its index).  A damaged
// record is skipped with a warning that names its place (with
// options.strict it is an error).  On any error nothing is written and the
// status names the place in the file.  A file with no record to import is an
// error too.
zarnel50::Status ImportAdif(const std::string& in_path, const std::string& out_path,
                            const ImportOptions& options, AdifImportResult* result);

class InputFile;

// The part of an ADIF file that ImportAdifRecords reads: from byte `from`
// (where a record may start; the records before it were imported before, and
// `records_before` of them were read) to the end.
struct AdifPart {
  size_t from = 0;
  int64_t records_before = 0;
};

// ImportAdif on a file opened already, reading only `part` of it: the
// warnings name places and record numbers in the whole file.  Reads `part`
// in options.encoding when that is given.  input->CheckRead() is its last
// look at the file.
zarnel50::Status ImportAdifRecords(const std::string& in_path, InputFile* input,
                                   const AdifPart& part, const std::string& out_path,
                                   const ImportOptions& options, AdifImportResult* result);

}  // namespace importer

#endif  // PEMRICK_IMPORT_ADIF_IMPORT_H_
