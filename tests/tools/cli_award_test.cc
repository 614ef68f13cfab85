// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick-cli award, run as a program on files made by the library's writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/zn_test_support.h"

namespace {

using zntest::Contact;
using zntest::Sjis;
using zntest::User;

// Only the ASCII blank goes; line ends and full-width blanks stay, so a phrase looked for
// afterwards must stand on one line of the page. UTF-8 never uses the blank's byte inside a longer
// character, so Japanese text comes through whole.
std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// Each test gets a fresh directory with a user list and a log small enough to count by hand. Award
// builds a command line on them, Run executes one, and out_ and err_ hold what the latest Run
// printed.
class CliAwardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list holds the awkward cases: JA1ABC stands twice and counts twice, JA1AB is a prefix of
    // it and must not match it, JA2XYZW is longer than the 6 characters compared, and JH9NOT was
    // never worked.
    std::vector<User> users = {{"JA1ABC", Sjis("山田太郎")},
                               {"JA1AB", "B"},
                               {"JA2XYZW", "C"},
                               {"JA1ABC", "E"},
                               {"JH9NOT", "F"}};
    // Over 6 characters JA1ABC matches records 1, 2 and 3 (the /1 falls outside), JA1AB record 4
    // and JA2XYZW record 5; JR3ZZZ is not listed. With JA1ABC listed twice that makes 4 stations
    // worked and 3 + 1 + 1 + 3 = 8 contacts, the figures the tests below build on.
    std::vector<Contact> log = {{"JA1ABC", "7.050", "CW"},   {"JA1ABC", "14.074", "SSB"},
                                {"JA1ABC/1", "7.010", "CW"}, {"JA1AB", "21.2", "CWR"},
                                {"JA2XYZ", "7.020", "CW"},   {"JR3ZZZ", "7", "CW"}};
    std::string error;
    ASSERT_TRUE(zntest::WriteUsers(usr_, users, &error)) << error;
    ASSERT_TRUE(zntest::WriteLog(mst_, log, &error)) << error;
  }

  // Both strings are emptied first, so a check after a run can't pass on text left by the one
  // before.
  int Run(std::vector<std::string> args) {
    out_.clear();
    err_.clear();
    return zntest::RunCli(args, &out_, &err_);
  }
  // Only builds the words, with the fixture's two files filled in; the caller hands them to Run or
  // puts them behind another program.
  std::vector<std::string> Award(std::vector<std::string> more) {
    std::vector<std::string> args = {"award", "--users", usr_, "--log", mst_};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // Must stay declared before the two paths, because members are initialised in order of
  // declaration and both paths are made from it.
  zntest::TempDir dir_;
  std::string usr_ = dir_.File("UserList.usr");
  std::string mst_ = dir_.File("log.mst");
  std::string out_, err_;
};

