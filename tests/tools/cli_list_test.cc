// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick-cli list, run as a program on files made by the library's writer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "tests/support/zn_test_support.h"
#include "tests/tools/cli_files.h"

namespace {

using zntest::Contact;
using zntest::Sjis;
using zntest::User;

// Sixteen titles, so a row has 15 tabs; counted from 0, Call is field 1, Mode 7 and Name 11, the
// positions the reference test reads.
const char kTitles[] =
    "No\tCall\tDate\tTime\tHis\tMy\tFreq\tMode\tCode\tG･L\tQSL\tName\tＱＴＨ\tRemarks１\tRemarks２"
    "\tDC12"
    "\n";

// The newlines are dropped and a final one adds no empty line, so the size is the number of lines
// printed; empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

class CliListTest : public CliFiles {
 protected:
  void SetUp() override {
    std::vector<User> users = {{"JA1ABC", "A"}, {"JE1PSK", "E"}};
    Contact full(testsupport::QsoTexts{.call = "JA1ABC/1",
                                       .date = "24/03/05",
                                       .time = "12:34",
                                       .code = "100110",
                                       .grid_loc = "PM95",
                                       .qsl = "J",
                                       .flags = 8 | 32,
                                       .his = "599",
                                       .my = "579",
                                       .freq = "7.010",
                                       .mode = "CW",
                                       .name = Sjis("山田"),
                                       .qth = Sjis("東京都"),
                                       .remarks1 = "a,b \"q\"",
                                       .remarks2 = "tab\there"});
    std::vector<Contact> log = {{"JR3ZZZ", "7", "CW"}, full, {"JE1PSK", "14.070", "PSK31"}};
    log[2].date = "24/01/02";
    log[2].time = "00:01";
    log[2].his = "";
    log[2].my = "";
    Write(users, log);
  }

  int Run(std::vector<std::string> more) { return CliFiles::Run("list", std::move(more)); }
};

TEST_F(CliListTest, TitleLineAndOneTabSeparatedLinePerRow) {
  ASSERT_EQ(Run({}), 0) << err_;
  EXPECT_EQ(err_, "");
  // The tab inside the second remark comes out as a blank, because a real one would shift the
  // columns after it; comma and quotes pass unchanged. The row without flags still ends in four
  // blanks.
  EXPECT_EQ(out_, std::string(kTitles) +
                      "2\tJA1ABC/1\t24/03/05\t12:34\t599\t579\t7.010\tCW\t100110\tPM95\tJ\t山田\t"
                      "東京都\ta,b \"q\"\ttab here\tD 1 \n"
                      "3\tJE1PSK\t24/01/02\t00:01\t\t\t14.070\tPSK31\t\t\t\t\t\t\t\t    \n");
}

TEST_F(CliListTest, CsvQuotesAsRfc4180) {
  ASSERT_EQ(Run({"--csv", "--mode", "cw"}), 0) << err_;
  std::vector<std::string> lines = Lines(out_);
  // The title and one row: JE1PSK has another mode, and JR3ZZZ, though CW, is not listed.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "No,Call,Date,Time,His,My,Freq,Mode,Code,G･L,QSL,Name,ＱＴＨ,Remarks１,Remarks２,DC12");
  // Only the field with the comma and quotes is quoted, its inner quotes doubled. The tab stays a
  // tab here, as it separates nothing in this format.
  EXPECT_EQ(lines[1],
            "2,JA1ABC/1,24/03/05,12:34,599,579,7.010,CW,100110,PM95,J,山田,東京都,"
            "\"a,b \"\"q\"\"\",tab\there,D 1 ");
}

TEST_F(CliListTest, NoMatchPrintsNothingAndSaysSoOnStderr) {
  // Finding nothing is not an error: the status is 0, and even the title line is left out.
  ASSERT_EQ(Run({"--freq", "1200"}), 0);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, "該当データは見つかりません！\n");
}

TEST_F(CliListTest, ErrorsGoToStderrWithStatus1) {
  // Besides missing options and a missing file, --csv must refuse a value, and a word that belongs
  // to no option is not ignored.
  const std::vector<std::vector<std::string>> cases = {
      {"list", "--log", mst_},
      {"list", "--users", usr_},
      {"list", "--users", usr_, "--log", dir_.File("none.mst")},
      {"list", "--users", usr_, "--log", mst_, "--csv=yes"},
      {"list", "--users", usr_, "--log", mst_, "stray"},
  };
  zntest::ExpectCliRefuses(cases);
}

