// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// make_seeds - writes the seed corpora of the fuzz targets into a folder
// (fuzz/corpus in the tree): the sample log and user list of fixtures.cc
// with operation scripts that visit every operation, and small ADIF files,
// rosters, settings files, geometry values and texts.
//
//   pemrick_fuzz_seeds OUT_DIR
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fixtures.h"
#include "fuzz/support.h"

namespace {

// Set once in main before the first seed is written; Seed reads it for every path, so no Write
// function may run earlier.
std::string out_dir;

// Stores one input as out_dir/target/name. The folder is made on each call and the result of mkdir
// is ignored, so a folder left by the previous seed or an earlier run is no obstacle. mkdir makes
// one level only, so out_dir itself must exist by then.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  std::string dir = out_dir + "/" + target;
  mkdir(dir.c_str(), 0755);
  fuzz::WriteFile(dir + "/" + name, bytes);
}

// Builds an operation script the way op_walk.cc reads it.
class ScriptBuilder {
 public:
  ScriptBuilder& Op(int code) { return Byte(code); }
  // The cast keeps the low eight bits, so codes above 127, such as 200 or 0xFF, go in as single
  // bytes. The other methods build on this one and return the builder, which lets Tour chain an
  // operation with its arguments.
  ScriptBuilder& Byte(int b) {
    s_ += static_cast<char>(b);
    return *this;
  }
  // Four bytes, lowest first: Int(2) appends 02 00 00 00. The cast to unsigned comes before the
  // shift so that a negative number gives its two's complement bytes.
  ScriptBuilder& Int(int32_t v) {
    for (int i = 0; i < 4; ++i) Byte((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return *this;
  }
  // The stored number is one higher than n, so Number(0) is C8 01 00 00 00 and Number(1) is C8 02
  // 00 00 00.
  ScriptBuilder& Number(int32_t n) { return Byte(200).Int(n + 1); }  // near the valid range
  // A length byte, then the text without a closing zero. The length has one byte only, so a text
  // must stay within 255 bytes or its count would wrap.
  ScriptBuilder& Text(const std::string& t) {
    Byte(static_cast<int>(t.size()));
    s_ += t;
    return *this;
  }
  // A selector byte 3 goes before the counted text: KeyText("JA1") is 03 03 4A 41 31. KeyReadCall
  // is the other selector used here, 0, and has no text after it.
  ScriptBuilder& KeyText(const std::string& t) { return Byte(3).Text(t); }
  ScriptBuilder& KeyReadCall() { return Byte(0); }
  // The same zero byte as KeyReadCall; only its place after an operation code tells them apart, so
  // arguments must keep their order.
  ScriptBuilder& Fixed() { return Byte(0); }  // the fixed mode argument
  ScriptBuilder& OwnPath() { return Byte(4); }
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

// Every operation once or more, then the program's walks with 7 MHz CW.
std::string Tour() {
  ScriptBuilder b;
  b.Op(0);
  for (int n = 0; n <= 7; ++n) b.Op(7).Fixed().Number(n);
  for (int n = 1; n <= 6; ++n) b.Op(8).Byte(n & 1).Number(n);
  b.Op(9).KeyText("JA1").Fixed();
  for (int i = 0; i < 4; ++i) b.Op(10).Byte(1).Fixed();
  b.Op(10).Byte(0xFF).Fixed();
  b.Op(11).KeyText("JA1ABC").Byte(6);
  b.Op(12).Op(13).Fixed().Op(12).Op(13).Fixed();
  b.Op(11).KeyText("").Byte(0);
  b.Op(14).Byte(1).Text("7.050").Op(14).Byte(0);
  b.Op(15).Text("-123").Op(15).Text("99999999999");
  b.Op(16).Op(17);
  b.Op(7).Fixed().Number(1).Op(3).KeyReadCall();
  for (int n = 0; n <= 7; ++n) b.Op(4).Fixed().Number(n);
  b.Op(3).KeyText("JA1ABCZ").Op(3).KeyText("JR2ABC");
  // Code 7 runs with the same arguments before and after code 5; the next line does likewise with
  // code 4 around code 1.
  b.Op(6).Op(7).Fixed().Number(1).Op(5).OwnPath().Op(7).Fixed().Number(1);
  b.Op(2).Op(4).Fixed().Number(1).Op(1).OwnPath().Op(4).Fixed().Number(1);
  b.Op(7).Byte(250).Number(1);  // a wrong mode argument
  // The tally section's operations and the users' keys.
  b.Op(18).Byte(0xFF).Byte(0).Number(0);
  b.Op(18).Byte(0xFF).Byte(1).KeyText("JA1ABC").Byte(1);
  b.Op(18).Byte(0x55).Byte(2).Byte(3).KeyText("JA1ABC").KeyText("JR2ABC").KeyText("7K1A");
  b.Op(18).Byte(0xFF).Byte(3).Number(1).Byte(10);
  b.Op(18).Byte(0xFF).Byte(4).Number(1).Byte(5);
  // No operation code precedes these two texts; they end the script as 01 37 02 43 57.
  b.Text("7").Text("CW");
  return b.str();
}

// Has the sample written to a scratch folder of its own, reads back the data file and the index
// beside it, and joins both with the tour under different repair bytes. index_name must be the
// name that write gives its index, in the same folder as data_path.
std::string WalkSeedsFor(const std::string& target, const std::string& data_name,
                         const std::string& index_name, void (*write)(const std::string&)) {
  std::string dir = fuzz::ScratchFile("seed-" + target);
  mkdir(dir.c_str(), 0755);
  std::string data_path = dir + "/" + data_name;
  write(data_path);
  std::string data = fuzz::ReadFile(data_path);
  std::string index = fuzz::ReadFile(dir + "/" + index_name);
  std::string tour = Tour();
  // The zero byte is built with a count because a "\0" literal would convert to an empty string,
  // and the tour's first operation would then be taken for the repair bits.
  Seed(target, "tour", fuzz::JoinSections({std::string(1, '\0') + tour, data, index}));
  // With two sections the target removes any index left from an earlier input.
  Seed(target, "tour-no-index", fuzz::JoinSections({std::string(1, '\0') + tour, data}));
  // 0x0F sets bits 0 to 3, so both headers get repair value 3.
  Seed(target, "tour-repaired", fuzz::JoinSections({std::string(1, '\x0F') + tour, data, index}));
  // Bit 4 alone. Only the log target tests it; for the user list this runs like a repair byte of
  // 0.
  Seed(target, "tour-tally-repaired",
       fuzz::JoinSections({std::string(1, '\x10') + tour, data, index}));
  // The headers' CRCs, the section and the checks made to match again.
  Seed(target, "tour-checks-repaired",
       fuzz::JoinSections({std::string(1, '\x35') + tour, data, index}));
  // Repair byte 0, then Op(7).Fixed().Number(1) spelled out. The length 8 is given because the
  // text starts with a zero byte.
  Seed(target, "short",
       fuzz::JoinSections({std::string("\0\x07\x00\xc8\x02\x00\x00\x00", 8), data, index}));
  return data;
}

void WriteLogSeeds() { WalkSeedsFor("fuzz_log", "s.mst", "s.ndx", fuzz::WriteSampleLog); }
void WriteUserSeeds() {
  WalkSeedsFor("fuzz_userlist", "UserList.usr", "UserList.udx", fuzz::WriteSampleUsers);
}

void WriteAdifSeeds() {
  // The records differ in form on purpose: upper-case tags with blanks between them, then
  // lower-case tags run together with a type letter in the date and a band in place of a
  // frequency.
  const std::string adi =
      "Exported by a logger\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>TEST <EOH>\r\n"
      "<CALL:6>JA1ABC <QSO_DATE:8>20240102 <TIME_ON:4>0915 <FREQ:5>7.050 <MODE:2>CW "
      "<RST_SENT:3>599 <RST_RCVD:3>599 <NAME:4>Taro <QSL_SENT:1>Y <QSL_RCVD:1>N <EOR>\r\n"
      "<call:8>JA1ABC/1<qso_date:8:D>20240201<time_on:6>235900<band:3>20m<mode:3>SSB"
      "<submode:3>USB<gridsquare:4>PM95<lotw_qsl_rcvd:1>Y<eor>\r\n"
      "<CALL:5>JR2AB <FREQ:6>14.074 <MODE:3>FT8 <COMMENT:11>hello world <EOR>\r\n";
  Seed("fuzz_adi", "plain", std::string(1, '\0') + adi);
  // UTF-8 with a name whose length counts characters, and a CP932 file.
  Seed("fuzz_adi", "utf8",
       std::string(1, '\1') +
           "\xEF\xBB\xBF<EOH><CALL:6>JH1XYZ<NAME:2>\xE5\xB1\xB1\xE7\x94\xB0"
           "<QTH:2>\xE6\x9D\xB1\xE4\xBA\xAC<FREQ:3>430<MODE:2>FM<EOR>");
  // Here NAME:4 counts bytes, two for each character, where the seed above has NAME:2 for six
  // bytes.
  Seed("fuzz_adi", "cp932",
       std::string(1, '\2') +
           "<CALL:6>JA1ABC<NAME:4>\x8e\x52\x93\x63<QTH:4>\x93\x8c\x8b\x9e"
           "<FREQ:4>1.91<MODE:2>CW<EOR>");
  Seed("fuzz_adi", "no-call", std::string(1, '\0') + "<FREQ:1>7<MODE:2>CW<EOR><CALL:0><EOR>");
  // Damaged records between good ones, and a file cut short; once more with
  // --strict.
  const std::string damaged =
      "<EOH><CALL:6>JA1ABC<FREQ:1>7<EOR>\n<CALL:6>JH2XYZ<NAME:x>Ta<EOR>\n"
      "<CALL:6>JR3AAA<NAME:999>Ta<EOR>\n<CALL<EOR><:6>JE4BBB<EOR>\n"
      "<CALL:6>JF5CCC<FREQ:2>14<MODE:3>SSB<SUBMODE:3>LSB<EOR>\n<CALL:6>JG6DDD<NAME:10>Ta";
  // The damage is a length that is no number, a length of 999 over two bytes, a tag never closed,
  // a tag without a name, and an end of text inside a field of 10.
  Seed("fuzz_adi", "damaged", std::string(1, '\0') + damaged);
  Seed("fuzz_adi", "damaged-strict", std::string(1, '\3') + damaged);
  Seed("fuzz_adi", "cut-in-tag", std::string(1, '\1') + "<CALL:6>JA1ABC<EOR><CALL:6");

  const std::string adx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><HEADER><ADIF_VER>3.1.4</ADIF_VER>"
      "</HEADER><RECORDS>\n<RECORD><CALL>JA1ABC</CALL><QSO_DATE>20240102</QSO_DATE>"
      "<TIME_ON>0915</TIME_ON><FREQ>7.050</FREQ><MODE>CW</MODE><NAME>\xE5\xB1\xB1\xE7\x94\xB0"
      "</NAME><USERDEF FIELDNAME=\"X\">1</USERDEF><APP PROGRAMID=\"T\" FIELDNAME=\"Y\">2</APP>"
      "</RECORD>\n<record><call>jr2ab</call><band>20M</band><mode>FT8</mode>"
      "<qsl_rcvd>Y</qsl_rcvd></record>\n</RECORDS></ADX>\n";
  Seed("fuzz_adx", "plain", adx);
  // The search is case-sensitive, so it finds the second record. Twenty bytes on, the text stops
  // at "<call>jr2ab<", just inside the closing tag, with the first record whole.
  Seed("fuzz_adx", "cut-short", adx.substr(0, adx.find("<record>") + 20));
  Seed("fuzz_adx", "shift-jis",
       "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ADX><RECORDS><RECORD><CALL>JA1ABC</CALL>"
       "<NAME>\x8e\x52\x93\x63</NAME><FREQ>14</FREQ><MODE>SSB</MODE></RECORD></RECORDS></ADX>");
}

void WriteCsvSeeds() {
  Seed("fuzz_csv", "header",
       std::string(1, '\0') + "call,name\r\nJA1ABC,Taro\r\njr2ab , Jiro \r\n");
  Seed("fuzz_csv", "tsv-utf8",
       std::string(1, '\1') + "\xE5\x90\x8D\xE5\x89\x8D\tcall\n\xE5\xB1\xB1\xE7\x94\xB0\tJH1XYZ\n");
  // Covers a delimiter and doubled quotes inside a quoted field, a line break inside one, a row
  // without a call sign and a call sign given twice.
  Seed("fuzz_csv", "quoted",
       std::string(1, '\0') +
           "JA1ABC,\"Yamada, \"\"Taro\"\"\"\n7K1ABC,\"two\nlines\"\n,none\n"
           "JA1ABC,again\n");
  Seed("fuzz_csv", "cp932-semicolon",
       std::string(1, '\2') + "JA1ABC;\x8e\x52\x93\x63\nJR2AB/1;\x91\xbe\x98\x59\n");
}

void WriteLogCsvSeeds() {
  // As dump writes it, then as spreadsheets do.
  Seed("fuzz_logcsv", "dump",
       std::string(1, '\0') +
           "1\tJA1ABC\t24/03/15\t09:30\t599\t579\t7\tCW\t100105\tPM95ur\tY/Y\t"
           "\xE5\xB1\xB1\xE7\x94\xB0\t\xE6\x9D\xB1\xE4\xBA\xAC\tFB\t\" \"\t C1 \n"
           "2\t ja1x \t\t\t\t\t14.074\tFT8\t\t\t\t\t\t\t\tD  2\n");
  Seed("fuzz_logcsv", "csv-header",
       std::string(1, '\1') +
           "Call,Date,Time,His,My,Freq,Mode\r\n\"JA1ABC\",\"24/03/15\",\"0930\",,,\"7\",\"a, "
           "\"\"b\"\"\""
           "\r\n,24/03/16\r\n\r\nJH2XYZ\r\n");
  // The name stands in the twelfth cell, its place in a dump row, although the heading names three
  // columns.
  Seed("fuzz_logcsv", "cp932-semicolon",
       std::string(1, '\2') + "No;Call;Date\n1;JA1ABC;24/03/15;;;;;;;;;\x8e\x52\x93\x63\n");
}

void WriteProfileSeeds() {
  const std::string ini =
      "[Config]\r\nLeft=120\r\nTop=-5\r\nLogUser_U=/home/op/UserList.usr\r\n"
      "DataPath=/home/op/log.mst\r\nCall=JA1ABC\r\nMode=CW\r\nFreq=7\r\n"
      "Ichiran=0,0,999,420,80,77,57,31,27,52,34,53,31,35,80,175,190,190,9,\r\n";
  Seed("fuzz_profile", "program", fuzz::JoinSections({ini, "Config", "Ichiran", "10,20,300,200,"}));
  // Section and key differ in case from those in the file, which SameName in fuzz_profile.cc
  // treats as equal.
  Seed("fuzz_profile", "other-sections",
       fuzz::JoinSections({"; comment\n[other]\nkey=1\n[CONFIG]\n  call = \"JA1 \" \nMode=\n",
                           "config", "Call", "JR2AB"}));
  Seed("fuzz_profile", "new-key",
       fuzz::JoinSections({"\xEF\xBB\xBF[Config]\nFreq=7\n", "Config", "Left", "-100"}));
  // All four sections are given, though two are empty, since the target puts its own default in
  // place of one left out.
  Seed("fuzz_profile", "empty", fuzz::JoinSections({"", "Config", "DataPath", ""}));
}

void WriteIchiranSeeds() {
  // The first value has one number more than the four and fifteen that the target reads. The empty
  // one and the one starting with a blank leave its defaults in force.
  const char* values[] = {
      "0,0,999,420,80,77,57,31,27,52,34,53,31,35,80,175,190,190,9,9",
      "",
      "10,20,300,200",
      "10 20 300 200",
      "10;20;300;200",
      "10:20,300,200",
      "1,2,3,4,2,1,0,-5,64,",
      "-2147483648,2147483647,99999999999,-99999999999,",
      " 10,20",
      "\x82\x50,2,3",
      "1\"2\\3:4\t5,6",
  };
  int i = 0;
  for (const char* v : values) {
    // Names follow the position in the list, so a value added in the middle renames those after
    // it.
    Seed("fuzz_ichiran", "value" + std::to_string(i++),
         fuzz::JoinSections({v, "\x01\x00\x01\x00\x01\x00\x00\x00\x00\x00"}));
  }
}

void WriteTextSeeds() {
  // The first byte is the cut width: 13 here, beyond the ten bytes of text, so the cut may keep
  // them all.
  Seed("fuzz_text", "cp932", std::string(1, '\x0D') + "\x8e\x52\x93\x63\x91\xbe\x98\x59\xb1\xb2");
  Seed("fuzz_text", "utf8", std::string(1, '\x06') + "\xE5\xB1\xB1\xE7\x94\xB0 Taro");
  Seed("fuzz_text", "broken", std::string(1, '\x07') + "JA1\x81\x7F\xFF\xA0\x80\x81");
  Seed("fuzz_text", "path", std::string(1, '\x14') + "/home/op/\x83\x8d\x83\x4f/log.mst");
  // The length 6 keeps the zero bytes, which would otherwise end the text after the J.
  Seed("fuzz_text", "utf16", std::string(1, '\x05') + std::string("\xFF\xFEJ\0A\0", 6));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  out_dir = argv[1];
  // Must come before the seeds, as Seed makes only the folder below this one. The parent of
  // OUT_DIR has to exist already.
  mkdir(out_dir.c_str(), 0755);
  WriteLogSeeds();
  WriteUserSeeds();
  WriteAdifSeeds();
  WriteCsvSeeds();
  WriteLogCsvSeeds();
  WriteProfileSeeds();
  WriteIchiranSeeds();
  WriteTextSeeds();
  return 0;
}