TEST_F(CliAwardTest, PrintsTheCountAloneForEachCondition) {
  struct {
    std::vector<std::string> args;
    // The whole of stdout, newline included. On 7 MHz records 1, 3 and 5 remain: 3 stations, and 2
    // + 1 + 2 = 5 contacts. CW doesn't take in CWR, as the two differ within the 4 characters
    // compared. The call sign given is the holder's and doesn't filter, and a count of 0 still
    // ends with status 0.
    const char* out;
  } cases[] = {
      {{"--call", "JA1ABC"}, "4\n"},
      {{"--call", "JA1ABC", "--contacts"}, "8\n"},
      {{"--call", "JA1ABC", "--freq", "7"}, "3\n"},
      {{"--call", "JA1ABC", "--freq", "7", "--contacts"}, "5\n"},
      {{"--call", "JA1ABC", "--mode", "CW"}, "3\n"},
      {{"--call", "JA1ABC", "--mode", "cw", "--contacts"}, "5\n"},  // the box upper-cases
      {{"--call", "JA1ABC", "--mode", "CWR"}, "1\n"},
      {{"--call", "JA1ABC", "--freq=14", "--mode=SSB", "--contacts"}, "2\n"},
      {{"--call", "NOBODY", "--freq", "1200"}, "0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(Run(Award(c.args)), 0) << err_;
    EXPECT_EQ(out_, c.out);
    EXPECT_EQ(err_, "");
  }
}

// The operator's exports instead of the library's files: the same counts,
// through copies under the data folder, imported again when the export
// changes.
TEST_F(CliAwardTest, TakesExportsAsTheyAre) {
  std::string data = dir_.File("data");
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  zntest::TempDir::Write(dir_.File("club.csv"),
                         "Call,Name\nJA1ABC,山田太郎\nJA1AB,B\nJA2XYZW,C\nJA1ABC,E\nJH9NOT,F\n");
  std::string adif =
      "<EOH><CALL:6>JA1ABC<FREQ:5>7.050<MODE:2>CW<EOR><CALL:6>JA1ABC<FREQ:6>14.074<MODE:3>SSB"
      "<SUBMODE:3>USB<EOR><CALL:8>JA1ABC/1<FREQ:5>7.010<MODE:2>CW<EOR><CALL:5>JA1AB<FREQ:4>21.2"
      "<MODE:3>CWR<EOR><CALL:6>JA2XYZ<FREQ:5>7.020<MODE:2>CW<EOR><CALL:6>JR3ZZZ<FREQ:1>7"
      "<MODE:2>CW<EOR>";
  zntest::TempDir::Write(dir_.File("log.adi"), adif);
  for (std::vector<std::string> c : {std::vector<std::string>{"--call", "JA1ABC"},
                                     {"--call", "JA1ABC", "--contacts", "--freq", "7"},
                                     {"--call", "JA1ABC", "--contacts", "--mode", "SSB"}}) {
    ASSERT_EQ(Run(Award(c)), 0) << err_;
    std::string from_files = out_;
    std::vector<std::string> args = {"award", "--users", dir_.File("club.csv"), "--log",
                                     dir_.File("log.adi")};
    args.insert(args.end(), c.begin(), c.end());
    ASSERT_EQ(Run(args), 0) << err_;
    EXPECT_EQ(out_, from_files) << testing::PrintToString(c);
    EXPECT_EQ(err_, "");  // clean imports say nothing
  }
  EXPECT_TRUE(std::filesystem::exists(data + "/pemrick/logs"));
  EXPECT_TRUE(std::filesystem::exists(data + "/pemrick/users"));

  // One more contact, and one the export cannot hold in full: counted, and
  // said on stderr in znlog's words (only the added records were read).
  adif += "<CALL:6>JA1AB<FREQ:1>7<EOR><CALL:6>JA2XYZ<NAME:x>y<EOR>";
  zntest::TempDir::Write(dir_.File("log.adi"), adif);
  ASSERT_EQ(Run({"award", "--users", dir_.File("club.csv"), "--log", dir_.File("log.adi"), "--call",
                 "JA1ABC", "--contacts"}),
            0)
      << err_;
  EXPECT_NE(
      err_.find("6 records read before, then 2 records read, 1 imported, 1 skipped (1 damaged)"),
      std::string::npos)
      << err_;
  unsetenv("XDG_DATA_HOME");
}

TEST_F(CliAwardTest, ErrorsGoToStderrWithStatus1) {
  // Copies the list without the index that WriteUsers put beside it, for the "no index" case
  // below.
  std::filesystem::copy_file(usr_, dir_.File("Stale.usr"));
  // Since a refusal leaves stdout empty, the case with the unwritable PDF path also shows that no
  // count is printed when the page fails. A repeated --call is refused, so neither value quietly
  // wins.
  const std::vector<std::vector<std::string>> cases = {
      {"award", "--users", usr_, "--log", mst_},            // no call
      {"award", "--log", mst_, "--call", "JA1ABC"},         // no user list
      {"award", "--users", usr_, "--call", "JA1ABC"},       // no log
      {"award", "--users", usr_, "--log", mst_, "--call"},  // no value
      {"award", "--users", usr_, "--log", mst_, "--call", "A", "--bogus"},
      {"award", "--users", dir_.File("none.usr"), "--log", mst_, "--call", "A"},
      {"award", "--users", usr_, "--log", dir_.File("none.mst"), "--call", "A"},
      {"award", "--users", mst_, "--log", usr_, "--call", "A"},                    // swapped
      {"award", "--users", dir_.File("Stale.usr"), "--log", mst_, "--call", "A"},  // no index
      {"award", "--users", usr_, "--log", mst_, "--call", "A", "--pdf", "/nonexistent/x.pdf"},
      {"award", "--users", usr_, "--log", mst_, "--call", "A", "--call", "B"},
      {"frobnicate"},
      {},
  };
  zntest::ExpectCliRefuses(cases);
}

TEST_F(CliAwardTest, WritesTheCertificatePageWithTheHoldersName) {
  std::string pdf = dir_.File("page.pdf");
  // The call sign is typed in lower case, yet the page must show it in capitals and find the name.
  // JA1ABC is listed under two names, and the one on the page is that of the first entry.
  ASSERT_EQ(Run(Award({"--call", "ja1abc", "--freq", "7", "--pdf", pdf})), 0) << err_;
  EXPECT_EQ(out_, "3\n");
  EXPECT_EQ(err_, "");
  std::string text, err;
  ASSERT_EQ(zntest::RunProgram({"pdftotext", "-layout", pdf, "-"}, &text, &err), 0) << err;
  text = WithoutBlanks(text);  // the text's own blanks come out approximately
  EXPECT_NE(text.find("JA1ABC山田太郎様"), std::string::npos) << text;
  EXPECT_NE(text.find("ユーザー3局と交信"), std::string::npos) << text;
  EXPECT_NE(text.find("（但し、7MHzにて）"), std::string::npos) << text;
  EXPECT_NE(text.find("並びにスタッフ一同"), std::string::npos) << text;

  // A call sign that is not listed gets no name, not the last user's.
  ASSERT_EQ(Run(Award({"--call", "JR3ZZZ", "--pdf", pdf})), 0) << err_;
  ASSERT_EQ(zntest::RunProgram({"pdftotext", "-layout", pdf, "-"}, &text, &err), 0) << err;
  text = WithoutBlanks(text);
  EXPECT_NE(text.find("JR3ZZZ様"), std::string::npos) << text;
  EXPECT_EQ(text.find("山田"), std::string::npos) << text;
}

// A PDF that cannot be written whole fails the command, and the file that
// was there stays as it was, with nothing left beside it.
TEST_F(CliAwardTest, APdfNotWrittenWholeFailsAndKeepsTheFileThere) {
  namespace fs = std::filesystem;
  const std::string pdf = dir_.File("page.pdf");
  ASSERT_EQ(Run(Award({"--call", "JA1ABC", "--pdf", pdf})), 0) << err_;
  const std::string before = zntest::TempDir::Read(pdf);
  // The page has to be well over the 8 KiB limit used below; a smaller one would be written whole
  // and the first case would test nothing.
  ASSERT_GT(before.size(), 20000u);
  struct Case {
    const char* what;
    std::vector<std::string> words;  // before the tool's own
    std::string path;
  };
  // Ignoring XFSZ lasts through exec and turns an oversized write into an error the tool can
  // report, where the signal would kill it. With sh -c the word after the script becomes $0 and
  // the rest $@, so the tool's path must come right after the script.
  const Case cases[] = {
      // Files may not grow past 8 KiB: Qt's own writes stop short too.
      {"a limit on file sizes", {"sh", "-c", "trap '' XFSZ; ulimit -f 8; exec \"$0\" \"$@\""}, pdf},
      {"a full disk", {}, "/dev/full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words = c.words;
    // Another call sign and --contacts give a different page, so the comparison with the old bytes
    // would notice if this one got through.
    for (const std::string& w : Award({"--call", "JA2XYZ", "--contacts", "--pdf", c.path}))
      words.push_back(w);
    // Puts the tool between the wrapper's words and its own arguments; without a wrapper the
    // position is 0 and the tool comes first.
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(c.words.size()), zntest::CliPath());
    std::string out, err;
    EXPECT_EQ(zntest::RunProgram(words, &out, &err), 1);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("cannot write the PDF file " + c.path), std::string::npos) << err;
    EXPECT_EQ(zntest::TempDir::Read(pdf), before);
    // A temporary file is recognised by a leading dot; the names the test itself uses have none.
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();  // no temporary
  }
}

