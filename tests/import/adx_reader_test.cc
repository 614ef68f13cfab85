// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/adx_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace importer {
namespace {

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
  EXPECT_EQ(r[kName], "");
  EXPECT_EQ(r[kNameIntl], "山田 & 鈴木");
  EXPECT_EQ(r.number, 1);
  EXPECT_EQ(reader.LineOf(r), 6);
  ASSERT_EQ(reader.Next(&r), 1);
  EXPECT_EQ(r[kCall], "JH2XYZ");
  EXPECT_EQ(r[kFreq], "7.026");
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
  EXPECT_EQ(reader.Next(&r), -1);
  EXPECT_EQ(reader.error().line, 4);
  EXPECT_FALSE(reader.error().what.empty());
}

TEST(AdxReaderTest, RefusesOtherXml) {
  AdxReader reader("<?xml version=\"1.0\"?>\n<gpx><trk/></gpx>");
  AdifRecord r;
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
  EXPECT_FALSE(LooksLikeAdx("<ADIF_VER:5>3.1.0<EOH>"));
  EXPECT_FALSE(LooksLikeAdx("<CALL:6>JA1ABC<EOR>"));
  // UTF-16, little- and big-endian, whatever the file is named.
  EXPECT_TRUE(LooksLikeAdx(std::string("\xFF\xFE<\0?\0x\0m\0l\0 \0", 14)));
  EXPECT_TRUE(LooksLikeAdx(std::string("\xFE\xFF\0\n\0<\0A\0D\0X\0>", 14)));
  EXPECT_FALSE(LooksLikeAdx(std::string("\xFF\xFE<\0C\0A\0L\0L\0:\0", 14)));
}

}  // namespace
}  // namespace importer
