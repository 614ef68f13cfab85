// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "port/cp932.h"

namespace importer {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool IsPlainAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Copies text with every control character turned into a blank (a CR LF pair
// into one).  Returns whether anything changed.
bool BlankControls(std::string_view text, std::string* out) {
  out->clear();
  out->reserve(text.size());
  bool changed = false;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!IsControl(c)) {
      out->push_back(static_cast<char>(c));
      continue;
    }
    changed = true;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out->push_back(' ');
  }
  return changed;
}

// Whether the double-byte code lead, trail (trail in 0x40..0xFC, not 0x7F)
// is a character of CP932: a code no character is assigned to forms none,
// and would read back as U+FFFD.  Asked of iconv once per code.
bool IsAssignedCp932(unsigned char lead, unsigned char trail) {
  thread_local std::unique_ptr<uint8_t[]> known;  // 0 not asked, 1 assigned, 2 not
  if (!known) known.reset(new uint8_t[0x10000]());
  uint8_t& k = known[lead << 8 | trail];
  if (k == 0) {
    const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    std::string utf8 = port::Cp932ToUtf8(std::string_view(code, 2));
    k = utf8.find("\xEF\xBF\xBD") == std::string::npos ? 1 : 2;
  }
  return k == 1;
}

bool IsCp932Trail(unsigned char lead, unsigned char trail) {
  return trail >= 0x40 && trail != 0x7F && trail <= 0xFC && IsAssignedCp932(lead, trail);
}

// CP932 text checked character by character: bytes that form no character
// (a code no character is assigned to among them) become '?', control
// characters blanks.
std::string_view StoreCp932(std::string_view value, std::string* buffer, StoreNotes* notes) {
  // First pass: does anything need changing?
  bool clean = true;
  for (size_t i = 0; i < value.size() && clean; ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (port::IsCp932LeadByte(c)) {
      unsigned char t = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0;
      if (!IsCp932Trail(c, t)) clean = false;
      ++i;
    } else if (IsControl(c) || c == 0x80 || c == 0xA0 || c >= 0xFD) {
      clean = false;
    }
  }
  if (clean) return value;

  buffer->clear();
  bool bad = false, control = false;
  for (size_t i = 0; i < value.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (port::IsCp932LeadByte(c)) {
      unsigned char t = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0;
      if (!IsCp932Trail(c, t)) {
        buffer->push_back('?');
        bad = true;
        // A code of two bytes that names no character is one '?'; a lead
        // byte without its trail only the lead.
        if (t >= 0x40 && t != 0x7F && t <= 0xFC) ++i;
      } else {
        buffer->push_back(static_cast<char>(c));
        buffer->push_back(static_cast<char>(t));
        ++i;
      }
    } else if (IsControl(c)) {
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      buffer->push_back(' ');
      control = true;
    } else if (c == 0x80 || c == 0xA0 || c >= 0xFD) {
      buffer->push_back('?');
      bad = true;
    } else {
      buffer->push_back(static_cast<char>(c));
    }
  }
  if (bad) ++notes->unmappable;
  if (control) ++notes->controls;
  return *buffer;
}

// The CP932 form of each character of the Basic Multilingual Plane, asked of
// iconv the first time the character is met: 0 not yet asked, a value below
// 0x100 one byte, above it two (lead byte first), kUnmappable for a character
// CP932 lacks ('?'), kAskIconv for an answer of any other shape.
constexpr uint16_t kUnmappable = 0xFFFF;
constexpr uint16_t kAskIconv = 0xFFFE;

uint16_t Cp932Of(uint32_t cp, std::string_view utf8) {
  thread_local std::unique_ptr<uint16_t[]> table;
  if (!table) table.reset(new uint16_t[0x10000]());
  uint16_t& v = table[cp];
  if (v == 0) {
    std::string out;
    bool ok = port::Utf8ToCp932(utf8, &out);
    if (!ok) {
      v = out == "?" ? kUnmappable : kAskIconv;
    } else if (out.size() == 1 && out[0] != 0) {
      v = static_cast<unsigned char>(out[0]);
    } else if (out.size() == 2 && static_cast<unsigned char>(out[0]) >= 0x81 && out[0] != '\xFF') {
      v = static_cast<uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                static_cast<unsigned char>(out[1]));
    } else {
      v = kAskIconv;
    }
  }
  return v;
}

bool IsTrail(unsigned char c) { return (c & 0xC0) == 0x80; }

// StoreText for UTF-8 text that is not plain ASCII, character by character
// through the cache.  False (and nothing noted) when the text holds anything
// the cache does not answer, a character beyond U+FFFF or a byte sequence
// that is no UTF-8; iconv then converts the whole text.
bool StoreUtf8Cached(std::string_view value, std::string* buffer, StoreNotes* notes) {
  buffer->resize(value.size());  // CP932 is never longer than UTF-8
  char* out = buffer->data();
  size_t w = 0;
  bool bad = false, control = false;
  const size_t n = value.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (c < 0x80) {
      if (IsControl(c)) {
        if (c == '\r' && i + 1 < n && value[i + 1] == '\n') ++i;
        out[w++] = ' ';
        control = true;
      } else {
        out[w++] = static_cast<char>(c);
      }
      ++i;
      continue;
    }
    uint32_t cp;
    size_t len;
    if (c >= 0xC2 && c <= 0xDF && i + 1 < n && IsTrail(value[i + 1])) {
      cp = (c & 0x1Fu) << 6 | (value[i + 1] & 0x3Fu);
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF && i + 2 < n && IsTrail(value[i + 1]) &&
               IsTrail(value[i + 2])) {
      cp = (c & 0x0Fu) << 12 | (value[i + 1] & 0x3Fu) << 6 | (value[i + 2] & 0x3Fu);
      len = 3;
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;  // overlong, surrogate
    } else {
      return false;
    }
    uint16_t v = Cp932Of(cp, value.substr(i, len));
    if (v == kAskIconv) return false;
    if (v == kUnmappable) {
      out[w++] = '?';
      bad = true;
    } else if (v < 0x100) {
      out[w++] = static_cast<char>(v);
    } else {
      out[w++] = static_cast<char>(v >> 8);
      out[w++] = static_cast<char>(v & 0xFF);
    }
    i += len;
  }
  buffer->resize(w);
  if (control) ++notes->controls;
  if (bad) ++notes->unmappable;
  return true;
}

}  // namespace

