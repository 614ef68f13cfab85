// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// cp932.h - CP932 (Windows Shift-JIS) text helpers that need no Qt.
//
// The system keeps every text as CP932 bytes; these convert at the edges
// (tool output, imported files) and cut texts at character boundaries.
#ifndef PEMRICK_PORT_CP932_H_
#define PEMRICK_PORT_CP932_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace port {

// True for a byte that starts a double-byte CP932 character.
inline bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Upper-cases the single-byte letters "a" to "z" of a CP932 text in place;
// the second byte of a double-byte character is left alone, even where it
// lies in that range (so ヂ, 0x83 0x61, stays ヂ).
inline void UpperCaseAscii(std::string* cp932) {
  std::string& text = *cp932;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsCp932LeadByte(c)) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      text[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
}

// CP932 to UTF-8.  Bytes that do not form a CP932 character become U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// UTF-8 to CP932.  Returns false when the input is not valid UTF-8 or holds a
// character CP932 cannot represent; such characters come out as '?'.
bool Utf8ToCp932(std::string_view utf8, std::string* cp932);

// A UTF-8 text of the program's source (its own wording) in CP932, the form
// records, files and forms hold.  The wording is all representable in CP932.
std::string Sjis(std::string_view utf8);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// True when the bytes are well-formed CP932 (every lead byte has its trail).
bool IsValidCp932(std::string_view text);

// The length of the longest prefix of text of at most max_bytes bytes that
// does not end in the first half of a double-byte character.
size_t Cp932PrefixLength(std::string_view text, size_t max_bytes);

}  // namespace port

#endif  // PEMRICK_PORT_CP932_H_
