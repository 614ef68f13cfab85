// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// znlog's imports as loggers' files need them: damaged and cut-short ADIF,
// the output's folder made, and the log's own CSV read back from dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "port/cp932.h"
#include "tests/support/log_files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/znlog_fixture.h"

namespace {

using testsupport::TempDir;

class ZnlogImportTest : public ZnlogFixture {
 protected:
  std::string Dump(const std::string& file) {
    Result r = Znlog({"dump", file});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }

  // dump of the log, imported again with import-csv from `csv` (made from
  // the dump by `convert`), dumped again.
  template <typename Convert>
  void ExpectRoundTrip(const std::string& mst, const std::string& name, Convert convert) {
    std::string dump = Dump(mst);
    ASSERT_FALSE(dump.empty());
    TempDir::Write(Path(name), convert(dump));
    Result r = Znlog({"import-csv", "--force", Path(name), Path("again.mst")});
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(Dump(Path("again.mst")), dump) << name;
  }
};

std::string Same(const std::string& s) { return s; }

// The dump as a spreadsheet writes it: a header, no record numbers, every
// cell quoted (RFC 4180), CR LF.
std::string AsQuotedCsv(const std::string& dump) {
  std::string out = "\"Call\",\"Date\",\"Time\"\r\n";
  size_t at = 0;
  while (at < dump.size()) {
    size_t nl = dump.find('\n', at);
    std::string line = dump.substr(at, nl - at);
    at = nl + 1;
    std::string row;
    size_t start = line.find('\t') + 1;  // the record number left out
    while (true) {
      size_t tab = line.find('\t', start);
      std::string cell = line.substr(start, tab == std::string::npos ? tab : tab - start);
      std::string q = "\"";
      for (char c : cell) q += c == '"' ? std::string("\"\"") : std::string(1, c);
      row += (row.empty() ? "" : ",") + q + "\"";
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    out += row + "\r\n";
  }
  return out;
}

std::string AsCp932(const std::string& dump) {
  std::string out;
  EXPECT_TRUE(port::Utf8ToCp932(dump, &out));
  return out;
}

TEST_F(ZnlogImportTest, DamagedAndCutRecordsAreSkippedWithTheirPlace) {
  // Record 2 has a length that is no number, record 3 one beyond the file,
  // the last one is cut short (the logger still writing).
  const std::string adi =
      "<CALL:6>JA1ABC<FREQ:1>7<MODE:3>SSB<SUBMODE:3>USB<EOR>\n"  // 0 .. 52
      "<CALL:6>JH2XYZ<NAME:x>Ta<EOR>\n"                          // 53
      "<CALL:6>JR3AAA<NAME:999>Ta<EOR>\n"                        // 83
      "<CALL:6>JE4BBB<FREQ:2>14<MODE:3>SSB<SUBMODE:3>LSB<EOR>\n"
      "<CALL:6>JF5CCC<FREQ:1>7<NA";
  TempDir::Write(Path("log.adi"), adi);
  Result r = Znlog({"import-adif", Path("log.adi"), Path("log.mst")});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* want :
       {"log.adi:2: byte offset 68: a field's length is not a number; skipped to the next <EOR>",
        "log.adi:3: byte offset 98: the value of NAME (999 bytes) runs past the end",
        "log.adi:5: byte offset", "inside a tag; not imported",
        "5 records read, 2 imported, 3 skipped (3 damaged)"}) {
    EXPECT_NE(r.err.find(want), std::string::npos) << want << "\n" << r.err;
  }
  EXPECT_EQ(Dump(Path("log.mst")),
            "1\tJA1ABC\t\t\t\t\t7\tSSB\t\t\t\t\t\t\t\t    \n"
            "2\tJE4BBB\t\t\t\t\t14\tSSB\t\t\t\t\t\t\t\t    \n");

  // Warnings number the records as the file holds them, damaged ones too.
  TempDir::Write(
      Path("numbered.adi"),
      "<CALL:6>JA1ABC<FREQ:1>7<EOR>\n<CALL:6>JH2XYZ<NAME:x>Ta<EOR>\n<CALL:6>JR3AAA<EOR>\n");
  r = Znlog({"import-adif", Path("numbered.adi"), Path("numbered.mst")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("numbered.adi:3: record 3 (JR3AAA): no FREQ"), std::string::npos) << r.err;

  // --strict refuses the file at its first damaged record.
  r = Znlog({"import-adif", "--strict", Path("log.adi"), Path("strict.mst")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("log.adi:2: byte offset 68: a field's length is not a number\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(testsupport::Exists(Path("strict.mst")));

  // Nothing left but damage: an error, nothing written.
  TempDir::Write(Path("bad.adi"), "<CALL:x>JA1ABC<EOR><CALL:6>JH2");
  r = Znlog({"import-adif", Path("bad.adi"), Path("bad.mst")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no record to import (2 read, 0 without a call sign, 2 damaged)"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(testsupport::Exists(Path("bad.mst")));
}

TEST_F(ZnlogImportTest, AdxCutShortKeepsItsWholeRecords) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><RECORDS>\n"
      "<RECORD><CALL>JA1ABC</CALL><FREQ>7</FREQ></RECORD>\n"
      "<RECORD><CALL>JH2XYZ</CALL><FREQ>7</FREQ></RECORD>\n";
  TempDir::Write(Path("inside.adx"), head + "<RECORD><CALL>JR3");
  Result r = Znlog({"import-adif", Path("inside.adx"), Path("a.mst")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("inside.adx:5: the file ends inside a record (truncated?); not imported"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("3 records read, 2 imported, 1 skipped (1 damaged)"), std::string::npos)
      << r.err;

  TempDir::Write(Path("between.adx"), head);
  r = Znlog({"import-adif", Path("between.adx"), Path("b.mst")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("2 records read, 2 imported, 0 skipped"), std::string::npos) << r.err;

  // Other XML damage still stops the import: what follows cannot be found.
  TempDir::Write(Path("bad.adx"), head + "<RECORD><CALL>JR3</FREQ></RECORD></RECORDS></ADX>");
  EXPECT_EQ(Znlog({"import-adif", Path("bad.adx"), Path("c.mst")}).status, 1);
}

TEST_F(ZnlogImportTest, MakesTheOutputsFolder) {
  TempDir::Write(Path("log.adi"), "<CALL:6>JA1ABC<FREQ:1>7<EOR>");
  Result r = Znlog({"import-adif", Path("log.adi"), Path("a/b/log.mst")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("znlog: made the folder " + Path("a/b") + "\n"), std::string::npos) << r.err;
  EXPECT_EQ(Znlog({"info", Path("a/b/log.mst")}).out, "records: 1\n");

  // A failed import takes the folders it made away again.
  TempDir::Write(Path("u.csv"), "Call,Name\n");
  r = Znlog({"import-users", Path("u.csv"), Path("c/d/UserList.usr")});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(testsupport::Exists(Path("c")));
}

TEST_F(ZnlogImportTest, DemoDumpReadsBackByteForByte) {
  ASSERT_EQ(Znlog({"demo", Path("demo")}).status, 0);
  const std::string log = Path("demo/demo.mst");
  ExpectRoundTrip(log, "demo.tsv", Same);
  ExpectRoundTrip(log, "demo.csv", AsQuotedCsv);
  ExpectRoundTrip(log, "demo-cp932.tsv", AsCp932);
}

// Every field at its longest, texts that fill the text area, odd texts
// (quotes, separators, blanks at both ends, lower case, tags), every
// character CP932 has, and flag bits the dump does not show.
TEST_F(ZnlogImportTest, OddAndLongestFieldsReadBackByteForByte) {
  using Q = testsupport::QsoTexts;
  std::vector<Q> qsos;
  std::string area(95, 'x');  // eight of these and their ends fill 764 bytes
  area += "\x82\xA0";         // ending in a double-byte character
  qsos.push_back(Q{.call = "JA1ABC/1234567890ABC",
                   .date = "24/03/15",
                   .time = "093015",
                   .code = "100105",
                   .grid_loc = "PM95ur",
                   .qsl = "Y/N",
                   .flags = 0xFFFF,
                   .his = area,
                   .my = area,
                   .freq = area,
                   .mode = area,
                   .name = area,
                   .qth = area,
                   .remarks1 = area,
                   .remarks2 = area.substr(0, 95) + "\x82"});  // a lead byte cut off
  qsos.push_back(Q{.call = " ja1x ",
                   .date = "2024-3-5",
                   .time = "9:3",
                   .qsl = "\"",
                   .flags = 1 << 4,
                   .his = "\"599\"",
                   .my = "5,9;9",
                   .freq = " 7.026 ",
                   .mode = "\"",
                   .name = "\"\"Taro\"",
                   .qth = "<EOR>",
                   .remarks1 = "a\\b",
                   .remarks2 = "  "});
  qsos.push_back(Q{.call = "Call", .date = "Date"});  // not the first row: no header
  qsos.push_back(Q{.call = "12345"});
  // Every character of CP932, a few hundred to a record.
  std::string all;
  for (int c = 0x20; c < 0x7F; ++c) all += static_cast<char>(c);
  for (int c = 0xA1; c <= 0xDF; ++c) all += static_cast<char>(c);
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      std::string ch = {static_cast<char>(lead), static_cast<char>(trail)};
      // Assigned codes only: what no importer can store reads back as '?'.
      if (port::Cp932ToUtf8(ch).find("\xEF\xBF\xBD") == std::string::npos) all += ch;
    }
  }
  for (size_t at = 0; at < all.size();) {
    size_t n = port::Cp932PrefixLength(std::string_view(all).substr(at), 700);
    qsos.push_back(Q{.call = "JR3ALL", .name = all.substr(at, n)});
    at += n;
  }
  ASSERT_TRUE(testsupport::WriteLog(Path("odd.mst"), qsos).ok());
  const std::string log = Path("odd.mst");
  ExpectRoundTrip(log, "odd.tsv", Same);
  ExpectRoundTrip(log, "odd.csv", AsQuotedCsv);
  ExpectRoundTrip(log, "odd-cp932.tsv", AsCp932);
}

TEST_F(ZnlogImportTest, LogCsvFormsAndErrors) {
  // No record numbers, a header in Japanese, CP932, ';' as the separator,
  // flags wherever they stand; a row without a call sign is skipped.
  std::string csv;
  ASSERT_TRUE(
      port::Utf8ToCp932("コール;日付;時刻\n"
                        "JA1ABC;24/03/15;09:30;599;579;7;CW;100105;PM95ur;Y/Y;山田;東京;FB;;C1\n"
                        ";24/03/16\n"
                        "\n"
                        "JH2XYZ;24/03/17\n",
                        &csv));
  TempDir::Write(Path("log.csv"), csv);
  Result r = Znlog({"import-csv", Path("log.csv"), Path("log.mst")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("log.csv:3: no call sign; skipped"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("(CSV with ';', CP932, with a header): 3 records read, 2 imported, 1 "
                       "skipped (1 without a call sign)"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Dump(Path("log.mst")),
            "1\tJA1ABC\t24/03/15\t09:30\t599\t579\t7\tCW\t100105\tPM95ur\tY/Y\t山田\t東京\tFB\t"
            "\t C1 \n"
            "2\tJH2XYZ\t24/03/17\t\t\t\t\t\t\t\t\t\t\t\t\t    \n");

  TempDir::Write(Path("open.csv"), "JA1ABC,\"Taro\n");
  r = Znlog({"import-csv", Path("open.csv"), Path("open.mst")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("open.csv:1: byte offset 7: a quoted field is not closed"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Znlog({"import-csv", Path("log.csv"), Path("log.usr")}).status, 2);
  EXPECT_FALSE(testsupport::Exists(Path("open.mst")));
}

}  // namespace
