// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace importer {
namespace {

std::string Utf8Of(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// StoreText's cached conversion of UTF-8 and iconv on the whole text give the
// same stored text and the same notes.
void ExpectSameAsIconv(const std::string& value) {
  std::string fast_buffer, slow_buffer;
  StoreNotes fast_notes, slow_notes;
  std::string fast(StoreText(value, Encoding::kUtf8, &fast_buffer, &fast_notes));
  std::string slow(StoreUtf8ByIconv(value, &slow_buffer, &slow_notes));
  EXPECT_EQ(fast, slow) << value;
  EXPECT_EQ(fast_notes.unmappable, slow_notes.unmappable) << value;
  EXPECT_EQ(fast_notes.controls, slow_notes.controls) << value;
}

// Small texts and large ones (looked at in parts at once, up to eight): a
// sequence that is no UTF-8 anywhere, a character cut by a part's edge,
// runs of non-ASCII bytes across one.
TEST(DetectEncodingTest, UnmarkedTextsOfEverySize) {
  const std::string jp = "\xE6\x9D\xB1\xE4\xBA\xAC";  // 東京
  const std::string sjis = "\x93\x8C\x8B\x9E";        // 東京 in CP932
  EXPECT_EQ(DetectEncoding(""), Encoding::kUtf8);
  EXPECT_EQ(DetectEncoding("<CALL:3>JA1<QTH:6>" + jp), Encoding::kUtf8);
  EXPECT_EQ(DetectEncoding("<CALL:3>JA1<QTH:4>" + sjis), Encoding::kCp932);
  for (size_t size : {size_t{1} << 20, size_t{9} << 20, size_t{33} << 20}) {
    SCOPED_TRACE(size);
    std::string base;
    while (base.size() < size) base += "<QTH:6>" + jp + " <EOR>\n";
    EXPECT_EQ(DetectEncoding(base), Encoding::kUtf8);
    std::vector<size_t> places{100, base.size() - 3};
    for (size_t eighth = 1; eighth < 8; ++eighth) {
      for (size_t near : {base.size() / 8 * eighth - 1, base.size() / 8 * eighth}) {
        places.push_back(near);
      }
    }
    for (size_t at : places) {
      const char was = base[at];
      base[at] = '\xFF';  // in no UTF-8 sequence
      EXPECT_EQ(DetectEncoding(base), Encoding::kCp932) << at;
      base[at] = was;
    }
    std::string long_run = base.substr(0, base.size() / 2 - 30);
    while (long_run.size() < base.size()) long_run += jp;
    EXPECT_EQ(DetectEncoding(long_run), Encoding::kUtf8);
  }
}

TEST(StoreTextTest, CachedUtf8ConversionAgreesWithIconv) {
  // Every character of the Basic Multilingual Plane, alone and between ASCII
  // (twice, so that the second meets the cache), and some beyond it.
  for (int round = 0; round < 2; ++round) {
    for (uint32_t cp = 0x80; cp < 0x10000; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      ExpectSameAsIconv(Utf8Of(cp));
      if (cp % 97 == 0) ExpectSameAsIconv("a" + Utf8Of(cp) + "b\t");
    }
  }
  for (uint32_t cp : {0x10000u, 0x1F600u, 0x20B9Fu, 0x10FFFFu}) {
    ExpectSameAsIconv(Utf8Of(cp));
    ExpectSameAsIconv("x" + Utf8Of(cp) + "\xE5\xB1\xB1");
  }
}

TEST(StoreTextTest, MixedAndDamagedUtf8AgreesWithIconv) {
  const char* cases[] = {
      "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E",  // 山田 太郎
      "\xEF\xBD\xB1\xEF\xBD\xB2",                           // half-width katakana
      "\xE6\x9D\xB1\xE4\xBA\xAC\r\n\xE9\x83\xBD\t\x7F"
      "end",                                                                   // controls, CR LF
      "\xE2\x91\xA0\xE2\x85\xA0\xC2\xA5\xE2\x80\xBE\xE3\x80\x9C\xE2\x88\x92",  // ①Ⅰ¥‾〜−
      "\xF0\x9F\x98\x80 smile \xE5\xB1\xB1",                                   // emoji
      "\xE5\xB1",                                                              // cut short
      "a\xE5\xB1"
      "b",                             // cut short inside
      "\xC0\xAF",                      // overlong
      "\xE0\x80\xAF",                  // overlong, three bytes
      "\xED\xA0\x80",                  // surrogate
      "\x80\xBF",                      // stray continuations
      "\xFF\xFE",                      // no UTF-8 at all
      "\xE5\xB1\xB1\xF4\x90\x80\x80",  // beyond U+10FFFF
  };
  for (const char* c : cases) ExpectSameAsIconv(c);
}

}  // namespace
}  // namespace importer
