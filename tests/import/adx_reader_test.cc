// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/adx_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace importer {
namespace {

// These tests feed whole ADX texts to the reader and pull records out one by one. Next fills the
// caller's AdifRecord and returns 1 for a record, 0 at the end and -1 when it stops on an error;
// error() then holds the line and the reason. After SkipDamagedRecords, a damaged record gives
// kNextDamaged instead. LooksLikeAdx is tried separately, on the opening bytes of a text.
TEST(AdxReaderTest, ReadsRecordsAndSkipsTheRest) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<ADX>\n"
      "  <HEADER><ADIF_VER>3.1.4</ADIF_VER>\n"
      "    <USERDEF FIELDID=\"1\" TYPE=\"N\">EPC</USERDEF></HEADER>\n"
      "  <RECORDS>\n"
      "    <RECORD>\n"
      "      <CALL>ja1abc</CALL><QSO_DATE>20240315</QSO_DATE>\n"
      "      <USERDEF FIELDNAME=\"EPC\">32123</USERDEF>\n"
      "      <APP PROGRAMID=\"X\" FIELDNAME=\"NAME\" TYPE=\"S\">not a name</APP>\n"
      "      <NAME_INTL>山田 &amp; 鈴木</NAME_INTL>\n"
      "    </RECORD>\n"
      "    <record><call>JH2XYZ</call><freq>7.026</freq></record>\n"
      "  </RECORDS>\n"
      "</ADX>\n";
  ASSERT_TRUE(LooksLikeAdx(text));
  AdxReader reader(text);
  AdifRecord r;
  ASSERT_EQ(reader.Next(&r), 1) << reader.error().what;
  EXPECT_EQ(r[kCall], "ja1abc");
  EXPECT_EQ(r[kQsoDate], "20240315");
  // The APP element also carries FIELDNAME="NAME", but an application's own field must not land in
  // the standard one.
  EXPECT_EQ(r[kName], "");
  EXPECT_EQ(r[kNameIntl], "山田 & 鈴木");
  EXPECT_EQ(r.number, 1);
  // The line is that of the opening <RECORD> tag: the declaration, ADX, two header lines and
  // RECORDS come before it.
  EXPECT_EQ(reader.LineOf(r), 6);
  ASSERT_EQ(reader.Next(&r), 1);
  EXPECT_EQ(r[kCall], "JH2XYZ");
  EXPECT_EQ(r[kFreq], "7.026");
  // The same AdifRecord is passed again, so Next has to clear what the first record left in it.
  EXPECT_EQ(r[kNameIntl], "");
  EXPECT_EQ(reader.Next(&r), 0);
}

TEST(AdxReaderTest, DamagedXmlStopsWithLine) {
  std::string text =
      "<?xml version=\"1.0\"?>\n<ADX><RECORDS>\n<RECORD><CALL>JA1ABC</CALL></RECORD>\n"
      "<RECORD><CALL>JH2";
  AdxReader reader(text);
  AdifRecord r;
  ASSERT_EQ(reader.Next(&r), 1);
  // Without SkipDamagedRecords, the text ending inside CALL is an error, though the record before
  // it was already delivered.
  EXPECT_EQ(reader.Next(&r), -1);
  EXPECT_EQ(reader.error().line, 4);
  EXPECT_FALSE(reader.error().what.empty());
}

TEST(AdxReaderTest, ShiftJisValuesComeOutAsUtf8) {
  // The last two bytes of NAME are ①, which is in the Windows variant of Shift_JIS (CP932) but not
  // in plain JIS X 0208.
  AdxReader reader(
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<ADX><RECORDS><RECORD><CALL>JA1ABC</CALL>"
      "<NAME>\x8E\x52\x93\x63\x87\x40</NAME></RECORD></RECORDS></ADX>");
  AdifRecord r;
  ASSERT_EQ(reader.Next(&r), 1) << reader.error().what;
  EXPECT_EQ(r[kName], "山田①");
  EXPECT_EQ(reader.LineOf(r), 2);
  EXPECT_EQ(reader.Next(&r), 0);
}

