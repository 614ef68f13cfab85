// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// copy_paths.h - where the program keeps its copy of an operator's export:
//   DATA/logs/STEM-HASH/STEM.mst (+ .ndx)     for a log
//   DATA/users/STEM-HASH/UserList.usr (+ .udx) for a user list
// where STEM is the export's file name without its extension and HASH 16 hex
// digits of a hash of its absolute path, so two exports never share a copy
// (the user list keeps the name the program's dialog lists).
#ifndef PEMRICK_IMPORT_COPY_PATHS_H_
#define PEMRICK_IMPORT_COPY_PATHS_H_

#include <string>

#include "import/export_format.h"

namespace importer {

// The operator's data folder: $XDG_DATA_HOME/pemrick when that is set to an
// absolute path, else ~/.local/share/pemrick (no '/' at the end).
std::string DefaultDataFolder();

// Where ImportExport keeps the copy of an export (the file to open), without
// looking at the files.
std::string CopyPathOf(const std::string& export_path, ExportKind kind,
                       const std::string& data_folder);

// The path made absolute and normal (as given when that fails).
std::string AbsolutePath(const std::string& path);
// The export's name without its extension, as a file name of its own: at
// most 64 bytes (cut at a UTF-8 character), no control characters.
std::string StemOf(const std::string& path);
// The folder of the copy of the export at `absolute` (an empty data folder:
// DefaultDataFolder()), and the copy's file in it.
std::string CopyFolderOf(const std::string& absolute, ExportKind kind,
                         const std::string& data_folder);
std::string CopyFileIn(const std::string& folder, const std::string& absolute, ExportKind kind);

}  // namespace importer

#endif  // PEMRICK_IMPORT_COPY_PATHS_H_
