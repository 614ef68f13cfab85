// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fuzz_text - the text conversions every file's texts pass through: CP932
// to UTF-8 and back, the character-boundary cut, the stored form of an
// imported text, the holder's name on the certificate and the file-name
// helpers, on any bytes (not valid CP932 or UTF-8 among them).
//
// Input: any bytes; the first one picks the field width for the cut.
#include <cstddef>
#include <cstdint>
#include <string>

#include "award/certificate_text.h"
#include "fuzz/support.h"
#include "import/text_encoding.h"
#include "port/cp932.h"
#include "port/files.h"

namespace {

bool HasControl(std::string_view s) {
  for (unsigned char c : s) {
    if (c < 0x20) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t width = data[0];
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string utf8 = port::Cp932ToUtf8(text);
  FUZZ_CHECK(port::IsValidUtf8(utf8));
  std::string back;
  bool exact = port::Utf8ToCp932(utf8, &back);
  // (CP932 has characters under two codes, so the bytes may differ; the
  // characters may not.)
  if (exact) FUZZ_CHECK(port::Cp932ToUtf8(back) == utf8);
  FUZZ_CHECK(port::IsValidCp932(back));
  if (port::IsValidUtf8(text)) {
    std::string cp932;
    port::Utf8ToCp932(text, &cp932);
    FUZZ_CHECK(port::IsValidCp932(cp932));
  }

  size_t cut = port::Cp932PrefixLength(text, width);
  FUZZ_CHECK(cut <= width && cut <= text.size());
  if (port::IsValidCp932(text)) FUZZ_CHECK(port::IsValidCp932(text.substr(0, cut)));
  FUZZ_CHECK(port::Cp932PrefixLength(text.substr(0, cut), width) == cut);

  for (importer::Encoding e : {importer::Encoding::kUtf8, importer::Encoding::kCp932}) {
    std::string buffer;
    importer::StoreNotes notes;
    std::string_view stored = importer::StoreText(text, e, &buffer, &notes);
    FUZZ_CHECK(port::IsValidCp932(stored));
    FUZZ_CHECK(!HasControl(stored));
  }
  (void)importer::DetectEncoding(text);
  if (importer::HasUtf16Bom(text)) {
    std::string out;
    if (importer::Utf16ToUtf8(text, &out)) FUZZ_CHECK(port::IsValidUtf8(out));
  }

  // The holder's name as the certificate shows it, from a 13-byte field.
  std::string field(text.substr(0, 13));
  std::string name = NameText(field);
  FUZZ_CHECK(name.size() <= 13 + 3);
  (void)HolderLineWithName(HolderLineStart(text.substr(0, 20)), name);

  std::string folder = port::DirectoryPart(text);
  FUZZ_CHECK(folder.size() <= text.size());
  std::string renamed = port::ChangeFileExt(text, ".udx");
  FUZZ_CHECK(renamed.size() <= text.size() + 4);
  return 0;
}
