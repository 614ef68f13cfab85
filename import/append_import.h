// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// append_import.h - the program's copy of an ADIF export brought up to date
// by the records added to the export alone, when that is all that changed.
//
// Loggers that keep a running ADIF log append each contact to the file as it
// is logged.  Every import of an export into its copy notes, beside the copy
// ("append.state"), how many bytes of the export it read, a check word of
// those bytes, their encoding, how many records they held and which copy it
// made.  When the export next changes and still starts with exactly those
// bytes, ending at the end of a record, only the bytes after them are read:
// their records are written into a log of their own and joined to the copy
// (zarnel50::AppendLog).  The copy then answers every question as a full
// import of the grown export would (the same records in the same order, the
// same index), and the import reads the export once instead of writing a
// million records again.  In any other case the export is imported whole.
#ifndef PEMRICK_IMPORT_APPEND_IMPORT_H_
#define PEMRICK_IMPORT_APPEND_IMPORT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "import/adif_import.h"

namespace importer {

// Imports the ADIF export at export_path into the log `copy_path` (a copy's
// ".mst", replaced only on success), by its added records alone where it
// only grew since the copy noted it, else whole; *appended tells which.
// `import_version` is the importers' version the copies are noted with: a
// copy noted with another one is imported whole.  Like ImportAdif, result
// counts what was read now (for an append, the added records alone).
zarnel50::Status ImportAdifCopy(const std::string& export_path, const std::string& copy_path,
                                int import_version, const ImportOptions& options,
                                AdifImportResult* result, bool* appended);

// The line the Japanese message of an append starts with (UTF-8): only the
// records added behind the `records_before` read before were read.
std::string AppendedNote(int64_t records_before);

// A check word of text, and in *at_mark that of text's first `mark` bytes
// (both in one pass): four chains over the 8-byte words, as the log index's
// tally section checks its parts (docs/file-formats.md), the last partial
// word zero-padded, then the length mixed in.  Any change of one word
// changes it; other changes leave it as it was only by chance.
uint64_t ContentCheck(std::string_view text, size_t mark, uint64_t* at_mark);

}  // namespace importer

#endif  // PEMRICK_IMPORT_APPEND_IMPORT_H_
