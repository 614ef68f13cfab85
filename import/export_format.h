// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// export_format.h - what an operator's export is: the kind it was chosen as
// and the format it is read in, from its name and its first bytes.
#ifndef PEMRICK_IMPORT_EXPORT_FORMAT_H_
#define PEMRICK_IMPORT_EXPORT_FORMAT_H_

#include <string>
#include <string_view>

namespace importer {

enum class ExportKind { kLog, kUserList };

// How an export is read.
enum class ExportFormat {
  kLibraryFile,  // the log library's own file: opened as it is
  kAdif,         // ".adi", ".adif", ".adx" (or ADIF content under another name)
  kLogCsv,       // the log's own CSV or TSV (".csv", ".tsv", ".txt", anything else)
  kRoster,       // a user list's roster, CSV or TSV
};

// The format of the file at path when chosen as `kind`; it reads at most the
// file's first 64 KiB.
ExportFormat DetectExportFormat(const std::string& path, ExportKind kind);

// The format of the file at `path` whose first bytes (up to 64 KiB) are
// `head`, when chosen as `kind`.
ExportFormat FormatOf(const std::string& path, std::string_view head, ExportKind kind);

// The format's name, as the stamp notes it.
const char* FormatName(ExportFormat format);

}  // namespace importer

#endif  // PEMRICK_IMPORT_EXPORT_FORMAT_H_
