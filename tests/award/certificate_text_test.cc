// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "award/certificate_text.h"

#include <gtest/gtest.h>

#include <string>

#include "port/cp932.h"
#include "tests/support/zn_test_support.h"

namespace {

using zntest::Sjis;

// Checks the functions that word the certificate one at a time, mostly with tables of inputs and
// exact expected strings. The pieces build on each other: a padded count goes into the count line
// and that into the sentence, while the call sign and the trimmed name join into the holder line,
// from which the print job's name is read back. Japanese text is CP932 inside the program, so U8
// converts results before they meet the UTF-8 literals. The last test covers the search for a font
// size, with a made-up width function in place of a real font.
std::string U8(const std::string& cp932) { return port::Cp932ToUtf8(cp932); }

// The number of blanks depends on the magnitude and is not a fixed width: four below 100, three up
// to 999, one up to 9,999 and none from 10,000. So 7 gives five characters but 99 gives six, and a
// negative count gets four blanks like any other below 100.
TEST(PaddedCountTextTest, BlanksByMagnitude) {
  struct {
    int32_t count;
    const char* text;
  } cases[] = {
      {0, "    0"},     {7, "    7"},      {99, "    99"},    {100, "   100"},
      {123, "   123"},  {999, "   999"},   {1000, " 1,000"},  {1234, " 1,234"},
      {9999, " 9,999"}, {10000, "10,000"}, {12345, "12,345"}, {1234567, "1,234,567"},
      {-5, "    -5"},
  };
  for (const auto& c : cases) EXPECT_EQ(PaddedCountText(c.count), c.text) << c.count;
}

// The award kind changes the second line alone: stations read ユーザー…局と交信, contacts ユーザーと…回交信. A
// carriage return separates the lines and none follows the last.
TEST(SentenceTextTest, FourLinesByAwardKind) {
  EXPECT_EQ(U8(SentenceText(AwardKind::kStation, 7)),
            "貴局は Zarnel\rユーザー    7局と交信\rしました。\rここに証明いたします。");
  EXPECT_EQ(U8(SentenceText(AwardKind::kContact, 150)),
            "貴局は Zarnel\rユーザーと   150回交信\rしました。\rここに証明いたします。");
  EXPECT_EQ(U8(WindowSignatureText()), "Zarnel作者\r並びにスタッフ一同");
}

TEST(PrintedTextsTest, CountLineInTheWindowsWordsAndTheSignatureWithNo) {
  EXPECT_EQ(U8(CountLineText(AwardKind::kStation, 150)), "ユーザー   150局と交信");
  EXPECT_EQ(U8(CountLineText(AwardKind::kContact, 150)), "ユーザーと   150回交信");
  // From 10,000 the count has no leading blanks and stands directly against the word before it.
  EXPECT_EQ(U8(CountLineText(AwardKind::kContact, 12345)), "ユーザーと12,345回交信");
  EXPECT_EQ(U8(PrintGreetingText()), "貴局は Zarnel");
  EXPECT_EQ(U8(PrintSignatureLine1Text()), "Zarnel の作者");
  EXPECT_EQ(U8(PrintSignatureLine2Text()), "並びにスタッフ一同");
  EXPECT_EQ(U8(ProductNameText()), "Zarnel ペムリック");
}

// The two texts have different limits, so the table steps across both: at 99 to 100 the notice
// disappears and the remark changes, and at 999 to 1000 the remark disappears too.
TEST(NoticeTextTest, EncouragesBelow100AndRemarksBelow1000) {
  struct {
    int32_t count;
    const char* notice;
    const char* remark;
  } cases[] = {
      {0, "もっと頑張りましょう！", "ちょっと印刷できる数字じゃありませんな。(^_^;)"},
      {50, "もっと頑張りましょう！", "ちょっと印刷できる数字じゃありませんな。(^_^;)"},
      {99, "もっと頑張りましょう！", "ちょっと印刷できる数字じゃありませんな。(^_^;)"},
      {100, "", "1,000局以上は交信したいところですな。(^_^;)"},
      {500, "", "1,000局以上は交信したいところですな。(^_^;)"},
      {999, "", "1,000局以上は交信したいところですな。(^_^;)"},
      {1000, "", ""},
      {12345, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(U8(NoticeText(c.count)), c.notice);
    EXPECT_EQ(U8(PrintRemarkText(c.count)), c.remark);
  }
}

// The name is taken back out of the finished holder line: the leading blanks are skipped and the
// call sign ends at the next blank or at the end of the line. "   JA1ABC 山田太郎 様" therefore gives
// JA1ABC. Without a call sign the title stands alone, with no blank after it.
TEST(PrintedTextsTest, JobNamedByTheHoldersCallSign) {
  struct {
    std::string holder_line;
    const char* name;
  } cases[] = {
      {HolderLineWithName(HolderLineStart("JA1ABC"), NameText(Sjis("山田太郎"))),
       "交信証明 JA1ABC"},
      {HolderLineStart("JR1XYZ/P"), "交信証明 JR1XYZ/P"},
      {HolderLineStart(""), "交信証明"},
      {"", "交信証明"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(PrintJobNameText(c.holder_line)), c.name);
}

// One-digit months and days are filled with a blank, not a zero, so the text has the same length
// on every date shown here.
TEST(DateTextTest, MonthAndDayRightAlignedInTwoPlaces) {
  EXPECT_EQ(U8(DateText(2024, 3, 5)), "2024年 3月 5日");
  EXPECT_EQ(U8(DateText(2024, 12, 25)), "2024年12月25日");
  EXPECT_EQ(U8(DateText(1999, 10, 1)), "1999年10月 1日");
}

// Conditions with the given mask and mode key, as the condition line reads
// them.
Conditions With(int32_t mask, const std::string& key) {
  Conditions c;
  c.FilterMask = mask;
  // Copies at most kModeKeyLength bytes and adds no terminating zero; a shorter key leaves the
  // remaining bytes as Conditions initialises them.
  key.copy(c.ModeKey, kModeKeyLength);
  return c;
}

TEST(ConditionTextTest, ByFilterMask) {
  // The mask alone decides what is shown: with 0 a filled key and frequency give no text at all,
  // and with 2 below the "7" is left out.
  EXPECT_EQ(ConditionText(With(0, "CW"), "7"), "");
  EXPECT_EQ(U8(ConditionText(With(1, "CW"), "7")), "（但し、7MHzにて）");
  EXPECT_EQ(U8(ConditionText(With(1, ""), " 14.074 ")), "（但し、 14.074 MHzにて）");  // as typed
  EXPECT_EQ(U8(ConditionText(With(2, "PSK3"), "7")), "（但し、PSK3にて）");
  EXPECT_EQ(U8(ConditionText(With(3, "CW"), "7")), "（但し、7MHz CWにて）");
  // A key whose fourth byte begins a double-byte character shows only the
  // whole characters.
  EXPECT_EQ(U8(ConditionText(With(2, "ABC\x83"), "")), "（但し、ABCにて）");
}

// The confirmations are joined by "/" in the fixed order 紙QSL, LoTW, eQSL. A "・" sets them off
// from a band or mode before them, and is left out when there is neither.
TEST(ConditionTextTest, NamesTheConfirmationsAskedFor) {
  struct {
    const char* freq;
    const char* mode;
    uint16_t confirmations;
    const char* text;
  } cases[] = {
      {"", "", kCardConfirmation, "（但し、紙QSL確認済みにて）"},
      {"", "", kLotwConfirmation | kEqslConfirmation, "（但し、LoTW/eQSL確認済みにて）"},
      {"7", "CW", kCardConfirmation, "（但し、7MHz CW・紙QSL確認済みにて）"},
      {"14", "", kAnyConfirmation, "（但し、14MHz・紙QSL/LoTW/eQSL確認済みにて）"},
      {"", "FT8", kEqslConfirmation | kCardConfirmation, "（但し、FT8・紙QSL/eQSL確認済みにて）"},
      {"7", "CW", 0, "（但し、7MHz CWにて）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The frequency is needed twice: DeriveConditions decides from it whether there is a band
    // condition, and ConditionText prints it as given.
    EXPECT_EQ(U8(ConditionText(DeriveConditions(c.freq, c.mode, c.confirmations), c.freq)), c.text);
  }
}

// The field counts up to its first zero byte and to 13 bytes at most, and a double-byte character
// cut by that limit is dropped whole. In 寿限無寿限無五劫 the first six characters fill 12 bytes and the
// seventh would need bytes 13 and 14, so six remain. An empty field still gives a blank and 様.
TEST(NameTextTest, TrimsBlanksAndControlsThenHonorific) {
  struct {
    std::string field;
    std::string text;
  } cases[] = {
      {Sjis("山田 太郎"), "山田 太郎 様"},
      {Sjis("  鈴木  "), "鈴木 様"},
      {"\t\x01Tanaka\r\n", "Tanaka 様"},
      {"", " 様"},
      {"    ", " 様"},
      {std::string("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLM 様"},  // 13 bytes at most
      {std::string("AB\0CD", 5), "AB 様"},                    // up to the first zero
      {Sjis("高橋　"), "高橋　 様"},                          // a full-width blank stays
      {Sjis("寿限無寿限無五劫"), "寿限無寿限無 様"},          // 13 bytes would split 五
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(U8(NameText(c.field)), c.text);
  }
}

// With no name two blanks meet: HolderLineWithName puts one after the call sign, and NameText("")
// begins with its own before 様.
TEST(HolderLineTest, ThreeBlanksCallBlankName) {
  std::string start = HolderLineStart("JA1ABC");
  EXPECT_EQ(start, "   JA1ABC");
  EXPECT_EQ(U8(HolderLineWithName(start, NameText(Sjis("山田")))), "   JA1ABC 山田 様");
  // No listed user: the line ends in the call sign, two blanks and 様.
  EXPECT_EQ(U8(HolderLineWithName(start, NameText(""))), "   JA1ABC  様");
}

// The search starts at 42 points and goes down until the width is below the limit, then takes one
// point less, but never under 1. With a limit of 300, 30 points give exactly 300 and do not fit,
// 29 give 290 and do, so the result is 28.
TEST(FitHolderPointsTest, OnePointBelowTheFirstSizeThatFits) {
  // A line whose width grows 10 per point.
  auto width = [](int32_t points) { return points * 10; };
  EXPECT_EQ(FitHolderPoints(width, 1000), 41);  // fits at 42
  EXPECT_EQ(FitHolderPoints(width, 420), 40);   // 420 is not below 420; fits at 41
  EXPECT_EQ(FitHolderPoints(width, 300), 28);   // fits at 29
  EXPECT_EQ(FitHolderPoints(width, 21), 1);     // fits at 2
  EXPECT_EQ(FitHolderPoints(width, 11), 1);     // fits only at 1
  EXPECT_EQ(FitHolderPoints(width, 0), 1);      // never fits: stops at 1 point
  // Counting the calls shows that the search measures each size once and does not measure 1 point,
  // where nothing is left to decide.
  int calls = 0;
  FitHolderPoints(
      [&](int32_t) {
        ++calls;
        return 100;
      },
      0);
  EXPECT_EQ(calls, 41);  // 42 down to 2; 1 is where it stops anyway
}

}  // namespace
