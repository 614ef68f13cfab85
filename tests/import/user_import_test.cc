// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/user_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/csv_reader.h"

namespace importer {
namespace {

// What a CsvReader gives for a whole text: the rows with the line each begins on, then the result
// that ended the reading. Rows read before an error are kept, so a test can check how far the
// reader came.
struct CsvOutcome {
  std::vector<std::vector<std::string>> rows;
  std::vector<int64_t> lines;
  int result = 0;
  ParseError error;
};

CsvOutcome ReadCsv(std::string_view text, char delimiter) {
  CsvOutcome o;
  CsvReader reader(text, delimiter);
  std::vector<CsvField> fields;
  int64_t line;
  // The result is stored within the condition so that the value ending the loop is kept too: 0 at
  // the end of the text, -1 for a text refused.
  while ((o.result = reader.Next(&fields, &line)) > 0) {
    std::vector<std::string> row;
    // The texts are copied out because the same field vector is handed to the next call.
    for (const CsvField& f : fields) row.push_back(f.text);
    o.rows.push_back(row);
    o.lines.push_back(line);
  }
  o.error = reader.error();
  return o;
}

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvReaderTest, QuotingAsRfc4180) {
  CsvOutcome o = ReadCsv(
      "a,b\r\n"
      "\"x, y\",\"say \"\"hi\"\"\"\n"
      "\"two\nlines\",z\n"
      " \"q\" ,,\n"
      "p\"q,r",
      ',');
  ASSERT_EQ(o.result, 0) << o.error.what;
  // Blanks around a quoted field are dropped, as in the fourth row, while blanks inside the quotes
  // stay. A quote in the middle of an unquoted field is an ordinary character, so p"q keeps it.
  EXPECT_EQ(
      o.rows,
      (Rows{
          {"a", "b"}, {"x, y", "say \"hi\""}, {"two\nlines", "z"}, {"q", "", ""}, {"p\"q", "r"}}));
  EXPECT_EQ(o.lines, (std::vector<int64_t>{1, 2, 3, 5, 6}));
}

TEST(CsvReaderTest, Tabs) {
  // With a tab as the delimiter the comma in the first name is plain data.
  CsvOutcome o = ReadCsv("JA1ABC\t山田, 太郎\nJH2XYZ\t\"鈴木\"\n", '\t');
  ASSERT_EQ(o.result, 0);
  EXPECT_EQ(o.rows, (Rows{{"JA1ABC", "山田, 太郎"}, {"JH2XYZ", "鈴木"}}));
}

TEST(CsvReaderTest, BadQuoting) {
  CsvOutcome open = ReadCsv("a,b\nJA1ABC,\"Taro\nJH2XYZ,Jiro\n", ',');
  EXPECT_EQ(open.result, -1);
  EXPECT_EQ(open.rows.size(), 1u);
  EXPECT_EQ(open.error.line, 2);
  // The place is the opening quote, not the end of the text where the lack of a closing one shows:
  // 4 bytes of "a,b\n" and 7 of "JA1ABC," make 11.
  EXPECT_EQ(open.error.offset, 11);
  EXPECT_NE(open.error.what.find("not closed"), std::string::npos);

  CsvOutcome after = ReadCsv("JA1ABC,\"Taro\"x\n", ',');
  EXPECT_EQ(after.result, -1);
  EXPECT_EQ(after.error.line, 1);
  // Here the place is the character after the closing quote: the quotes are at 7 and 12, the x at
  // 13.
  EXPECT_EQ(after.error.offset, 13);
}

TEST(CsvReaderTest, DetectsDelimiter) {
  EXPECT_EQ(DetectDelimiter("call\tname\n"), '\t');
  EXPECT_EQ(DetectDelimiter("call;name\n"), ';');
  EXPECT_EQ(DetectDelimiter("call,name;x\n"), ',');
  // Neither the tab inside the quotes nor the one on the second line outweighs the comma. A text
  // with no delimiter at all, as in the next check, gives a comma as well.
  EXPECT_EQ(DetectDelimiter("\"a\tb\",c\nx\ty"), ',');
  EXPECT_EQ(DetectDelimiter("JA1ABC\n"), ',');
}

// One roster and what must be read from it. The cases below fill the members by position, so a new
// member belongs at the end, with a default, or every case has to change.
struct RosterCase {
  // Becomes part of the test's name, so it must be unique and hold only ASCII letters, digits and
  // underscores.
  const char* name;
  std::string text;
  Encoding encoding;
  // call, name (CP932), line
  std::vector<std::tuple<std::string, std::string, int64_t>> users;
  bool header;
  int64_t skipped = 0;
  int64_t duplicates = 0;
};

class RosterTest : public testing::TestWithParam<RosterCase> {};

TEST_P(RosterTest, Reads) {
  const RosterCase& c = GetParam();
  ImportOptions options;
  options.encoding = c.encoding;
  std::vector<std::string> warnings;
  options.warn = [&](const std::string& w) { warnings.push_back(w); };
  std::vector<UserRow> rows;
  UserImportResult result;
  zarnel50::Status s = ReadUserRows("in.csv", c.text, options, &rows, &result);
  ASSERT_TRUE(s.ok()) << s.message();
  std::vector<std::tuple<std::string, std::string, int64_t>> got;
  for (const UserRow& r : rows) got.emplace_back(r.call, r.name, r.line);
  EXPECT_EQ(got, c.users);
  EXPECT_EQ(result.header, c.header);
  EXPECT_EQ(result.skipped_no_call, c.skipped);
  EXPECT_EQ(result.duplicates, c.duplicates);
  // Every skipped row, duplicate, control and unmappable character counted must have brought one
  // warning. The last two counts come from the result and not from the case, so a case need not
  // state them for the sum to hold.
  EXPECT_EQ(static_cast<int64_t>(warnings.size()),
            c.skipped + c.duplicates + result.controls + result.unmappable);
}

// Names are compared as CP932 bytes whatever encoding the roster came in, which is why the
// expected ones are written as escapes.
const std::string kYamada = "\x8E\x52\x93\x63";  // 山田 in CP932
const std::string kSuzuki = "\x97\xE9\x96\xD8";  // 鈴木

INSTANTIATE_TEST_SUITE_P(
    Rosters, RosterTest,
    testing::Values(
        RosterCase{"HeaderAndTrim",
                   "Call,Name\n ja1abc ,  山田 \n\n\"JH2XYZ\",\" 鈴木\"\n",
                   Encoding::kAuto,
                   {{"JA1ABC", kYamada, 2}, {"JH2XYZ", " " + kSuzuki, 4}},
                   true},
        RosterCase{"NoHeader",
                   "JA1ABC,山田\nJH2XYZ/1,鈴木\n",
                   Encoding::kAuto,
                   {{"JA1ABC", kYamada, 1}, {"JH2XYZ/1", kSuzuki, 2}},
                   false},
        RosterCase{"HeaderNamesColumns",
                   "No,氏名,コールサイン\n1,山田,JA1ABC\n",
                   Encoding::kAuto,
                   {{"JA1ABC", kYamada, 2}},
                   true},
        RosterCase{"NameThenCall",
                   "name;callsign\n山田;ja1abc\n",
                   Encoding::kAuto,
                   {{"JA1ABC", kYamada, 2}},
                   true},
        RosterCase{"Tsv", "JA1ABC\t山田\n", Encoding::kAuto, {{"JA1ABC", kYamada, 1}}, false},
        RosterCase{"Bom",
                   "\xEF\xBB\xBF"
                   "Call,Name\nJA1ABC,山田\n",
                   Encoding::kAuto,
                   {{"JA1ABC", kYamada, 2}},
                   true},
        RosterCase{"Cp932Detected",
                   "JA1ABC,\x8E\x52\x93\x63\r\n",
                   Encoding::kAuto,
                   {{"JA1ABC", kYamada, 1}},
                   false},
        RosterCase{"Cp932Given",
                   "JA1ABC,\x97\xE9\x96\xD8\n",
                   Encoding::kCp932,
                   {{"JA1ABC", kSuzuki, 1}},
                   false},
        RosterCase{"Utf16",
                   std::string("\xFF\xFE"
                               "J\0A\0"
                               "1\0A\0B\0C\0,\0\x71\x5C\x30\x75\n\0",
                               22),
                   Encoding::kAuto,
                   {{"JA1ABC", kYamada, 1}},
                   false},
        RosterCase{"DuplicatesKept",
                   "JA1ABC,山田\nJH2XYZ,鈴木\nja1abc,山田\n",
                   Encoding::kAuto,
                   {{"JA1ABC", kYamada, 1}, {"JH2XYZ", kSuzuki, 2}, {"JA1ABC", kYamada, 3}},
                   false,
                   0,
                   1},
        RosterCase{"MissingCallSkipped",
                   "JA1ABC,山田\n  ,鈴木\nJH2XYZ\n",
                   Encoding::kAuto,
                   {{"JA1ABC", kYamada, 1}, {"JH2XYZ", "", 3}},
                   false,
                   1,
                   0},
        RosterCase{"NameWithLineBreak",
                   "JA1ABC,\"山田\n太郎\"\nJH2XYZ,x\n",
                   Encoding::kAuto,
                   {{"JA1ABC", kYamada + " \x91\xBE\x98\x59", 1}, {"JH2XYZ", "x", 3}},
                   false},
        // A line break inside quotes counts as a line in a file of CRs alone.
        RosterCase{
            "NameWithLineBreakInACrFile",
            "JA1ABC,\"山田\r太郎\"\rJH2XYZ,x\rJH2XYZ,x\r",
            Encoding::kAuto,
            {{"JA1ABC", kYamada + " \x91\xBE\x98\x59", 1}, {"JH2XYZ", "x", 3}, {"JH2XYZ", "x", 4}},
            false,
            0,
            1},
        // Excel's "CSV UTF-8": the mark says UTF-8, whatever was asked.
        RosterCase{"BomOverTheEncodingAsked",
                   "\xEF\xBB\xBF"
                   "Call,Name\r\nJA1ABC,山田\r\n",
                   Encoding::kCp932,
                   {{"JA1ABC", kYamada, 2}},
                   true}),
    [](const testing::TestParamInfo<RosterCase>& info) { return info.param.name; });

TEST(RosterTest, ErrorNamesFileAndLine) {
  ImportOptions options;
  std::vector<UserRow> rows;
  UserImportResult result;
  zarnel50::Status s =
      ReadUserRows("club.csv", "Call,Name\nJA1ABC,\"Taro\n", options, &rows, &result);
  ASSERT_FALSE(s.ok());
  // The opening quote again: 10 bytes of header line and 7 of "JA1ABC," make 17. The three bytes
  // of the mark in the second text make it 20.
  EXPECT_EQ(s.message(), "club.csv:2: byte offset 17: a quoted field is not closed");
  // The offset counts from the file's start, a byte-order mark too.
  s = ReadUserRows("club.csv",
                   "\xEF\xBB\xBF"
                   "Call,Name\nJA1ABC,\"Taro\n",
                   options, &rows, &result);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.message(), "club.csv:2: byte offset 20: a quoted field is not closed");
}

}  // namespace
}  // namespace importer

namespace importer {
namespace {

TEST(RosterTest, CutRosterEndsCleanly) {
  const std::string whole =
      "Call,Name\r\nJA1ABC,\"山田, \"\"太郎\"\"\"\r\nJH2XYZ,\"鈴木\n花子\"\r\n";
  // Every length from the empty text to the whole one is tried, so cuts fall inside characters,
  // between CR and LF, after an opening quote and between doubled quotes. Either outcome is
  // accepted for a cut.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    std::string text = whole.substr(0, cut);
    ImportOptions options;
    std::vector<UserRow> rows;
    UserImportResult result;
    zarnel50::Status s = ReadUserRows("r.csv", text, options, &rows, &result);
    // The whole text has two users after its header, and no cut may yield more.
    EXPECT_LE(rows.size(), 2u);
    if (!s.ok()) {
      EXPECT_NE(s.message().find("r.csv:"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace importer
