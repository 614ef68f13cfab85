// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace port {
namespace {

// One converter per direction and thread; iconv_open is costly.
class Converter {
 public:
  // A failed iconv_open leaves cd_ at (iconv_t)-1; the destructor and Run both test for that
  // value.
  Converter(const char* to, const char* from, bool utf8_input)
      : utf8_input_(utf8_input), cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts in, replacing each unconvertible sequence (bad_len bytes of input
  // skipped) with replacement.  Returns false when anything was replaced.
  bool Run(std::string_view in, std::string_view replacement, std::string* out) {
    // in must not view the bytes of *out, which is emptied before in is read.
    out->clear();
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      out->assign(in);
      return false;
    }
    // Both encodings are stateless: a conversion leaves no shift state, so
    // the converter needs no reset before a text nor a flush after it.
    bool clean = true;
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buffer[4096];
    while (src_left > 0) {
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      // iconv moves src and src_left past what it has converted, even when it fails, so src then
      // stands at the sequence it stopped on and a full buffer (E2BIG) just means another round.
      size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out->append(buffer, dst - buffer);
      if (r == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip one input unit (a whole UTF-8 sequence or a
        // single CP932 byte) and mark it.
        clean = false;
        out->append(replacement);
        size_t skip = 1;
        if (utf8_input_) {
          unsigned char c = static_cast<unsigned char>(*src);
          // A character CP932 lacks, such as F0 9F 98 80, grows skip from 1 to 4 and yields one
          // replacement instead of four. A stray continuation byte is skipped alone.
          if (c >= 0xC0) {
            while (skip < src_left && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80)
              ++skip;
          }
        }
        src += skip;
        src_left -= skip;
      }
    }
    return clean;
  }

 private:
  bool utf8_input_;
  iconv_t cd_;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  thread_local Converter conv("UTF-8", "CP932", false);
  std::string out;
  bool ascii = true;
  for (unsigned char c : cp932) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  // ASCII bytes are the same in both encodings, so such a text needs no conversion.
  if (ascii) return std::string(cp932);
  conv.Run(cp932, "\xEF\xBF\xBD", &out);
  return out;
}

bool Utf8ToCp932(std::string_view utf8, std::string* cp932) {
  thread_local Converter conv("CP932", "UTF-8", true);
  bool ascii = true;
  for (unsigned char c : utf8) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    cp932->assign(utf8);
    return true;
  }
  // Run comes first because it fills *cp932 whatever the result; the validity check is reached
  // only when nothing was replaced.
  return conv.Run(utf8, "?", cp932) && IsValidUtf8(utf8);
}

std::string Sjis(std::string_view utf8) {
  std::string cp932;
  Utf8ToCp932(utf8, &cp932);
  return cp932;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      // Stray continuation bytes, 0xC0 and 0xC1 (which could only start overlong forms) and bytes
      // from 0xF5 up end here.
      return false;
    }
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
      cp = (cp << 6) | (t & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 would give 0), surrogates (ED A0 80 gives 0xD800) and
    // values past 0x10FFFF. Two-byte forms need no overlong test, as their leads start at 0xC2.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

bool IsValidCp932(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsCp932LeadByte(c)) {
      if (i + 1 >= text.size()) return false;
      unsigned char t = static_cast<unsigned char>(text[i + 1]);
      // Only the range of the second byte is tested, not whether the pair is an assigned
      // character.
      if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
      ++i;
    } else if (c == 0x80 || c == 0xA0 || c >= 0xFD) {
      return false;
    }
  }
  return true;
}

size_t Cp932PrefixLength(std::string_view text, size_t max_bytes) {
  size_t i = 0;
  while (i < text.size()) {
    size_t width = IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    // With "A" 0x82 0xA0 and max_bytes 2, the pair would end at 3, so the result is 1. A lead byte
    // at the very end of text is left out too.
    if (i + width > max_bytes || i + width > text.size()) break;
    i += width;
  }
  return i;
}

}  // namespace port
