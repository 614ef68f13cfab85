// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fuzz_csv - a CSV or TSV roster: its rows with each delimiter, then
// imported whole into a user list that must read back user for user, each
// found again by its call sign.
//
// Input: one byte of options (the encoding asked for: auto, UTF-8, CP932),
// then the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/import_check.h"
#include "fuzz/support.h"
#include "import/csv_reader.h"
#include "import/user_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string in = fuzz::ScratchFile("roster.csv");
  static const std::string out = fuzz::ScratchFile("imported.usr");
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  char detected = importer::DetectDelimiter(text);
  FUZZ_CHECK(detected == ',' || detected == ';' || detected == '\t');
  for (char delimiter : {',', ';', '\t'}) {
    importer::CsvReader reader(text, delimiter);
    std::vector<importer::CsvField> fields;
    int64_t line = 0, last = 0;
    int r;
    while ((r = reader.Next(&fields, &line)) > 0) {
      FUZZ_CHECK(line > last);
      last = line;
      FUZZ_CHECK(!fields.empty());
    }
    FUZZ_CHECK(r == 0 || r == -1);
  }

  fuzz::WriteFile(in, text);
  importer::ImportOptions options;
  options.encoding = static_cast<importer::Encoding>(data[0] % 3);
  options.replace_existing = true;
  importer::UserImportResult result;
  zarnel50::Status s = importer::ImportUsers(in, out, options, &result);
  if (s.ok()) {
    FUZZ_CHECK(result.imported >= 0 && result.imported <= result.rows);
    fuzz::CheckImportedUsers(out, result.imported);
  }
  return 0;
}
