// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// folders.h - the folders an import writes into, made when missing.
#ifndef PEMRICK_IMPORT_FOLDERS_H_
#define PEMRICK_IMPORT_FOLDERS_H_

#include <string>
#include <vector>

#include "zarnel50_writer.h"

namespace importer {

// The folder part of a file's path ("." for a bare name).
std::string FolderOfPath(const std::string& path);

// Makes folder and any of its parents that are missing (as mkdir -p), and
// appends each one it made to *made, the outermost first.
zarnel50::Status MakeFolders(const std::string& folder, std::vector<std::string>* made);

// Removes the folders MakeFolders made, the innermost first, where they
// are still empty (an import that failed leaves nothing behind).
void RemoveMadeFolders(const std::vector<std::string>& made);

}  // namespace importer

#endif  // PEMRICK_IMPORT_FOLDERS_H_
