// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// import_service.h - the operator's export (an ADIF file, the log's CSV, a
// roster) as a log or user list of the program's own, imported when the
// export is new or has changed and taken as it is when it has not.
//
// The copy lives under the data folder, one folder per export
// (copy_paths.h).  Beside the copy, "source.stamp" notes the export it came
// from (source_stamp.h): its path, size, modification time and a hash of
// its first and last 64 KiB.  Imports take turns (import_lock.h).  The copy is
// used as it is while all of these match; otherwise the export is imported
// again, through the same importers as znlog, and the copy is replaced only
// when that import succeeds (the library's writers write beside the final
// names and rename into place).  A cancelled or failed import leaves no file
// of its own and the copy from before as it was.
//
// The log library's own files (".mst", ".usr", or a file that starts as
// one) are not imported: the outcome names them as given.
#ifndef PEMRICK_IMPORT_IMPORT_SERVICE_H_
#define PEMRICK_IMPORT_IMPORT_SERVICE_H_

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "import/copy_paths.h"
#include "import/export_format.h"
#include "import/import_report.h"

namespace importer {

struct ImportRequest {
  std::string export_path;
  ExportKind kind = ExportKind::kLog;
  std::string data_folder;  // empty: DefaultDataFolder()
  // Called on the thread that runs ImportExport, now and then during an
  // import (never when the copy is taken as it is).  May be empty.
  std::function<void(const ImportProgress&)> progress;
  // Set (from any thread) to stop an import.  May be null.
  const std::atomic<bool>* cancel = nullptr;
  // Imports the export even when its stamp says the copy is of it: the copy
  // was found damaged.
  bool again = false;
};

enum class ImportState {
  kLibraryFile,  // not an export: library_path is export_path
  kUnchanged,    // the export has not changed: its copy, library_path, is used
  kImported,     // imported now into library_path
  kStale,        // the changed export could not be written into its copy: the
                 // copy from before, library_path, is used; message and error say why
  kCancelled,    // stopped through the cancel flag: nothing changed
  kFailed,       // error holds why: nothing changed
};

struct ImportOutcome {
  ImportState state = ImportState::kFailed;
  ExportFormat format = ExportFormat::kLibraryFile;
  // The file to open with the library (ZarnelOpen, User_open): the ".mst" of
  // a log or the "UserList.usr" of a user list (its index beside it).
  std::string library_path;
  // kImported: what the import read, skipped and changed; znlog's summary
  // line; the warnings znlog would print (the first ten of each kind).
  ImportCounts counts;
  std::string summary;
  std::vector<std::string> warnings;
  // Japanese, for a message box: kImported with anything skipped or changed
  // (empty for a clean import), kStale or kFailed.  Empty otherwise.
  std::string message;
  // kFailed, kStale: the error as znlog words it.
  std::string error;
  // kImported: only the records added to an ADIF export since its copy was
  // made were read, and joined to the copy (import/append_import.h); counts
  // and message are theirs.
  bool appended = false;

  bool ok() const { return state <= ImportState::kStale; }
};

// Gives the library file for the export: the export itself, its copy as it
// is, or a copy imported now (see above).  Runs on the calling thread; the
// import of a large export takes seconds, the check of an unchanged one
// reads only 128 KiB of it.
ImportOutcome ImportExport(const ImportRequest& request);

}  // namespace importer

#endif  // PEMRICK_IMPORT_IMPORT_SERVICE_H_
