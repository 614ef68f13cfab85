// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fuzz_adx - an ADIF file in its XML form (".adx"): read as the import reads
// it, then imported whole into a log that must read back record for record.
//
// Input: the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/import_check.h"
#include "fuzz/support.h"
#include "import/adif_import.h"
#include "import/adx_reader.h"
#include "import/qso_mapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string in = fuzz::ScratchFile("in.adx");
  static const std::string out = fuzz::ScratchFile("imported.mst");
  std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    importer::AdxReader reader(text);
    importer::QsoMapper mapper(importer::Encoding::kUtf8);
    importer::AdifRecord record;
    zarnel50::LogRecord out_record;
    int64_t number = 0;
    int r;
    while ((r = reader.Next(&record)) > 0) {
      FUZZ_CHECK(record.number == ++number);
      FUZZ_CHECK(reader.LineOf(record) >= 1);
      mapper.Map(record, &out_record);
    }
    FUZZ_CHECK(r == 0 || r == -1);
  }
  (void)importer::LooksLikeAdx(text);

  fuzz::WriteFile(in, text);
  importer::ImportOptions options;
  options.replace_existing = true;
  importer::AdifImportResult result;
  zarnel50::Status s = importer::ImportAdif(in, out, options, &result);
  if (s.ok()) {
    FUZZ_CHECK(result.adx);
    FUZZ_CHECK(result.imported > 0 &&
               result.imported + result.skipped_no_call + result.skipped_damaged == result.read);
    fuzz::CheckImportedLog(out, result.imported);
  }
  return 0;
}
