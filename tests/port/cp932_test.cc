// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp932, ConvertsBothWays) {
  struct Case {
    const char* utf8;
    const char* cp932;
  } cases[] = {
      {"JA1ABC", "JA1ABC"},
      {"ペムリック", "\x83\x79\x83\x80\x83\x8A\x83\x62\x83\x4E"},
      {"山田", "\x8E\x52\x93\x63"},
      {"ﾕｰｻﾞｰ", "\xD5\xB0\xBB\xDE\xB0"},  // half-width kana are single bytes
      {"～①", "\x81\x60\x87\x40"},        // the Windows forms of CP932
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(port::Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    std::string out;
    EXPECT_TRUE(port::Utf8ToCp932(c.utf8, &out)) << c.utf8;
    EXPECT_EQ(out, c.cp932) << c.utf8;
  }
}

TEST(Cp932, MarksWhatCannotBeConverted) {
  // A lead byte without its trail byte, and a byte that starts nothing.
  EXPECT_EQ(port::Cp932ToUtf8("A\x83"), "A\xEF\xBF\xBD");
  EXPECT_EQ(port::Cp932ToUtf8("\xFD"
                              "B"),
            "\xEF\xBF\xBD"
            "B");
  std::string out;
  EXPECT_FALSE(
      port::Utf8ToCp932("a\xF0\x9F\x93\xBB"
                        "b",
                        &out));  // 📻 has no CP932 form
  EXPECT_EQ(out, "a?b");
  EXPECT_FALSE(port::Utf8ToCp932("a\xC3", &out));  // cut UTF-8 sequence
}

TEST(Cp932, RecognisesWellFormedTexts) {
  struct Case {
    const char* text;
    bool utf8, cp932;
  } cases[] = {
      {"plain", true, true},
      // 山 in UTF-8 is well-formed CP932 too (a pair and a half-width kana):
      // that is why a file is taken as UTF-8 first.
      {"\xE5\xB1\xB1", true, true},
      {"\x8E\x52\x93\x63", false, true},  // 山田 in CP932
      {"\x83", false, false},             // lead byte at the end
      {"\xC0\x80", false, false},         // overlong UTF-8; C0 80: bad trail for CP932
      {"\xED\xA0\x80", false, false},     // UTF-16 surrogate in UTF-8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(port::IsValidUtf8(c.text), c.utf8) << c.text;
    EXPECT_EQ(port::IsValidCp932(c.text), c.cp932) << c.text;
  }
}

TEST(Cp932, CutsAndUpperCasesWholeCharacters) {
  const std::string name = "AB\x8E\x52\x93\x63";  // AB山田
  EXPECT_EQ(port::Cp932PrefixLength(name, 6), 6u);
  EXPECT_EQ(port::Cp932PrefixLength(name, 5), 4u);  // not half of 田
  EXPECT_EQ(port::Cp932PrefixLength(name, 3), 2u);
  EXPECT_EQ(port::Cp932PrefixLength(name, 0), 0u);

  struct Case {
    std::string in, out;
  } cases[] = {
      {"ja1abc/p", "JA1ABC/P"},
      {"\x83\x61", "\x83\x61"},        // ヂ: its trail byte is "a"
      {"jr\x83\x63x", "JR\x83\x63X"},  // ツ between letters
      {"\xB1z", "\xB1Z"},              // half-width kana are single bytes
  };
  for (Case& c : cases) {
    port::UpperCaseAscii(&c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

}  // namespace
