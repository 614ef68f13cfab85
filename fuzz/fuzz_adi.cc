// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fuzz_adi - an ADIF file in its tagged form (".adi"): read as the import
// reads it (both encodings), then imported whole into a log that must read
// back record for record, once on one thread and once read in pieces on
// several, which must write the same files.
//
// Input: one byte of options (its value mod 3 the encoding asked for: auto,
// UTF-8, CP932; its value / 3, when odd, --strict), then the file.  The
// reader runs both stopping at and skipping damaged records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/import_check.h"
#include "fuzz/support.h"
#include "import/adi_reader.h"
#include "import/adif_import.h"
#include "import/qso_mapper.h"

namespace {

void ReadDirectly(std::string_view text, bool utf8, bool skip_damaged) {
  importer::AdiReader reader(text, utf8);
  if (skip_damaged) reader.SkipDamagedRecords();
  importer::QsoMapper mapper(utf8 ? importer::Encoding::kUtf8 : importer::Encoding::kCp932);
  importer::AdifRecord record;
  zarnel50::LogRecord out;
  int64_t number = 0, last_line = 0;
  int r;
  int64_t damaged = 0, last_offset = -1;
  while ((r = reader.Next(&record)) > 0) {
    if (r == importer::kNextDamaged) {
      // Each damaged record is reported once, in file order, inside the
      // file; the reading goes on after it.
      FUZZ_CHECK(skip_damaged);
      const importer::ParseError& e = reader.error();
      FUZZ_CHECK(e.offset > last_offset && e.offset <= static_cast<int64_t>(text.size()));
      FUZZ_CHECK(e.line >= 1 && !e.what.empty());
      last_offset = e.offset;
      FUZZ_CHECK(++damaged <= static_cast<int64_t>(text.size()));
      continue;
    }
    FUZZ_CHECK(r == importer::kNextRecord);
    // Numbered in file order, the damaged records read past counted.
    FUZZ_CHECK(record.number == ++number + damaged);
    int64_t line = reader.LineOf(record);
    FUZZ_CHECK(line >= 1 && line >= last_line);
    last_line = line;
    // A value marked printable is printable: the mapper stores it unread.
    for (int f = 0; f < importer::kAdifFieldCount; ++f) {
      if (((record.plain >> f) & 1) == 0) continue;
      for (char c : record.values[f]) FUZZ_CHECK(c >= 0x20 && c <= 0x7E);
    }
    mapper.Map(record, &out);
  }
  FUZZ_CHECK(r == 0 || (r == -1 && !skip_damaged));
  if (r < 0) FUZZ_CHECK(reader.error().offset <= static_cast<int64_t>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string in = fuzz::ScratchFile("in.adi");
  static const std::string out = fuzz::ScratchFile("imported.mst");
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (bool skip_damaged : {false, true}) {
    ReadDirectly(text, true, skip_damaged);
    ReadDirectly(text, false, skip_damaged);
  }

  fuzz::WriteFile(in, text);
  importer::ImportOptions options;
  options.encoding = static_cast<importer::Encoding>(data[0] % 3);
  options.strict = (data[0] / 3) % 2 == 1;
  options.replace_existing = true;
  options.read_threads = 1;
  importer::AdifImportResult result;
  zarnel50::Status s = importer::ImportAdif(in, out, options, &result);
  if (s.ok()) {
    FUZZ_CHECK(result.imported > 0 &&
               result.imported + result.skipped_no_call + result.skipped_damaged == result.read);
    FUZZ_CHECK(!options.strict || result.skipped_damaged == 0);
    fuzz::CheckImportedLog(out, result.imported);
  }

  // Read in pieces on several threads, the import writes the same files
  // (but for the file id and the header CRC over it) and says the same.
  static const std::string out_pieces = fuzz::ScratchFile("pieces.mst");
  std::string mst, ndx;
  if (s.ok()) {
    mst = fuzz::ReadFile(out);
    ndx = fuzz::ReadFile(out.substr(0, out.size() - 4) + ".ndx");
  }
  options.read_threads = 3;
  options.read_piece_bytes = 1 + data[0] % 97;
  importer::AdifImportResult pieces;
  zarnel50::Status ps = importer::ImportAdif(in, out_pieces, options, &pieces);
  FUZZ_CHECK(ps.ToString() == s.ToString());
  FUZZ_CHECK(pieces.Summary(in) == result.Summary(in));
  if (s.ok()) {
    auto same = [](std::string a, std::string b) {
      for (std::string* f : {&a, &b}) {
        for (size_t i : {16, 17, 18, 19, 20, 21, 22, 23, 60, 61, 62, 63}) {
          if (i < f->size()) (*f)[i] = 0;
        }
      }
      return a == b;
    };
    FUZZ_CHECK(same(fuzz::ReadFile(out_pieces), mst));
    FUZZ_CHECK(same(fuzz::ReadFile(out_pieces.substr(0, out_pieces.size() - 4) + ".ndx"), ndx));
  }
  return 0;
}
