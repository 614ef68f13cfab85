// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/export_format.h"

#include <sys/stat.h>
#include <unistd.h>

#include "import/adx_reader.h"
#include "import/input_file.h"
#include "import/source_stamp.h"

namespace importer {

// Decides how an export is read from its name, its kind and its first bytes. DetectExportFormat
// reads the head of the file and hands it to FormatOf, which returns at the first rule that fits:
// the library's own files, then the kind, then known extensions, then the content. FormatName
// gives the short word for the result.
const char* FormatName(ExportFormat format) {
  switch (format) {
    case ExportFormat::kLibraryFile:
      return "library";
    case ExportFormat::kAdif:
      return "adif";
    case ExportFormat::kLogCsv:
      return "log-csv";
    case ExportFormat::kRoster:
      return "roster";
  }
  return "";
}

ExportFormat FormatOf(const std::string& path, std::string_view head, ExportKind kind) {
  // Tested before the kind, so a library file chosen as a user list is not read as a roster. A
  // head shorter than 8 bytes simply does not match.
  if (head.substr(0, 8) == "ZNLOGMST" || head.substr(0, 8) == "ZNUSRLST" ||
      EndsWithIgnoreCase(path, ".mst") || EndsWithIgnoreCase(path, ".usr")) {
    return ExportFormat::kLibraryFile;
  }
  if (kind == ExportKind::kUserList) return ExportFormat::kRoster;
  for (const char* ext : {".adi", ".adif", ".adx"}) {
    if (EndsWithIgnoreCase(path, ext)) return ExportFormat::kAdif;
  }
  for (const char* ext : {".csv", ".tsv", ".txt"}) {
    if (EndsWithIgnoreCase(path, ext)) return ExportFormat::kLogCsv;
  }
  // Another name: ADIF when it reads as ADIF (XML, or the tags that end a
  // header or a record), else the log's CSV.
  if (LooksLikeAdx(head)) return ExportFormat::kAdif;
  // ASCII letters alone are folded, so "<EOR>" is found in whatever locale.
  std::string lower(head);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower.find("<eor>") != std::string::npos || lower.find("<eoh>") != std::string::npos) {
    return ExportFormat::kAdif;
  }
  return ExportFormat::kLogCsv;
}

ExportFormat DetectExportFormat(const std::string& path, ExportKind kind) {
  std::string head;
  struct stat st;
  int fd;
  FailureInfo failure;
  // When the file cannot be opened head stays empty, and "x.adi" is still kAdif by its name.
  if (OpenRegularFile(path, &fd, &st, &failure).ok()) {
    head = ReadAt(fd, 0, kStampBlock);
    close(fd);
  }
  return FormatOf(path, head, kind);
}

}  // namespace importer