std::string_view StoreUtf8ByIconv(std::string_view value, std::string* buffer, StoreNotes* notes) {
  if (IsPlainAscii(value)) return value;
  std::string blanked;
  std::string_view source = value;
  if (BlankControls(value, &blanked)) {
    ++notes->controls;
    source = blanked;
  }
  if (!port::Utf8ToCp932(source, buffer)) ++notes->unmappable;
  return *buffer;
}

bool ParseEncodingName(std::string_view name, Encoding* encoding) {
  if (EqualsIgnoreCase(name, "utf-8") || EqualsIgnoreCase(name, "utf8")) {
    *encoding = Encoding::kUtf8;
    return true;
  }
  if (EqualsIgnoreCase(name, "cp932") || EqualsIgnoreCase(name, "shift_jis") ||
      EqualsIgnoreCase(name, "sjis") || EqualsIgnoreCase(name, "shift-jis")) {
    *encoding = Encoding::kCp932;
    return true;
  }
  return false;
}

const char* EncodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      return "UTF-8";
    case Encoding::kCp932:
      return "CP932";
    case Encoding::kAuto:
      break;
  }
  return "auto";
}

size_t Utf8BomLength(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

namespace {

// Whether text is well-formed UTF-8.
bool IsUtf8Text(std::string_view text) {
  // Most of an ADIF file is ASCII: skip it sixteen or eight bytes at a time
  // and check each run of other bytes on its own.
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
#if defined(__SSE2__)
    while (end - p >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      if (_mm_movemask_epi8(v) != 0) break;
      p += 16;
    }
#endif
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ull) break;
      p += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
    if (p == end) break;
    const char* run = p;
    while (p < end && static_cast<unsigned char>(*p) >= 0x80) ++p;
    // A run ends at an ASCII byte, which no character's sequence contains.
    if (!port::IsValidUtf8(std::string_view(run, static_cast<size_t>(p - run)))) {
      return false;
    }
  }
  return true;
}

}  // namespace

Encoding DetectEncoding(std::string_view text) {
  // A large file is looked at in parts at once, each split from the next at
  // an ASCII byte (which no character's sequence holds, so each part is
  // UTF-8 exactly when the text's part is).
  constexpr size_t kPartFrom = size_t{4} << 20;
  constexpr size_t kMostParts = 8;
  const size_t parts = std::min<size_t>(
      {kMostParts, text.size() / kPartFrom, std::max(1u, std::thread::hardware_concurrency())});
  if (parts >= 2) {
    std::vector<size_t> cut{0};
    for (size_t k = 1; k < parts; ++k) {
      size_t at = std::max(cut.back(), text.size() / parts * k);
      while (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x80) ++at;
      cut.push_back(at);
    }
    cut.push_back(text.size());
    std::vector<char> ok(parts, 1);
    std::vector<std::thread> others;
    others.reserve(parts);
    try {
      for (size_t k = 1; k < parts; ++k) {
        others.emplace_back(
            [&, k] { ok[k] = IsUtf8Text(text.substr(cut[k], cut[k + 1] - cut[k])); });
      }
    } catch (const std::system_error&) {
      // Fewer threads: the parts without one are looked at here.
    }
    for (size_t k = others.size() + 1; k < parts; ++k) {
      ok[k] = IsUtf8Text(text.substr(cut[k], cut[k + 1] - cut[k]));
    }
    ok[0] = IsUtf8Text(text.substr(0, cut[1]));
    for (std::thread& t : others) t.join();
    const bool all = std::all_of(ok.begin(), ok.end(), [](char b) { return b != 0; });
    return all ? Encoding::kUtf8 : Encoding::kCp932;
  }
  return IsUtf8Text(text) ? Encoding::kUtf8 : Encoding::kCp932;
}

bool HasUtf16Bom(std::string_view text) {
  return text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF";
}

bool Utf16ToUtf8(std::string_view text, std::string* utf8) {
  utf8->clear();
  iconv_t cd = iconv_open("UTF-8", "UTF-16");  // takes the byte-order mark
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* src = const_cast<char*>(text.data());
  size_t src_left = text.size();
  bool ok = true;
  char buffer[4096];
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    utf8->append(buffer, dst - buffer);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

std::string_view StoreText(std::string_view value, Encoding encoding, std::string* buffer,
                           StoreNotes* notes) {
  if (IsPlainAscii(value)) return value;
  if (encoding != Encoding::kUtf8) return StoreCp932(value, buffer, notes);
  if (StoreUtf8Cached(value, buffer, notes)) return *buffer;
  return StoreUtf8ByIconv(value, buffer, notes);
}

}  // namespace importer
