// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// FreqPCheck, StrToLong and the version.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zarnel50.h"

namespace {

TEST(Version, IsTheLibrarysAndAboveTheLowestAccepted) {
  // Compares what the linked library reports with the constant of the header this test was
  // compiled against.
  EXPECT_EQ(GetZndllVersion(), ZN_LIBRARY_VERSION);
  EXPECT_GE(GetZndllVersion(), 0x52402);
}

TEST(FreqPCheck, NamesTheBandOfEveryUsualFrequency) {
  // The position of a name is its expected code, 0 for 1.9 up to 15 for 10000, so the order
  // matters.
  const char* names[16] = {"1.9", "3.5", "7",   "10",  "14",   "18",   "21",   "24",
                           "28",  "50",  "144", "430", "1200", "2400", "5600", "10000"};
  for (int32_t code = 0; code < 16; ++code) EXPECT_EQ(FreqPCheck(names[code]), code) << names[code];
  // A code stands for a whole band, not one frequency: 3.8 shares code 1 with 3.5.
  EXPECT_EQ(FreqPCheck("3.8"), 1);
}

// The bands beyond the sixteen get codes of their own below 0, so a band
// condition holds for them too; each code names one band.
TEST(FreqPCheck, OtherBandsHaveCodesBelowZero) {
  const char* texts[] = {"0.1375", "0.475", "5.35",  "70.2",   "223",    "915",   "3400",
                         "24048",  "47088", "77500", "122500", "134000", "241000"};
  std::vector<int32_t> codes;
  for (const char* t : texts) {
    int32_t code = FreqPCheck(t);
    EXPECT_LT(code, 0) << t;
    codes.push_back(code);
  }
  std::vector<int32_t> sorted = codes;
  std::sort(sorted.begin(), sorted.end());
  // std::unique only drops neighbours that are equal, hence the sort; it returns the end when no
  // code occurs twice.
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());  // all distinct
  EXPECT_EQ(FreqPCheck("0.1378"), FreqPCheck("0.1357"));
  EXPECT_EQ(FreqPCheck("0.134"), 16);  // between the bands: none
  EXPECT_EQ(FreqPCheck("0.48"), 16);
  EXPECT_EQ(FreqPCheck("24250.001"), 16);
}

TEST(FreqPCheck, BandEdgesAreInclusiveAndExact) {
  struct Case {
    const char* text;
    int32_t code;
  };
  // Most edges come with a value just beyond them that must give 16, the code for no band.
  // 2.0000000001 and 6.99999999 would round to 2 and 7 in a float and be taken for band edges.
  // Trailing zeros and a bare final point change nothing.
  const Case cases[] = {
      {"1.8", 0},     {"1.7999", 16},  {"2.0", 0},         {"2.0000000001", 16}, {"7.3", 2},
      {"7.3001", 16}, {"7.30000", 2},  {"6.99999999", 16}, {"10.15", 3},         {"10.1501", 16},
      {"18.168", 5},  {"18.1681", 16}, {"24.99", 7},       {"24.991", 16},       {"29.7", 8},
      {"54", 9},      {"148.0", 10},   {"148.001", 16},    {"420", 11},          {"450.0", 11},
      {"1300", 12},   {"2450", 13},    {"5925", 14},       {"10500", 15},        {"10500.0001", 16},
      {"10500.", 15}, {"0", 16},       {"4.5", 16},
  };
  for (const Case& c : cases) EXPECT_EQ(FreqPCheck(c.text), c.code) << c.text;
}

TEST(FreqPCheck, BlanksAroundAreTakenAndAnythingElseIsNoBand) {
  struct Case {
    const char* text;
    int32_t code;
  };
  // Spaces and tabs are dropped at both ends, but a newline or a blank inside makes the text no
  // number. Leading zeros do not count against its length: 22 of them before 7.1 still give code
  // 2.
  const Case cases[] = {
      {" 14.074 ", 4},
      {"\t7.025", 2},
      {"21.2  ", 6},
      {"", 16},
      {"   ", 16},
      {"abc", 16},
      {"14.074MHz", 16},
      {"14 .074", 16},
      {"-7", 16},
      {"+7", 16},
      {".", 16},
      {"7..0", 16},
      {"1,9", 16},
      {"99999999999999999999999999", 16},
      {"00000000000000000000007.1", 2},
      {".5", 16},
      {"1.9\n", 16},
  };
  for (const Case& c : cases) EXPECT_EQ(FreqPCheck(c.text), c.code) << '"' << c.text << '"';
  EXPECT_EQ(FreqPCheck(nullptr), 16);
}

TEST(StrToLong, ReadsASignedDecimalAtTheStartAndSaturates) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Reading stops at the first character that is no digit, so 12ab gives 12, and a leading blank
  // or plus gives 0, unlike the blanks FreqPCheck takes. One beyond either limit already
  // saturates: 2147483648 gives INT32_MAX, while -2147483648 is still exact.
  const Case cases[] = {
      {"0", 0},
      {"123", 123},
      {"-45", -45},
      {"12ab", 12},
      {"007", 7},
      {"", 0},
      {"-", 0},
      {"abc", 0},
      {" 5", 0},
      {"+5", 0},
      {"--5", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"99999999999999999999999", INT32_MAX},
      {"-99999999999999999999999", INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToLong(c.text), c.value) << '"' << c.text << '"';
  // A null text counts as one without digits.
  EXPECT_EQ(StrToLong(nullptr), 0);
}

}  // namespace
