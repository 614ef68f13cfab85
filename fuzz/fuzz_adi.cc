// fuzz_adi - an ADIF file in its tagged form (".adi"): read as the import
// reads it (both encodings), then imported whole into a log that must read
// back record for record.
//
// Input: one byte of options (the encoding asked for: auto, UTF-8, CP932),
// then the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/import_check.h"
#include "fuzz/support.h"
#include "import/adi_reader.h"
#include "import/adif_import.h"
#include "import/qso_mapper.h"

namespace {

void ReadDirectly(std::string_view text, bool utf8) {
  importer::AdiReader reader(text, utf8);
  importer::QsoMapper mapper(utf8 ? importer::Encoding::kUtf8 : importer::Encoding::kCp932);
  importer::AdifRecord record;
  zarnel50::LogRecord out;
  int64_t number = 0, last_line = 0;
  int r;
  while ((r = reader.Next(&record)) > 0) {
    FUZZ_CHECK(record.number == ++number);
    int64_t line = reader.LineOf(record);
    FUZZ_CHECK(line >= 1 && line >= last_line);
    last_line = line;
    mapper.Map(record, &out);
  }
  FUZZ_CHECK(r == 0 || r == -1);
  if (r < 0) FUZZ_CHECK(reader.error().offset <= static_cast<int64_t>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string in = fuzz::ScratchFile("in.adi");
  static const std::string out = fuzz::ScratchFile("imported.mst");
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  ReadDirectly(text, true);
  ReadDirectly(text, false);

  fuzz::WriteFile(in, text);
  importer::ImportOptions options;
  options.encoding = static_cast<importer::Encoding>(data[0] % 3);
  options.replace_existing = true;
  importer::AdifImportResult result;
  zarnel50::Status s = importer::ImportAdif(in, out, options, &result);
  if (s.ok()) {
    FUZZ_CHECK(result.imported > 0 && result.imported + result.skipped_no_call == result.read);
    fuzz::CheckImportedLog(out, result.imported);
  }
  return 0;
}