// The PDF is written under the name's bytes as given, through a symbolic
// link to the file it names, and without a display whatever platform the
// environment asks Qt for.
TEST_F(CliAwardTest, WritesThePdfUnderTheNameGivenWithoutADisplay) {
  namespace fs = std::filesystem;
  // The byte E9 would have to start a longer UTF-8 character, but a full stop follows it, so the
  // name can't be decoded and must reach the file system byte for byte.
  const std::string latin1 = dir_.File("caf\xE9.pdf");  // no UTF-8 text
  const std::string target = dir_.File("target.pdf"), link = dir_.File("link.pdf");
  // The target first holds a page for JA1ABC, so finding JR3ZZZ through the link later proves that
  // it was rewritten.
  ASSERT_EQ(Run(Award({"--call", "JA1ABC", "--pdf", target})), 0) << err_;
  fs::create_symlink(target, link);
  for (const std::string& pdf : {latin1, link}) {
    SCOPED_TRACE(pdf);
    std::string out, err;
    // The xcb platform needs an X display and both display variables are removed, so a tool that
    // obeyed the environment would fail here.
    ASSERT_EQ(zntest::RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                  "QT_QPA_PLATFORM=xcb", zntest::CliPath(), "award", "--users",
                                  usr_, "--log", mst_, "--call", "JR3ZZZ", "--pdf", pdf},
                                 &out, &err),
              0)
        << err;
    std::string text;
    ASSERT_EQ(zntest::RunProgram({"pdftotext", pdf, "-"}, &text, &err), 0) << err;
    EXPECT_NE(WithoutBlanks(text).find("JR3ZZZ様"), std::string::npos) << text;
  }
  // Renaming a finished file onto the link's own name would have replaced the link with a plain
  // file.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(zntest::TempDir::Read(target), zntest::TempDir::Read(link));
}