// What a command prints that cannot reach stdout (a full disk, a closed
// stdout) fails it with status 1 and a message, the usage too.
TEST_F(CliListTest, OutputThatCannotBeWrittenFails) {
  // Each command needs something to print, since empty output could not fail.
  const std::vector<std::vector<std::string>> commands = {
      {"list", "--users", usr_, "--log", mst_},
      {"list", "--users", usr_, "--log", mst_, "--csv"},
      {"missing", "--users", usr_, "--log", mst_, "--mode", "FT8"},
      {"summary", "--users", usr_, "--log", mst_},
      {"award", "--users", usr_, "--log", mst_, "--call", "JA1ABC"},
      {"--help"},
  };
  // /dev/full opens normally and fails only when written to, so short output that is still
  // buffered shows the error at the flush. With >&- there is no descriptor 1 at all.
  for (const char* redirect : {">/dev/full", ">&-"}) {
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(std::string(redirect) + " " + testing::PrintToString(command));
      std::vector<std::string> words = {"sh", "-c", std::string("exec \"$0\" \"$@\" ") + redirect,
                                        zntest::CliPath()};
      words.insert(words.end(), command.begin(), command.end());
      std::string out, err;
      EXPECT_EQ(zntest::RunProgram(words, &out, &err), 1);
      // Only the common start of the message is compared, as what could not be written differs
      // between commands.
      EXPECT_NE(err.find("pemrick-cli: cannot write the"), std::string::npos) << err;
    }
  }
}

TEST_F(CliListTest, RecordThatCannotBeShownIsAnErrorNotACopyOfTheRowBefore) {
  // Damage the last record (JE1PSK) so that its call sign, frequency and
  // mode still read, but not its whole text: the record table, 72 bytes a
  // record with the length of the texts at byte 58, lies before the check
  // table (4 bytes a record) that ends the file; the count is at byte 24.
  std::fstream file(mst_, std::ios::in | std::ios::out | std::ios::binary);
  unsigned char count[4];
  file.seekg(24);
  file.read(reinterpret_cast<char*>(count), sizeof(count));
  file.seekg(0, std::ios::end);
  std::streamoff last = static_cast<std::streamoff>(file.tellg()) - 72 - 4 * count[0];
  unsigned char entry[72];
  file.seekg(last);
  file.read(reinterpret_cast<char*>(entry), sizeof(entry));
  int freq_at = entry[60] | entry[61] << 8;
  int shortened = freq_at + 7 + 6;  // "14.070" and "PSK31" with their zeros
  file.seekp(last + 58);
  file.put(static_cast<char>(shortened & 0xFF));
  file.put(static_cast<char>(shortened >> 8));
  file.close();

  // The record fails its check: its row shows its number alone, and the
  // run ends in an error that names the record and the damaged log.
  EXPECT_EQ(Run({}), 1);
  std::vector<std::string> lines = Lines(out_);
  ASSERT_EQ(lines.size(), 3u) << out_;
  EXPECT_EQ(lines[1].substr(0, 11), "2\tJA1ABC/1\t");
  EXPECT_EQ(lines[2], "3\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t    ");
  EXPECT_NE(err_.find("cannot read record 3"), std::string::npos) << err_;
  EXPECT_NE(err_.find("the log " + mst_ + " is damaged"), std::string::npos) << err_;
}

// The rows against a plain reading of the rules on a random log that the
// other tests do not use; each row's fields are those of its own record.
TEST(CliListReferenceTest, AgreesWithTheReferenceOnARandomLog) {
  zntest::RandomData data = zntest::MakeRandomData(4242, 200, 4000);
  zntest::TempDir dir;
  std::string error;
  ASSERT_TRUE(zntest::WriteUsers(dir.File("UserList.usr"), data.users, &error)) << error;
  ASSERT_TRUE(zntest::WriteLog(dir.File("log.mst"), data.contacts, &error)) << error;
  const std::pair<const char*, const char*> conditions[] = {
      {"", ""}, {"7", ""}, {"", "cw"}, {"14", "PSK31"}};
  for (const auto& [freq, mode] : conditions) {
    SCOPED_TRACE(std::string("freq '") + freq + "' mode '" + mode + "'");
    std::string upper_mode = mode;
    // ReferenceList wants the mode in capitals, while the command gets it as typed and has to
    // convert it itself. The cast keeps toupper defined for negative char values.
    for (char& c : upper_mode) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    std::vector<int32_t> expected = zntest::ReferenceList(data, freq, upper_mode);
    // With no match the command would print no title line, and the checks below count on one.
    ASSERT_FALSE(expected.empty());
    std::string out, err;
    ASSERT_EQ(zntest::RunCli({"list", "--users", dir.File("UserList.usr"), "--log",
                              dir.File("log.mst"), "--freq", freq, "--mode", mode},
                             &out, &err),
              0)
        << err;
    std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), expected.size() + 1);
    EXPECT_EQ(lines[0] + "\n", kTitles);
    for (size_t i = 0; i < expected.size(); ++i) {
      // Record numbers start at 1 and the array at 0.
      const Contact& contact = data.contacts[expected[i] - 1];
      std::vector<std::string> fields;
      std::stringstream row(lines[i + 1]);
      std::string field;
      while (std::getline(row, field, '\t')) fields.push_back(field);
      // Field 11 is the highest one read below.
      ASSERT_GE(fields.size(), 12u) << lines[i + 1];
      EXPECT_EQ(fields[0], std::to_string(expected[i]));
      EXPECT_EQ(fields[1], contact.call);
      EXPECT_EQ(fields[7], contact.mode);
      EXPECT_EQ(fields[11], contact.name);
    }
  }
}

}  // namespace
