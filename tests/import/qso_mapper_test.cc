// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/qso_mapper.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "zarnel50.h"

namespace importer {
namespace {

// Puts hand-made ADIF records through QsoMapper and compares the texts, the flags and the issue
// bits that come out. Record builds the input by assigning values in order, so a later value for a
// field replaces an earlier one, which the case table relies on to override its defaults. Own
// copies the mapped record into a Written, which can be compared, printed and looked up by field
// name. The remaining tests call the band, date and time helpers directly.
AdifRecord Record(std::vector<std::pair<AdifField, std::string_view>> values) {
  AdifRecord r;
  for (auto& [f, v] : values) r.values[f] = v;
  return r;
}

// The written record as owned strings, for comparing.
struct Written {
  std::string call, date, time, code, grid_loc, qsl, his, my, freq, mode, name, qth, remarks1,
      remarks2;
  // Zero unless given, so an expected record that lists just the fourteen texts also expects no
  // flags.
  uint16_t flags = 0;
  bool operator==(const Written&) const = default;
};

// The braces fill Written by position. Two texts swapped here would still compile and would be
// compared under each other's names, so this order must follow the members.
Written Own(const zarnel50::LogRecord& r) {
  return {std::string(r.call),     std::string(r.date),     std::string(r.time),
          std::string(r.code),     std::string(r.grid_loc), std::string(r.qsl),
          std::string(r.his),      std::string(r.my),       std::string(r.freq),
          std::string(r.mode),     std::string(r.name),     std::string(r.qth),
          std::string(r.remarks1), std::string(r.remarks2), r.flags};
}

// googletest finds this through the namespace of Written, so it has to stay beside that type.
// Without it a failed comparison would print the object's raw bytes instead of its fields.
void PrintTo(const Written& w, std::ostream* os) {
  *os << "{" << w.call << "|" << w.date << "|" << w.time << "|" << w.code << "|" << w.grid_loc
      << "|" << w.qsl << "|" << w.his << "|" << w.my << "|" << w.freq << "|" << w.mode << "|"
      << w.name << "|" << w.qth << "|" << w.remarks1 << "|" << w.remarks2 << "|" << w.flags << "}";
}

TEST(QsoMapperTest, MapsEveryField) {
  // The values need work on the way: the call is trimmed and raised to JA1ABC, the date loses its
  // century and the time its seconds (093015 gives 09:30). The band disagrees with the frequency
  // on purpose of the check: 14.0255 is kept and 40m has no effect.
  AdifRecord in = Record({{kCall, " ja1abc "},
                          {kQsoDate, "20240315"},
                          {kTimeOn, "093015"},
                          {kRstSent, "599"},
                          {kRstRcvd, "579"},
                          {kFreq, "14.0255"},
                          {kBand, "40m"},
                          {kMode, "ssb"},
                          {kSubmode, "usb"},
                          {kCnty, "100105"},
                          {kGridsquare, "PM95ur"},
                          {kQslSent, "y"},
                          {kQslRcvd, "N"},
                          {kName, "Taro"},
                          {kQth, "Tokyo"},
                          {kComment, "FB"},
                          {kNotes, "again"}});
  QsoMapper mapper(Encoding::kUtf8);
  zarnel50::LogRecord out;
  EXPECT_EQ(mapper.Map(in, &out), 0u);
  // By position, the report sent (599) comes before the one received (579), and the QSL text is
  // sent/received, so "y" and "N" give Y/N. The flags stay 0, as a received "N" is no card.
  Written want{"JA1ABC", "24/03/15", "09:30", "100105", "PM95ur", "Y/N", "599",
               "579",    "14.0255",  "SSB",   "Taro",   "Tokyo",  "FB",  "again"};
  EXPECT_EQ(Own(out), want);
}

struct Case {
  // Used as the name of the test, so it must be unique and made of letters and digits, or
  // googletest rejects the suite.
  const char* name;
  // Added after the default call and frequency, so a field named here wins over the default, even
  // with an empty value.
  std::vector<std::pair<AdifField, std::string_view>> values;
  Encoding encoding;
  // The exact set of issue bits: one missing and one too many both fail the case.
  uint32_t issues;
  // Only the fields named here are compared.
  std::vector<std::pair<std::string, std::string>> want;
  // With -1 the flags are not compared. 0 is a real expectation, that no flag is set, as in
  // FlagsNone.
  int flags = -1;
};

// A name that is not listed gives "?", so a misspelt field in a case fails instead of passing
// unnoticed. The two reports, his and my, have no name here, and grid_loc goes by "grid".
std::string Get(const Written& w, const std::string& f) {
  if (f == "date") return w.date;
  if (f == "time") return w.time;
  if (f == "freq") return w.freq;
  if (f == "mode") return w.mode;
  if (f == "qsl") return w.qsl;
  if (f == "name") return w.name;
  if (f == "qth") return w.qth;
  if (f == "remarks1") return w.remarks1;
  if (f == "remarks2") return w.remarks2;
  if (f == "call") return w.call;
  if (f == "code") return w.code;
  if (f == "grid") return w.grid_loc;
  return "?";
}

class QsoMapperCaseTest : public testing::TestWithParam<Case> {};

TEST_P(QsoMapperCaseTest, Maps) {
  const Case& c = GetParam();
  // A call sign and a frequency unless the case says otherwise.
  std::vector<std::pair<AdifField, std::string_view>> values = {{kCall, "JA1ABC"}, {kFreq, "7"}};
  // The order matters. BandWhenNoFreq adds an empty kFreq after the default "7", Record keeps the
  // empty one, and the band 20M then supplies 14. Put before the defaults, it would be overwritten
  // and the band never consulted.
  values.insert(values.end(), c.values.begin(), c.values.end());
  QsoMapper mapper(c.encoding);
  zarnel50::LogRecord out;
  // The temporary record is gone after this statement, but its views point at string literals, and
  // the mapper lives until the texts have been copied by Own.
  EXPECT_EQ(mapper.Map(Record(values), &out), c.issues);
  // Without a call there is no record to look at, so nothing in out is compared.
  if (c.issues & kIssueNoCall) return;
  Written w = Own(out);
  for (auto& [field, value] : c.want) EXPECT_EQ(Get(w, field), value) << field;
  if (c.flags >= 0) {
    EXPECT_EQ(w.flags, c.flags);
  }
}

// Expected texts are CP932 bytes, two for each kanji: 山田 is 8E 52 93 63. In BrokenCp932 the text
// stops after the lead byte 93, and that lone byte becomes one "?". A line break of two characters
// becomes a single blank, as does the tab, and both are reported by the one kIssueControls bit.
// When adding cases, note that a hex escape takes in every hex digit after it, so a literal must
// be split before a following digit or a letter from A to F.
INSTANTIATE_TEST_SUITE_P(
    Cases, QsoMapperCaseTest,
    testing::Values(
        Case{"NoCall", {{kCall, ""}, {kName, "Ken"}}, Encoding::kUtf8, kIssueNoCall, {}},
        Case{"BlankCall", {{kCall, "  \t"}}, Encoding::kUtf8, kIssueNoCall, {}},
        Case{"TimeHhmm", {{kTimeOn, "2359"}}, Encoding::kUtf8, 0, {{"time", "23:59"}}},
        Case{"OddDateStoredAsWritten",
             {{kQsoDate, "2024-03-15"}},
             Encoding::kUtf8,
             kIssueDate,
             {{"date", "2024-03-15"}}},
        Case{"OddTimeStoredAsWritten",
             {{kTimeOn, "9:30"}},
             Encoding::kUtf8,
             kIssueTime,
             {{"time", "9:30"}}},
        Case{"ModeWithoutSubmode", {{kMode, "ft8"}}, Encoding::kUtf8, 0, {{"mode", "FT8"}}},
        // The sidebands of SSB fold into it; every other submode is the mode.
        Case{"SsbUsb", {{kMode, "SSB"}, {kSubmode, "USB"}}, Encoding::kUtf8, 0, {{"mode", "SSB"}}},
        Case{"SsbLsbAnyCase",
             {{kMode, " ssb"}, {kSubmode, "Lsb "}},
             Encoding::kUtf8,
             0,
             {{"mode", "SSB"}}},
        Case{"Psk31",
             {{kMode, "PSK"}, {kSubmode, "PSK31"}},
             Encoding::kUtf8,
             0,
             {{"mode", "PSK31"}}},
        Case{"Ft4", {{kMode, "MFSK"}, {kSubmode, "FT4"}}, Encoding::kUtf8, 0, {{"mode", "FT4"}}},
        Case{"Js8", {{kMode, "MFSK"}, {kSubmode, "JS8"}}, Encoding::kUtf8, 0, {{"mode", "JS8"}}},
        // Older loggers write the sideband as the mode, without a submode.
        Case{"UsbWithoutSubmode", {{kMode, "USB"}}, Encoding::kUtf8, 0, {{"mode", "SSB"}}},
        Case{"LsbWithoutSubmodeAnyCase", {{kMode, " lsb"}}, Encoding::kUtf8, 0, {{"mode", "SSB"}}},
        // A county that fits the code field is the code; a longer one (a US
        // county, as LoTW writes it) is a place, after the QTH.
        Case{"JapaneseCountyIsTheCode",
             {{kCnty, "100105"}},
             Encoding::kUtf8,
             0,
             {{"code", "100105"}}},
        Case{"LongCountyIsTheQth",
             {{kCnty, "MO,MACON"}},
             Encoding::kUtf8,
             0,
             {{"code", ""}, {"qth", "MO,MACON"}}},
        Case{"LongCountyFollowsTheQth",
             {{kCnty, "MO,MACON"}, {kQth, "Macon"}},
             Encoding::kUtf8,
             0,
             {{"code", ""}, {"qth", "Macon (MO,MACON)"}}},
        // A locator finer than the subsquare keeps its subsquare.
        Case{"EightCharacterLocator",
             {{kGridsquare, "PM95vq12"}},
             Encoding::kUtf8,
             0,
             {{"grid", "PM95vq"}}},
        Case{"UsbUnderOtherMode",
             {{kMode, "AM"}, {kSubmode, "USB"}},
             Encoding::kUtf8,
             0,
             {{"mode", "USB"}}},
        Case{"BlankSubmodeLeavesMode",
             {{kMode, "CW"}, {kSubmode, " "}},
             Encoding::kUtf8,
             0,
             {{"mode", "CW"}}},
        Case{"BandWhenNoFreq", {{kFreq, ""}, {kBand, "20M"}}, Encoding::kUtf8, 0, {{"freq", "14"}}},
        Case{"FreqWinsOverBand",
             {{kFreq, " 7.026 "}, {kBand, "20m"}},
             Encoding::kUtf8,
             0,
             {{"freq", "7.026"}}},
        Case{"UnknownBand",
             {{kFreq, ""}, {kBand, "8m"}},
             Encoding::kUtf8,
             kIssueNoFreq,
             {{"freq", ""}}},
        Case{"NoFreqNoBand", {{kFreq, ""}}, Encoding::kUtf8, kIssueNoFreq, {{"freq", ""}}},
        Case{"QslOnlyReceived", {{kQslRcvd, "y"}}, Encoding::kUtf8, 0, {{"qsl", "-/Y"}}},
        Case{"QslNone", {}, Encoding::kUtf8, 0, {{"qsl", ""}}},
        Case{"QslOddValue",
             {{kQslSent, "1"}, {kQslRcvd, "R"}},
             Encoding::kUtf8,
             0,
             {{"qsl", "?/R"}}},
        Case{"FlagsNone", {{kQslRcvd, "N"}, {kLotwQslRcvd, "N"}}, Encoding::kUtf8, 0, {}, 0},
        Case{"FlagCard", {{kQslRcvd, "Y"}}, Encoding::kUtf8, 0, {}, kFlagCard},
        Case{"FlagDirect", {{kQslRcvdVia, "d"}}, Encoding::kUtf8, 0, {}, kFlagDirect},
        Case{"FlagsAll",
             {{kQslSentVia, "D"}, {kQslRcvd, "V"}, {kLotwQslRcvd, "Y"}, {kEqslQslRcvd, "y"}},
             Encoding::kUtf8,
             0,
             {},
             kFlagDirect | kFlagCard | kFlagLotw | kFlagEqsl},
        Case{"Utf8ToCp932",
             {{kName, "山田"}, {kQth, "東京都"}},
             Encoding::kUtf8,
             0,
             {{"name", "\x8E\x52\x93\x63"}, {"qth", "\x93\x8C\x8B\x9E\x93\x73"}}},
        Case{"CharacterCp932Lacks",
             {{kName, "Ken\xF0\x9F\x98\x80"}},
             Encoding::kUtf8,
             kIssueUnmappable,
             {{"name", "Ken?"}}},
        Case{"Cp932PassesThrough",
             {{kName, "\x8E\x52\x93\x63"}},
             Encoding::kCp932,
             0,
             {{"name", "\x8E\x52\x93\x63"}}},
        Case{"BrokenCp932",
             {{kName, "\x8E\x52\x93"}},
             Encoding::kCp932,
             kIssueUnmappable,
             {{"name", "\x8E\x52?"}}},
        // A well-formed code no character is assigned to is one '?' (it would
        // read back as U+FFFD); a user-defined character is kept.
        Case{"UnassignedCp932Code",
             {{kName, "\x8E\x52\xFC\xCE\x93\x63"}},
             Encoding::kCp932,
             kIssueUnmappable,
             {{"name", "\x8E\x52?\x93\x63"}}},
        Case{"UserDefinedCp932Kept",
             {{kName, "\xF0\x40"}},
             Encoding::kCp932,
             0,
             {{"name", "\xF0\x40"}}},
        Case{"LineBreaksBecomeBlanks",
             {{kComment, "first\r\nsecond\tthird"}},
             Encoding::kUtf8,
             kIssueControls,
             {{"remarks1", "first second third"}}},
        Case{"IntlWhenPlainAbsent",
             {{kNameIntl, "山田"}, {kNotes, "x"}, {kNotesIntl, "y"}},
             Encoding::kUtf8,
             0,
             {{"name", "\x8E\x52\x93\x63"}, {"remarks2", "x"}}},
        // The second byte of a double-byte character is not a letter to raise.
        Case{"UpperCaseSparesTrailBytes",
             {{kMode, "\x83\x61x"}},
             Encoding::kCp932,
             0,
             {{"mode", "\x83\x61X"}}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Map returns one set of bits for the whole record, while text_fields names the fields behind the
// text issues. The emoji in the QTH and the line break in the notes set two different issues but
// share one mask of fields, one bit for each AdifField. The missing frequency is an issue without
// a bit in that mask, since no text was altered for it.
TEST(QsoMapperTest, NamesTheFieldsWithTextIssues) {
  QsoMapper mapper(Encoding::kUtf8);
  zarnel50::LogRecord out;
  uint32_t issues =
      mapper.Map(Record({{kCall, "JA1ABC"}, {kQth, "\xF0\x9F\x98\x80"}, {kNotes, "a\nb"}}), &out);
  EXPECT_EQ(issues, static_cast<uint32_t>(kIssueUnmappable | kIssueControls | kIssueNoFreq));
  EXPECT_EQ(mapper.text_fields(), (1u << kQth) | (1u << kNotes));
}

// Each band's usual frequency names that band for the library's band check.
TEST(BandFrequencyTest, NamesTheBandForFreqPCheck) {
  // The position in this list is the expected result: 40m is at index 2, so its frequency must
  // make FreqPCheck return 2. Reordering the names breaks the test.
  const char* bands[] = {"160m", "80m", "40m", "30m",  "20m",  "17m",  "15m", "12m",
                         "10m",  "6m",  "2m",  "70cm", "23cm", "13cm", "6cm", "3cm"};
  for (int code = 0; code < 16; ++code) {
    // Copied into a string of its own so that c_str() gives FreqPCheck a terminated text.
    std::string mhz(BandFrequency(bands[code]));
    EXPECT_EQ(FreqPCheck(mhz.c_str()), code) << bands[code] << " -> " << mhz;
  }
  // Case and surrounding blanks do not matter. 60m has a frequency though it is not in the list
  // above, and an unknown band gives an empty text, which the mapper reports as kIssueNoFreq.
  EXPECT_EQ(BandFrequency("70CM"), "430");
  EXPECT_EQ(BandFrequency(" 160M "), "1.9");
  EXPECT_EQ(BandFrequency("60m"), "5.3");
  EXPECT_EQ(BandFrequency("8m"), "");
}

TEST(FormatTest, DatesAndTimes) {
  // Exactly the 8 and 5 characters of "99/12/31" and "00:00", with no room for a terminator, so
  // the strings below are built with an explicit length.
  char d[8], t[5];
  ASSERT_TRUE(FormatAdifDate("19991231", d));
  EXPECT_EQ(std::string(d, 8), "99/12/31");
  // Seven digits are too few, and the next text has a hyphen and nine characters.
  EXPECT_FALSE(FormatAdifDate("1999123", d));
  EXPECT_FALSE(FormatAdifDate("1999-1231", d));
  ASSERT_TRUE(FormatAdifTime("0000", t));
  EXPECT_EQ(std::string(t, 5), "00:00");
  // A time has four digits, or six with seconds as in MapsEveryField. Five are refused, and so is
  // a text of the right length with a letter in it.
  EXPECT_FALSE(FormatAdifTime("12345", t));
  EXPECT_FALSE(FormatAdifTime("12a4", t));
}

}  // namespace
}  // namespace importer