// Told to skip damaged records, a file cut short (a logger still writing
// it) gives every whole record; the unfinished one is reported.
TEST(AdxReaderTest, CutShortLosesOnlyTheUnfinishedRecord) {
  const std::string whole =
      "<?xml version=\"1.0\"?>\n<ADX><RECORDS>\n<RECORD><CALL>JA1ABC</CALL></RECORD>\n"
      "<RECORD><CALL>JH2XYZ</CALL></RECORD>\n</RECORDS></ADX>\n";
  // A cut inside the second record, even within its closing tag, makes it damaged. A cut between
  // records or within </RECORDS> loses no record, so the missing end tags count as a plain end.
  struct Case {
    size_t cut_after;  // bytes of `whole` kept
    int records;       // whole records read
    int last;          // what Next gives after them
  } cases[] = {
      {whole.find("<CALL>JH2"), 1, kNextDamaged},
      {whole.find("XYZ"), 1, kNextDamaged},
      {whole.find("</RECORD>\n</RECORDS>") + 2, 1, kNextDamaged},
      {whole.find("\n<RECORD><CALL>JH2"), 1, kNextEnd},
      {whole.find("</RECORDS>") + 3, 2, kNextEnd},
  };
  for (const Case& c : cases) {
    const std::string text = whole.substr(0, c.cut_after);
    AdxReader reader(text);
    reader.SkipDamagedRecords();
    AdifRecord r;
    int records = 0;
    // Declared outside the loop so that the result that ended it can be checked below.
    int got;
    while ((got = reader.Next(&r)) == kNextRecord) ++records;
    EXPECT_EQ(records, c.records) << text;
    EXPECT_EQ(got, c.last) << text;
    if (c.last == kNextDamaged) {
      EXPECT_EQ(reader.error().line, 4);  // where the unfinished record begins
      EXPECT_TRUE(reader.error().to_end);
      // The damage is reported once; the next call gives the end, so a caller that loops past
      // damage still finishes.
      EXPECT_EQ(reader.Next(&r), kNextEnd);
    }
  }
}

TEST(AdxReaderTest, RefusesOtherXml) {
  AdxReader reader("<?xml version=\"1.0\"?>\n<gpx><trk/></gpx>");
  AdifRecord r;
  // The text is well-formed XML; the wrong root element is found by the first Next call.
  EXPECT_EQ(reader.Next(&r), -1);
  EXPECT_NE(reader.error().what.find("not <ADX>"), std::string::npos) << reader.error().what;
}

TEST(AdxReaderTest, FieldWithChildElementIsAnError) {
  AdxReader reader("<ADX><RECORDS><RECORD><CALL>JA<b/>1</CALL></RECORD></RECORDS></ADX>");
  AdifRecord r;
  EXPECT_EQ(reader.Next(&r), -1);
}

TEST(AdxReaderTest, TellsXmlFromTaggedAdif) {
  EXPECT_TRUE(LooksLikeAdx("\xEF\xBB\xBF  <?xml version=\"1.0\"?><ADX/>"));
  EXPECT_TRUE(LooksLikeAdx("\n<adx></adx>"));
  // This starts with "<AD" just as "<ADX>" does, so the tag name has to be compared beyond those
  // letters.
  EXPECT_FALSE(LooksLikeAdx("<ADIF_VER:5>3.1.0<EOH>"));
  EXPECT_FALSE(LooksLikeAdx("<CALL:6>JA1ABC<EOR>"));
  // UTF-16, little- and big-endian, whatever the file is named.
  EXPECT_TRUE(LooksLikeAdx(std::string("\xFF\xFE<\0?\0x\0m\0l\0 \0", 14)));
  // The length is given because the text holds NUL bytes: 2 for the byte order mark plus six
  // 2-byte characters make 14.
  EXPECT_TRUE(LooksLikeAdx(std::string("\xFE\xFF\0\n\0<\0A\0D\0X\0>", 14)));
  EXPECT_FALSE(LooksLikeAdx(std::string("\xFF\xFE<\0C\0A\0L\0L\0:\0", 14)));
}

}  // namespace
}  // namespace importer
