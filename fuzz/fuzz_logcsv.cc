// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fuzz_logcsv - the log's own CSV or TSV: its rows read both ways (quoted
// and line by line), then imported whole into a log that must read back
// record for record; that log written out again as dump writes it and
// imported once more must give the same fields, record for record.
//
// Input: one byte of options (the encoding asked for: auto, UTF-8, CP932),
// then the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/import_check.h"
#include "fuzz/support.h"
#include "import/csv_reader.h"
#include "import/log_csv_import.h"
#include "logaccess/qso_field_text.h"
#include "port/cp932.h"
#include "zarnel50.h"

namespace {

// Each record's fields 1 to 15 as dump shows them (UTF-8, tabs and line
// breaks as blanks), one line per record with its number first.
std::string DumpOf(const std::string& mst) {
  auto log = std::make_unique<LogBlock>();
  FUZZ_CHECK(ZarnelOpen(0, log.get(), mst.c_str(), 0) == 0);
  auto view = std::make_unique<QsoView>();
  std::string dump;
  for (int32_t n = 1; n <= log->RecordCount; ++n) {
    std::memset(view.get(), 0, sizeof *view);
    FUZZ_CHECK(ZNW_readv(log.get(), n, view.get()) == 0);
    dump += std::to_string(n);
    for (int32_t field = 1; field <= 15; ++field) {
      std::string cell = port::Cp932ToUtf8(QsoFieldText(*view, field));
      for (char& c : cell) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
      }
      dump += "\t" + cell;
    }
    dump += "\n";
  }
  ZarnelClose(log.get(), 0);
  return dump;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string in = fuzz::ScratchFile("log.csv");
  static const std::string out = fuzz::ScratchFile("imported.mst");
  static const std::string dump_in = fuzz::ScratchFile("dump.tsv");
  static const std::string again = fuzz::ScratchFile("again.mst");
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (bool quoting : {true, false}) {
    importer::CsvReader reader(text, '\t', quoting);
    std::vector<importer::CsvField> fields;
    int64_t line = 0, last = 0;
    size_t position = 0;
    int r;
    while ((r = reader.Next(&fields, &line)) > 0) {
      FUZZ_CHECK(line > last && reader.position() > position);
      last = line;
      position = reader.position();
      FUZZ_CHECK(!fields.empty());
    }
    FUZZ_CHECK(r == 0 || (r == -1 && quoting));  // line by line never fails
  }

  fuzz::WriteFile(in, text);
  importer::ImportOptions options;
  options.encoding = static_cast<importer::Encoding>(data[0] % 3);
  options.replace_existing = true;
  importer::LogCsvImportResult result;
  zarnel50::Status s = importer::ImportLogCsv(in, out, options, &result);
  if (!s.ok()) return 0;
  FUZZ_CHECK(result.imported > 0 && result.imported + result.skipped_no_call == result.rows);
  fuzz::CheckImportedLog(out, result.imported);

  // What dump shows of the log reads back into the same log.  (A call sign
  // of blanks only is no record of an import, and dump keeps blanks.)
  std::string dump = DumpOf(out);
  fuzz::WriteFile(dump_in, dump);
  importer::ImportOptions plain;
  plain.replace_existing = true;
  importer::LogCsvImportResult second;
  s = importer::ImportLogCsv(dump_in, again, plain, &second);
  FUZZ_CHECK(s.ok());
  FUZZ_CHECK(second.imported == result.imported);
  FUZZ_CHECK(DumpOf(again) == dump);
  return 0;
}
