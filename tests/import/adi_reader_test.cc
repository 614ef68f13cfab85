// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/adi_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace importer {
namespace {

using Fields = std::map<std::string, std::string>;

struct Outcome {
  std::vector<Fields> records;
  int result = 0;  // of the last Next(): 0 end, -1 error
  ParseError error;
  AdiReader::Stats stats;
};

Outcome ReadAll(std::string_view text, bool utf8) {
  Outcome o;
  AdiReader reader(text, utf8);
  AdifRecord record;
  while ((o.result = reader.Next(&record)) > 0) {
    Fields f;
    for (int i = 0; i < kAdifFieldCount; ++i) {
      if (!record.values[i].empty()) f[AdifFieldName(static_cast<AdifField>(i))] = record.values[i];
    }
    o.records.push_back(f);
  }
  o.error = reader.error();
  o.stats = reader.stats();
  return o;
}

struct FormCase {
  const char* name;
  std::string text;
  std::vector<Fields> records;
};

class AdiFormTest : public testing::TestWithParam<FormCase> {};

TEST_P(AdiFormTest, ReadsRecords) {
  const FormCase& c = GetParam();
  Outcome o = ReadAll(c.text, true);
  ASSERT_EQ(o.result, 0) << o.error.what << " at " << o.error.offset;
  EXPECT_EQ(o.records, c.records);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AdiFormTest,
    testing::Values(
        FormCase{"Header",
                 "Exported by a logger\n<ADIF_VER:5>3.1.0 <PROGRAMID:4>TEST\n<EOH>\n"
                 "<CALL:6>JA1ABC <QSO_DATE:8>20240101 <EOR>\n",
                 {{{"CALL", "JA1ABC"}, {"QSO_DATE", "20240101"}}}},
        FormCase{"HeaderOfTagsOnly",
                 "<ADIF_VER:5>3.1.0<CALL:2>XX<EOH><CALL:6>JA1ABC<EOR>",
                 {{{"CALL", "JA1ABC"}}}},
        FormCase{"NoHeader",
                 "<CALL:6>JA1ABC<EOR><CALL:6>JH2XYZ<EOR>",
                 {{{"CALL", "JA1ABC"}}, {{"CALL", "JH2XYZ"}}}},
        FormCase{"BlanksBeforeFirstField", "\n  \r\n<call:6>JA1ABC<eor>", {{{"CALL", "JA1ABC"}}}},
        FormCase{"TagsInAnyCase",
                 "<Call:6>JA1ABC<qso_date:8>20240101<Rst_Sent:3>599<eOr>",
                 {{{"CALL", "JA1ABC"}, {"QSO_DATE", "20240101"}, {"RST_SENT", "599"}}}},
        FormCase{"TypeIndicators",
                 "<FREQ:6:N>14.074<QSO_DATE:8:d>20240101<CALL:6:S>JA1ABC<EOR>",
                 {{{"CALL", "JA1ABC"}, {"QSO_DATE", "20240101"}, {"FREQ", "14.074"}}}},
        // A user-defined field's definition and an application field whose
        // value holds tag-like text are read past by their lengths.
        FormCase{"UserdefAndApp",
                 "<USERDEF1:19:E>SWEATER,{S,M,<EOR>}<EOH>"
                 "<APP_LOGGER_X:10>a<EOR><b>c<SWEATER:1>M<CALL:6>JA1ABC<EOR>",
                 {{{"CALL", "JA1ABC"}}}},
        FormCase{"CrLfAndOddSpacing",
                 "<EOH>\r\n<CALL : 6 >JA1ABC\r\n\r\n   <NAME:3>Ken  \t\r\n< EOR >\r\n",
                 {{{"CALL", "JA1ABC"}, {"NAME", "Ken"}}}},
        FormCase{"StrayAngleInHeader",
                 "Log of JA1ABC <2024> a < b\n<EOH><CALL:6>JH2XYZ<EOR>",
                 {{{"CALL", "JH2XYZ"}}}},
        // Without <EOH> the leading text is only a comment.
        FormCase{"LeadingTextWithoutEoh", "my log\n<CALL:6>JA1ABC<EOR>", {{{"CALL", "JA1ABC"}}}},
        FormCase{"EmptyValueAndEmptyRecord",
                 "<NAME:0><CALL:6>JA1ABC<EOR><EOR>\n<EOR>",
                 {{{"CALL", "JA1ABC"}}}},
        FormCase{"ByteOrderMark", "\xEF\xBB\xBF<CALL:6>JA1ABC<EOR>", {{{"CALL", "JA1ABC"}}}},
        FormCase{"BareUnknownTagIgnored", "<CALL:6>JA1ABC<FOO><EOR>", {{{"CALL", "JA1ABC"}}}},
        // The length rules: text after the counted bytes is not the value's.
        FormCase{"ShortLengthCutsAsciiValue", "<CALL:4>JA1ABC<EOR>", {{{"CALL", "JA1A"}}}},
        FormCase{"FieldWithoutCallStillARecord", "<NAME:3>Ken<EOR>", {{{"NAME", "Ken"}}}}),
    [](const testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// Lengths in bytes and in characters in UTF-8 files, and CP932 files.
struct LengthCase {
  const char* name;
  std::string text;
  bool utf8;
  std::string name_value;
  int64_t in_characters;
  int64_t cut;
};

class AdiLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(AdiLengthTest, GivesWholeValues) {
  const LengthCase& c = GetParam();
  Outcome o = ReadAll(c.text, c.utf8);
  ASSERT_EQ(o.result, 0) << o.error.what;
  ASSERT_EQ(o.records.size(), 1u);
  EXPECT_EQ(o.records[0]["NAME"], c.name_value);
  EXPECT_EQ(o.records[0]["CALL"], "JA1ABC");
  EXPECT_EQ(o.stats.lengths_in_characters, c.in_characters);
  EXPECT_EQ(o.stats.values_cut_at_character, c.cut);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, AdiLengthTest,
    testing::Values(LengthCase{"Bytes", "<NAME:6>山田<CALL:6>JA1ABC<EOR>", true, "山田", 0, 0},
                    LengthCase{"BytesFollowedByBlank", "<NAME:6>山田 \n<CALL:6>JA1ABC<EOR>", true,
                               "山田", 0, 0},
                    LengthCase{"Characters", "<NAME:2>山田<CALL:6>JA1ABC<EOR>", true, "山田", 1, 0},
                    // Byte count 5 ends inside 田; five characters end at '<'.
                    LengthCase{"CharactersWithBlankInside", "<NAME:5>山田 太郎<CALL:6>JA1ABC<EOR>",
                               true, "山田 太郎", 1, 0},
                    // Byte count 3 ends after 山, on a boundary, but 田 follows.
                    LengthCase{"CharactersWhereBytesEndOnBoundary",
                               "<NAME:3>山田太\r\n<CALL:6>JA1ABC<EOR>", true, "山田太", 1, 0},
                    LengthCase{"CharactersMixedWithAscii", "<NAME:6>Ken 山田<CALL:6>JA1ABC<EOR>",
                               true, "Ken 山田", 1, 0},
                    LengthCase{"CharactersAtEndOfFile", "<CALL:6>JA1ABC<NAME:2>山田<EOR>", true,
                               "山田", 1, 0},
                    // Neither reading ends cleanly: the byte count, without half of 田.
                    LengthCase{"NeitherCleanKeepsWholeCharacters",
                               "<NAME:4>山田太郎 x<CALL:6>JA1ABC<EOR>", true, "山", 0, 1},
                    // CP932 files count bytes only (山田 is 8E 52 93 63).
                    LengthCase{"Cp932", "<NAME:4>\x8E\x52\x93\x63<CALL:6>JA1ABC<EOR>", false,
                               "\x8E\x52\x93\x63", 0, 0}),
    [](const testing::TestParamInfo<LengthCase>& info) { return info.param.name; });

// Damaged input: the error names the byte offset and line of the bad tag or
// of the unfinished record; records before it are delivered.
struct ErrorCase {
  const char* name;
  std::string text;
  size_t records_before;
  int64_t offset;
  int64_t line;
  const char* what;
};

class AdiErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(AdiErrorTest, StopsWithPlace) {
  const ErrorCase& c = GetParam();
  Outcome o = ReadAll(c.text, true);
  EXPECT_EQ(o.result, -1);
  EXPECT_EQ(o.records.size(), c.records_before);
  EXPECT_EQ(o.error.offset, c.offset);
  EXPECT_EQ(o.error.line, c.line);
  EXPECT_NE(o.error.what.find(c.what), std::string::npos) << o.error.what;
}

constexpr char kGood[] = "<CALL:6>JA1ABC<EOR>\n";  // 20 bytes, one line

INSTANTIATE_TEST_SUITE_P(
    Damaged, AdiErrorTest,
    testing::Values(
        ErrorCase{"ValuePastEnd", std::string(kGood) + "<CALL:20>JA1", 1, 20, 2,
                  "runs past the end"},
        ErrorCase{"HugeLength", std::string(kGood) + "<CALL:99999999999999999999>x", 1, 20, 2,
                  "runs past the end"},
        ErrorCase{"NoEorAtEnd", std::string(kGood) + "\n<CALL:6>JH2XYZ <NAME:3>Ken", 1, 21, 3,
                  "no <EOR>"},
        ErrorCase{"LengthNotNumber", std::string(kGood) + "<CALL:x>", 1, 20, 2, "not a number"},
        ErrorCase{"NoLength", std::string(kGood) + "<CALL:>JA1ABC<EOR>", 1, 20, 2, "no length"},
        ErrorCase{"EndsInsideTag", std::string(kGood) + "<CALL:6", 1, 20, 2, "inside a tag"},
        ErrorCase{"TagNotClosed", std::string(kGood) + "<CALL<EOR>", 1, 20, 2, "not closed"},
        ErrorCase{"NoFieldName", "<:6>JA1ABC<EOR>", 0, 0, 1, "no field name"},
        ErrorCase{"TooManyColons", "<CALL:6:S:X>JA1ABC<EOR>", 0, 0, 1, "more than two"},
        ErrorCase{"HeaderValuePastEnd", "Log\n<PROGRAMID:50>abc", 0, 4, 2, "runs past the end"},
        ErrorCase{"HeaderNeverEnds", "Log\n<ADIF_VER:5>3.1.0\n", 0, 4, 2, "before <EOH>"},
        // Without <EOH> the text in front was a comment: what followed the
        // first field was the first record's.
        ErrorCase{"FirstRecordAfterAComment", "Log\n<CALL:5>JA1AA<TIME_ON:x>0930<EOR>\n", 0, 17, 2,
                  "not a number"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// Tags read near the end of the file (fewer than sixteen bytes left) and far
// from it give the same records and the same errors: names of every length,
// each byte that can end a name, and tags cut short.
TEST(AdiReaderTest, TagsReadTheSameNearTheEndOfTheFile) {
  const std::string names[] = {"C",
                               "CALL",
                               "call",
                               "QSO_DATE",
                               "GRIDSQUARE",
                               "EQSL_QSL_RCVD",
                               "APP_LOGGER_LONGNAME_X",
                               "STATION_CALLSIGN",
                               "Qso_Date",
                               "qsl_rcvd_via",
                               "eor",
                               "EoH",
                               "C\xC3\xA9LL",
                               "CA\x01LL"};
  const std::string tails[] = {":4>JA1A<EOR>",  ">",  " :4>JA1B<EOR>",  "\t:2>AB<EOR>",
                               "\r\n:1>X<EOR>", ":4", "<CALL:1>Z<EOR>", ":x>"};
  for (const std::string& name : names) {
    for (const std::string& tail : tails) {
      std::string text = "<CALL:3>JA1<EOR><" + name + tail;
      std::string padded = text + std::string(40, ' ');
      Outcome a = ReadAll(text, true), b = ReadAll(padded, true);
      EXPECT_EQ(a.result, b.result) << text;
      EXPECT_EQ(a.records, b.records) << text;
      EXPECT_EQ(a.error.what, b.error.what) << text;
      EXPECT_EQ(a.error.offset, b.error.offset) << text;
    }
  }
}

// Every field's name in upper, lower and mixed case gives its field, near
// the end of the file and far from it.
TEST(AdiReaderTest, FieldNamesInAnyCaseNearTheEndAndFarFromIt) {
  for (int i = 0; i < kAdifFieldCount; ++i) {
    std::string upper = AdifFieldName(static_cast<AdifField>(i)), lower, mixed;
    for (size_t k = 0; k < upper.size(); ++k) {
      char c = upper[k];
      char l = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      lower += l;
      mixed += k % 2 ? c : l;
    }
    for (const std::string& name : {upper, lower, mixed}) {
      std::string text = "<CALL:3>JA1<" + name + ":2>ab<EOR>";
      for (const std::string& t : {text, text + std::string(40, ' ')}) {
        Outcome o = ReadAll(t, true);
        ASSERT_EQ(o.records.size(), 1u) << t;
        EXPECT_EQ(o.records[0][upper], "ab") << t;
      }
    }
  }
}

// The reader marks the values that are all printable ASCII; a field given
// twice keeps the mark of its last value.  Values of every length up to
// and past sixteen bytes, near the end of the file and far from it.
TEST(AdiReaderTest, MarksPrintableValues) {
  struct Case {
    std::string value;
    bool plain;
  };
  const Case cases[] = {
      {"", true},
      {"JA1ABC", true},
      {"Tokyo ~ Osaka!", true},
      {"a\tb", false},
      {"line\r\nbreak", false},
      {"del\x7F", false},
      {"\xE6\x9D\xB1", false},
      {"\x93\x8C", false},
      {std::string(15, 'x') + "\x01", false},
      {std::string(16, 'x'), true},
      {std::string(31, 'y') + "\x80", false},
      {std::string(40, 'z'), true},
  };
  for (const Case& c : cases) {
    for (bool utf8 : {true, false}) {
      for (const char* tail : {"", "                                        "}) {
        std::string text =
            "<NAME:" + std::to_string(c.value.size()) + ">" + c.value + "<EOR>" + tail;
        AdiReader reader(text, utf8);
        AdifRecord r;
        ASSERT_EQ(reader.Next(&r), 1) << text;
        if (r[kName] != c.value) continue;  // read as characters: not this test's case
        EXPECT_EQ(((r.plain >> kName) & 1) != 0, c.plain) << text;
      }
    }
  }
  for (const auto& [text, plain] : std::vector<std::pair<std::string, bool>>{
           {"<QTH:3>a\tb<QTH:3>abc<EOR>", true}, {"<QTH:3>abc<QTH:3>a\tb<EOR>", false}}) {
    AdiReader reader(text, true);
    AdifRecord r;
    ASSERT_EQ(reader.Next(&r), 1);
    EXPECT_EQ(((r.plain >> kQth) & 1) != 0, plain) << text;
  }
}

TEST(AdiReaderTest, LineOfRecords) {
  std::string text = "header\n<EOH>\n<CALL:6>JA1ABC<EOR>\n\n<CALL:6>JH2XYZ\n<EOR><CALL:2>K1<EOR>";
  AdiReader reader(text, false);
  AdifRecord r;
  std::vector<int64_t> lines;
  std::vector<int64_t> numbers;
  while (reader.Next(&r) > 0) {
    lines.push_back(reader.LineOf(r));
    numbers.push_back(r.number);
  }
  EXPECT_EQ(lines, (std::vector<int64_t>{3, 5, 6}));
  EXPECT_EQ(numbers, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_TRUE(reader.stats().header);
}

}  // namespace
}  // namespace importer

namespace importer {
namespace {

// A file cut at any byte, or with bytes changed, reads to an end or an
// error inside the file; never more records than the whole file has.
TEST(AdiReaderTest, CutAndDamagedFilesEndCleanly) {
  const std::string whole =
      "header <x\r\n<ADIF_VER:5>3.1.4<EOH>\r\n"
      "<CALL:6>JA1ABC<NAME:2>山田<FREQ:5:N>7.026<EOR>\r\n"
      "<call:6>JH2XYZ <name:6>鈴木 <APP_X_Y:3>a<b <eor>\r\n"
      "<CALL:8>JR3QQQ/P<COMMENT:5>山田 太郎<EOR>\r\n";
  auto check = [](const std::string& text, size_t* records) {
    for (bool utf8 : {true, false}) {
      AdiReader reader(text, utf8);
      AdifRecord r;
      int result;
      size_t n = 0;
      while ((result = reader.Next(&r)) > 0) {
        ++n;
        ASSERT_LE(n, text.size());
        for (std::string_view v : r.values) {
          if (v.empty()) continue;
          ASSERT_GE(v.data(), text.data());
          ASSERT_LE(v.data() + v.size(), text.data() + text.size());
        }
      }
      if (result < 0) {
        EXPECT_GE(reader.error().offset, 0);
        EXPECT_LE(reader.error().offset, static_cast<int64_t>(text.size()));
        EXPECT_GE(reader.error().line, 1);
      }
      if (utf8) *records = n;
    }
  };
  size_t full = 0;
  check(whole, &full);
  ASSERT_EQ(full, 3u);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    size_t n = 0;
    check(whole.substr(0, cut), &n);
    EXPECT_LE(n, full) << cut;
  }
  uint32_t seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string text = whole;
    for (int k = 0; k < 3; ++k) {
      seed = seed * 1103515245 + 12345;
      size_t at = (seed >> 8) % text.size();
      seed = seed * 1103515245 + 12345;
      const char kBytes[] = {'<', '>', ':', '9', '\0', '\xE5', '\x80', ' ', 'E'};
      text[at] = kBytes[(seed >> 8) % sizeof kBytes];
    }
    size_t n = 0;
    check(text, &n);
  }
}

}  // namespace
}  // namespace importer

namespace importer {
namespace {

// The reader's hashed look-up in any case agrees with the plain one on every
// name, on its lower- and mixed-case forms, and on near misses.
TEST(AdifFieldLookupTest, AnyCaseAgreesWithUpperCaseLookup) {
  for (int i = 0; i < kAdifFieldCount; ++i) {
    auto f = static_cast<AdifField>(i);
    std::string upper = AdifFieldName(f);
    std::string lower, mixed;
    for (size_t k = 0; k < upper.size(); ++k) {
      char c = upper[k];
      char l = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      lower += l;
      mixed += k % 2 ? l : c;
    }
    EXPECT_EQ(LookupAdifFieldAnyCase(upper), f) << upper;
    EXPECT_EQ(LookupAdifFieldAnyCase(lower), f) << lower;
    EXPECT_EQ(LookupAdifFieldAnyCase(mixed), f) << mixed;
    EXPECT_EQ(LookupAdifField(upper), f) << upper;
    // Read in place, the tag's rest and the next field behind the name.
    std::string in_text = mixed + ":6>JA1ABC <QSO_DATE:8>20240315";
    EXPECT_EQ(
        LookupAdifFieldAnyCase(std::string_view(in_text).substr(0, mixed.size()), in_text.size()),
        f)
        << mixed;
    std::string longer = upper + "_X:1>Y <EOR>";
    EXPECT_EQ(
        LookupAdifFieldAnyCase(std::string_view(longer).substr(0, upper.size() + 2), longer.size()),
        kAdifFieldCount)
        << longer;
    EXPECT_EQ(LookupAdifFieldAnyCase(upper + "X"), kAdifFieldCount) << upper;
    EXPECT_EQ(LookupAdifFieldAnyCase(upper.substr(1)), kAdifFieldCount) << upper;
    std::string high = upper;
    high[0] = static_cast<char>(high[0] | 0x80);
    EXPECT_EQ(LookupAdifFieldAnyCase(high), kAdifFieldCount) << upper;
    std::string shifted = upper;
    shifted.back() = static_cast<char>(shifted.back() ^ 0x20);  // '_' <-> DEL, 'L' <-> 'l'...
    if (shifted.back() < 'a' || shifted.back() > 'z') {
      EXPECT_EQ(LookupAdifFieldAnyCase(shifted), kAdifFieldCount) << shifted;
    }
  }
  for (const char* other :
       {"", "STATION_CALLSIGN", "MY_GRIDSQUARE", "TX_PWR", "EOR", "CAL", "CALL\x01", "{ALL", "@ALL",
        "C\x7F"
        "LL",
        "QSO_DATE_OFF"}) {
    EXPECT_EQ(LookupAdifFieldAnyCase(other), kAdifFieldCount) << other;
    std::string in_text = std::string(other) + ":4>JA1A <CALL:4>JA1B";
    EXPECT_EQ(LookupAdifFieldAnyCase(std::string_view(in_text).substr(0, std::strlen(other)),
                                     in_text.size()),
              kAdifFieldCount)
        << other;
  }
}

}  // namespace
}  // namespace importer

namespace importer {
namespace {

// Told to skip damaged records, the reader reads past each one to the next
// <EOR> (or, for an unfinished one, to the end of the file) and reports it
// with its place; every good record around it is delivered.
struct SkipCase {
  const char* name;
  std::string text;
  std::vector<std::string> calls;  // of the records delivered, in order
  // Of each damaged record: byte offset, line, and whether it ran to the end.
  std::vector<std::tuple<int64_t, int64_t, bool>> damaged;
  const char* what;  // in the first report
};

class AdiSkipTest : public testing::TestWithParam<SkipCase> {};

TEST_P(AdiSkipTest, ReadsPastDamagedRecords) {
  const SkipCase& c = GetParam();
  AdiReader reader(c.text, true);
  reader.SkipDamagedRecords();
  AdifRecord record;
  std::vector<std::string> calls;
  std::vector<std::tuple<int64_t, int64_t, bool>> damaged;
  std::string first_what;
  int r;
  int rounds = 0;
  while ((r = reader.Next(&record)) > 0 && ++rounds < 100) {
    if (r == kNextDamaged) {
      const ParseError& e = reader.error();
      damaged.emplace_back(e.offset, e.line, e.to_end);
      if (first_what.empty()) first_what = e.what;
    } else {
      calls.emplace_back(record[kCall]);
    }
  }
  EXPECT_EQ(r, kNextEnd);
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(damaged, c.damaged);
  EXPECT_NE(first_what.find(c.what), std::string::npos) << first_what;
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, AdiSkipTest,
    testing::Values(
        // kGood is 20 bytes, one line.
        SkipCase{"LengthNotNumber",
                 std::string(kGood) + "<CALL:6>JH2XYZ<NAME:x>Ta<EOR>\n" + kGood,
                 {"JA1ABC", "JA1ABC"},
                 {{34, 2, false}},
                 "not a number"},
        SkipCase{"LengthPastEndSkipsOnlyItsRecord",
                 std::string(kGood) + "<NAME:999>Ta<CALL:6>JH2XYZ<EOR>\n<CALL:2>K1<EOR>",
                 {"JA1ABC", "K1"},
                 {{20, 2, false}},
                 "runs past the end"},
        SkipCase{"TagNeverCloses",
                 std::string(kGood) + "<CALL<EOR>\n<CALL:2>K1<EOR>",
                 {"JA1ABC", "K1"},
                 {{20, 2, false}},
                 "not closed"},
        SkipCase{"EorInAnyCaseAndBlanks",
                 std::string(kGood) + "<:6>JH2XYZ< eor >\n<CALL:2>K1<EOR>",
                 {"JA1ABC", "K1"},
                 {{20, 2, false}},
                 "no field name"},
        SkipCase{"TwoInARow",
                 std::string(kGood) + "<CALL:>x<EOR><CALL:6:S:X>JH2XYZ<EOR>" + kGood,
                 {"JA1ABC", "JA1ABC"},
                 {{20, 2, false}, {33, 2, false}},
                 "no length"},
        // A file cut short: every whole record, then the cut one.
        SkipCase{"CutInsideValue",
                 std::string(kGood) + "<CALL:6>JH2XYZ<NAME:20>Ta",
                 {"JA1ABC"},
                 {{34, 2, true}},
                 "runs past the end"},
        SkipCase{"CutBeforeEor",
                 std::string(kGood) + "\n<CALL:6>JH2XYZ <NAME:3>Ken",
                 {"JA1ABC"},
                 {{21, 3, true}},
                 "no <EOR>"},
        SkipCase{"CutInsideTag",
                 std::string(kGood) + "<CALL:6",
                 {"JA1ABC"},
                 {{20, 2, true}},
                 "inside a tag"},
        // Damage among the header's fields ends at <EOH>.
        SkipCase{"DamagedHeaderField",
                 "<ADIF_VER:x>3<EOH>\n" + std::string(kGood),
                 {"JA1ABC"},
                 {{0, 1, false}},
                 "not a number"},
        // Without <EOH>, damage in the first record after a comment (whose
        // own stray '<' is no damage).
        SkipCase{"FirstRecordAfterAComment",
                 "Log <by me\n<CALL:5>JA1AA<TIME_ON:x>0930<EOR>\n<CALL:2>K1<EOR>",
                 {"K1"},
                 {{24, 2, false}},
                 "not a number"}),
    [](const testing::TestParamInfo<SkipCase>& info) { return info.param.name; });

}  // namespace
}  // namespace importer
