// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// export_file.h - what the operator chose in an open dialog, as the file the
// log library opens: the library's own file as it is, or the program's copy
// of an export (an ADIF file, the log's CSV, a roster), imported by the
// import service when the export is new or has changed, with a progress
// dialog that can cancel it, and reused at once while it is unchanged.
#ifndef PEMRICK_WINDOWS_EXPORT_FILE_H_
#define PEMRICK_WINDOWS_EXPORT_FILE_H_

#include <optional>
#include <string>

#include "import/import_service.h"

struct LibraryFile {
  std::string path;          // CP932, for ZarnelOpen or User_open
  bool from_export = false;  // the program's copy of the export chosen
};

// The file to open for `chosen` (CP932).  An empty name, a name that names
// nothing and the library's own files come back as they are.  nullopt when
// the import was cancelled or failed (a failure says why in a message box):
// then no file was made or changed.  An export that could not be written
// into its copy (a folder that cannot be written, a full disk) says so in a
// message box and gives the copy from before.  An import that skipped or changed
// anything says so in a message box before this returns.
// With `again`, an export is imported even when its copy is of it (the copy
// was found damaged).
std::optional<LibraryFile> LibraryFileFor(const std::string& chosen, importer::ExportKind kind,
                                          bool again = false);

#endif  // PEMRICK_WINDOWS_EXPORT_FILE_H_
