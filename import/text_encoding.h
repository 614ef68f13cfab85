// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// text_encoding.h - the encodings of imported files and the stored form of
// their texts.
//
// Imported files are UTF-8 (with or without a byte-order mark) or CP932; the
// log and the user list keep CP932.  A stored text holds no control
// characters: the tool's own dump and the program's one-line cells have no
// use for them.
#ifndef PEMRICK_IMPORT_TEXT_ENCODING_H_
#define PEMRICK_IMPORT_TEXT_ENCODING_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace importer {

enum class Encoding { kAuto, kUtf8, kCp932 };

// "utf-8"/"utf8" or "cp932"/"shift_jis"/"sjis" (any case).
bool ParseEncodingName(std::string_view name, Encoding* encoding);
const char* EncodingName(Encoding encoding);

// The length of a UTF-8 byte-order mark at the start of text (3 or 0).
size_t Utf8BomLength(std::string_view text);

// kUtf8 when text is well-formed UTF-8, else kCp932.
Encoding DetectEncoding(std::string_view text);

// True when text starts with a UTF-16 byte-order mark.
bool HasUtf16Bom(std::string_view text);

// UTF-16 text with its byte-order mark to UTF-8.  False when it is not
// well-formed.
bool Utf16ToUtf8(std::string_view text, std::string* utf8);

// Whether a and b are equal with their ASCII letters taken in any case (a
// tag's or an encoding's name).
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Removes ASCII blanks, tabs, CR and LF from both ends.
inline std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

// What turning a text into its stored form changed.
struct StoreNotes {
  int64_t unmappable = 0;  // texts with characters CP932 lacks (now '?')
  int64_t controls = 0;    // texts with control characters (now blanks)
};

// The stored CP932 form of value, read in `encoding` (kUtf8 or kCp932):
// control characters become blanks (a CR LF pair one blank), characters
// CP932 lacks and bytes that form no character become '?'.  Returns value
// itself when it needs no change (plain ASCII, or clean CP932), else a view
// of *buffer.
std::string_view StoreText(std::string_view value, Encoding encoding, std::string* buffer,
                           StoreNotes* notes);

// The same conversion of UTF-8 without StoreText's per-character cache, each
// text through iconv whole; StoreText gives the same texts and notes.
std::string_view StoreUtf8ByIconv(std::string_view value, std::string* buffer, StoreNotes* notes);

}  // namespace importer

#endif  // PEMRICK_IMPORT_TEXT_ENCODING_H_