// Only --pdf loads the PDF module: a tool whose module is gone still counts,
// and says what is missing when asked for a PDF.
TEST_F(CliAwardTest, WithoutItsPdfModuleCountsAndRefusesOnlyThePdf) {
  namespace fs = std::filesystem;
  const fs::path built = fs::path(zntest::CliPath()).parent_path();
  const std::string alone = dir_.File("alone");
  fs::create_directory(alone);
  // Copies the tool and the library it counts with, leaving behind libpemrick-cli-pdf.so, the
  // module named in the message below.
  for (const char* f : {"pemrick-cli", "libzarnel50.so"})
    fs::copy_file(built / f, fs::path(alone) / f);
  const std::string cli = alone + "/pemrick-cli";
  std::string out, err;
  ASSERT_EQ(zntest::RunProgram({cli, "award", "--users", usr_, "--log", mst_, "--call", "JA1ABC"},
                               &out, &err),
            0)
      << err;
  EXPECT_EQ(out, "4\n");
  const std::string pdf = dir_.File("page.pdf");
  // The count alone worked a moment ago, but with --pdf it isn't printed either: the command
  // succeeds as a whole or not at all.
  EXPECT_EQ(zntest::RunProgram(
                {cli, "award", "--users", usr_, "--log", mst_, "--call", "JA1ABC", "--pdf", pdf},
                &out, &err),
            1);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("cannot load the PDF writer libpemrick-cli-pdf.so"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(pdf));
}

// The program against a plain reading of the rules on a random log that the
// other tests do not use.
TEST(CliAwardReferenceTest, AgreesWithTheReferenceOnARandomLog) {
  zntest::RandomData data = zntest::MakeRandomData(7310, 250, 4000);
  zntest::TempDir dir;
  std::string error;
  ASSERT_TRUE(zntest::WriteUsers(dir.File("UserList.usr"), data.users, &error)) << error;
  ASSERT_TRUE(zntest::WriteLog(dir.File("log.mst"), data.contacts, &error)) << error;
  // An empty text means no condition on that side. The modes are in capitals because
  // ReferenceAward takes them as the box would hold them.
  const std::pair<const char*, const char*> conditions[] = {
      {"", ""}, {"7", ""}, {"", "CW"}, {"14", "PSK31"}, {"", "FT8"}, {"21", "SSB"}};
  for (const auto& [freq, mode] : conditions) {
    for (bool contact : {false, true}) {
      SCOPED_TRACE(std::string("freq '") + freq + "' mode '" + mode + "'" +
                   (contact ? " contact" : " station"));
      // The call sign has no counterpart in ReferenceAward, as the holder doesn't affect the
      // count.
      std::vector<std::string> args = {"award",
                                       "--users",
                                       dir.File("UserList.usr"),
                                       "--log",
                                       dir.File("log.mst"),
                                       "--call",
                                       "JA1ZZZ",
                                       "--freq",
                                       freq,
                                       "--mode",
                                       mode};
      if (contact) args.push_back("--contacts");
      std::string out, err;
      ASSERT_EQ(zntest::RunCli(args, &out, &err), 0) << err;
      EXPECT_EQ(out, std::to_string(zntest::ReferenceAward(data, contact, freq, mode)) + "\n");
    }
  }
}

}  // namespace
