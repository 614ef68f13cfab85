// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// znlog run as an operator runs it, on small files written here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/znlog_fixture.h"

namespace {

using testsupport::TempDir;

// Drives the znlog program from outside: a test writes small input files, runs a command through
// Znlog(), then judges it by exit status, by text in stderr and by what info and dump print about
// the files it made. The expected statuses are 0 for success, 1 for a command that fails on its
// data or files, and 2 for wrong arguments. The class adds nothing to its base; googletest builds
// a new fixture per test, so no test sees another's folder. Within a test the order counts, since
// later commands work on files that earlier ones left.
class ZnlogTest : public ZnlogFixture {};

// Three contacts, one of them without a call sign; UTF-8 with a Japanese
// name whose length a logger wrote in characters.
const char kAdif[] =
    "Exported for a test\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>TEST <EOH>\r\n"
    "<call:6>ja1abc <qso_date:8>20240315 <time_on:6>093015 <rst_sent:3>599 <rst_rcvd:3>579 "
    "<freq:6:N>14.025 <mode:2>CW <cnty:6>100105 <gridsquare:6>PM95ur <qsl_sent:1>Y "
    "<qsl_rcvd:1>Y <lotw_qsl_rcvd:1>Y <name:2>山田 <qth:9>東京都 <comment:2>FB <notes:5>again "
    "<eor>\r\n"
    "<CALL:0> <QSO_DATE:8>20240316 <NAME:3>Ken <EOR>\r\n"
    "<CALL:8>JH2XYZ/1 <QSO_DATE:8>20240317 <TIME_ON:4>2359 <BAND:3>40m <MODE:3>SSB "
    "<SUBMODE:3>LSB <QSL_SENT:1>N <EQSL_QSL_RCVD:1>Y <QSL_SENT_VIA:1>D <EOR>\r\n";

// Sixteen tab-separated cells to a row, the last of them four characters wide with blanks kept.
// The rows are numbered by what was stored, so the file's third record is row 2 here. Values are
// normalised on the way: ja1abc becomes upper case, 093015 loses its seconds, and the second row's
// 7 comes from BAND 40m, as that record has no FREQ.
const char kAdifDump[] =
    "1\tJA1ABC\t24/03/15\t09:30\t599\t579\t14.025\tCW\t100105\tPM95ur\tY/Y\t山田\t東京都\tFB\tagain"
    "\t C1 \n"
    "2\tJH2XYZ/1\t24/03/17\t23:59\t\t\t7\tSSB\t\t\tN/-\t\t\t\t\tD  2\n";

TEST_F(ZnlogTest, ImportAdifInfoDumpRoundTrip) {
  TempDir::Write(Path("log.adi"), kAdif);
  Result r = Znlog({"import-adif", Path("log.adi"), Path("log.mst")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("3 records read, 2 imported, 1 skipped (1 without a call sign)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("log.adi:4: record 2: without a call sign; skipped"), std::string::npos)
      << r.err;
  // The name declares 2 but its two characters take 6 bytes in UTF-8. The QTH's 9 is a true byte
  // count for three characters, so the input mixes both ways of counting.
  EXPECT_NE(r.err.find("values had their length in characters"), std::string::npos) << r.err;

  r = Znlog({"info", Path("log.mst")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "records: 2\n");
  r = Znlog({"dump", Path("log.mst")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kAdifDump);
}

TEST_F(ZnlogTest, ImportsCp932AndAdx) {
  // The same first contact in CP932 (lengths in bytes), detected and given.
  std::string cp932 =
      "<CALL:6>JA1ABC<QSO_DATE:8>20240315<TIME_ON:4>0930<FREQ:1>7<MODE:2>CW"
      "<NAME:4>\x8E\x52\x93\x63<QTH:6>\x93\x8C\x8B\x9E\x93\x73<EOR>\n";
  TempDir::Write(Path("sjis.adi"), cp932);
  // Shared by the CP932 and the ADX halves: whichever encoding or format the contact comes in, the
  // dump must be this same UTF-8 row. Fields the inputs don't give stay as empty cells.
  const char kDump[] = "1\tJA1ABC\t24/03/15\t09:30\t\t\t7\tCW\t\t\t\t山田\t東京都\t\t\t    \n";
  // The empty string means that no --encoding is passed, which leaves znlog to detect CP932
  // itself.
  for (const char* enc : {"", "cp932"}) {
    // Both passes write sjis.mst, so without --force the second would be refused.
    std::vector<std::string> args = {"import-adif", "--force"};
    if (*enc) args.insert(args.end(), {"--encoding", enc});
    args.insert(args.end(), {Path("sjis.adi"), Path("sjis.mst")});
    Result r = Znlog(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Znlog({"dump", Path("sjis.mst")}).out, kDump) << enc;
  }

  TempDir::Write(
      Path("log.adx"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><HEADER/><RECORDS>\n"
      "<RECORD><CALL>JA1ABC</CALL><QSO_DATE>20240315</QSO_DATE><TIME_ON>0930</TIME_ON>"
      "<FREQ>7</FREQ><MODE>CW</MODE><NAME_INTL>山田</NAME_INTL><QTH_INTL>東京都</QTH_INTL>"
      "</RECORD>\n</RECORDS></ADX>\n");
  Result r = Znlog({"import-adif", Path("log.adx"), Path("adx.mst")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Znlog({"dump", Path("adx.mst")}).out, kDump);
}

TEST_F(ZnlogTest, RefusesToReplaceWithoutForce) {
  TempDir::Write(Path("a.adi"), "<CALL:6>JA1ABC<FREQ:1>7<EOR>");
  // Two records against the one in a.adi, so the count that info prints tells which import the log
  // holds.
  TempDir::Write(Path("b.adi"), "<CALL:6>JH2XYZ<FREQ:1>7<EOR><CALL:6>JR3QQQ<FREQ:1>7<EOR>");
  ASSERT_EQ(Znlog({"import-adif", Path("a.adi"), Path("log.mst")}).status, 0);
  std::string before = TempDir::Read(Path("log.mst"));

  Result r = Znlog({"import-adif", Path("b.adi"), Path("log.mst")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
  // Compares the bytes, not just the record count, so a refused import that altered the log in any
  // way would show.
  EXPECT_EQ(TempDir::Read(Path("log.mst")), before);

  r = Znlog({"import-adif", "--force", Path("b.adi"), Path("log.mst")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Znlog({"info", Path("log.mst")}).out, "records: 2\n");

  // The same rule for user lists: the first import creates the file, the repeat is refused, and
  // --force lets it through.
  TempDir::Write(Path("u.csv"), "JA1ABC,Taro\n");
  ASSERT_EQ(Znlog({"import-users", Path("u.csv"), Path("UserList.usr")}).status, 0);
  EXPECT_EQ(Znlog({"import-users", Path("u.csv"), Path("UserList.usr")}).status, 1);
  EXPECT_EQ(Znlog({"import-users", "--force", Path("u.csv"), Path("UserList.usr")}).status, 0);
}

// Damaged input with --strict: the place is named, the status is 1 and
// nothing is written.
TEST_F(ZnlogTest, DamagedInputLeavesNothing) {
  struct Bad {
    const char* name;
    std::string text;
    const char* where;
  } cases[] = {
      {"cut.adi", "<CALL:6>JA1ABC<EOR>\n<CALL:6>JH2XYZ<NAME:20>Ta", "cut.adi:2: byte offset 34:"},
      {"tag.adi", "<CALL:6>JA1ABC<EOR>\n\n<CALL:six>JH2XYZ<EOR>", "tag.adi:3: byte offset 21:"},
      {"nocall.adi", "<NAME:3>Ken<EOR>", "no record to import"},
      {"bad.adx", "<?xml version=\"1.0\"?><ADX><RECORDS><RECORD><CALL>JA1", "bad.adx:1:"},
      {"empty.adi", "", "no record to import"},
  };
  for (const Bad& b : cases) {
    TempDir::Write(Path(b.name), b.text);
    Result r = Znlog({"import-adif", "--strict", Path(b.name), Path("out.mst")});
    EXPECT_EQ(r.status, 1) << b.name;
    EXPECT_NE(r.err.find(b.where), std::string::npos) << b.name << ": " << r.err;
    // Comparing the whole folder, not just looking for out.mst, also catches a stray index or
    // temporary file.
    EXPECT_EQ(dir_.List(), (std::set<std::string>{b.name})) << b.name;
    // The next case expects its own input to be the only file in the folder.
    std::remove(Path(b.name).c_str());
  }

  TempDir::Write(Path("u.csv"), "Call,Name\nJA1ABC,\"Taro\n");
  Result r = Znlog({"import-users", Path("u.csv"), Path("UserList.usr")});
  EXPECT_EQ(r.status, 1);
  // The header line takes 10 bytes and JA1ABC with its comma 7, so the quote that opens the field
  // is at byte 17.
  EXPECT_NE(r.err.find("u.csv:2: byte offset 17: a quoted field is not closed"), std::string::npos)
      << r.err;
  EXPECT_EQ(dir_.List(), (std::set<std::string>{"u.csv"}));

  r = Znlog({"import-adif", Path("missing.adi"), Path("out.mst")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missing.adi"), std::string::npos) << r.err;
}

TEST_F(ZnlogTest, ImportUsersInfoDump) {
  TempDir::Write(Path("club.csv"),
                 "\xEF\xBB\xBF"
                 "コールサイン,名前\r\n"
                 " ja1abc ,山田太郎\r\n"
                 "JH2XYZ,\"鈴木, 花子\"\r\n"
                 ",名無し\r\n"
                 "JA1ABC,山田太郎\r\n");
  Result r = Znlog({"import-users", Path("club.csv"), Path("UserList.usr")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The header is not counted as a row, and the repeated call is among the 3 imported.
  EXPECT_NE(r.err.find("4 rows read, 3 users imported, 1 skipped (1 without a call sign)"),
            std::string::npos)
      << r.err;
  // Line numbers do count the header. The first entry was written in lower case with blanks around
  // it, yet the repeat is still matched to it.
  EXPECT_NE(r.err.find("club.csv:5: JA1ABC listed again (first on line 2); kept"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Znlog({"info", Path("UserList.usr")}).out, "users: 3\n");
  r = Znlog({"dump", Path("UserList.usr")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\tJA1ABC\t山田太郎\n2\tJH2XYZ\t鈴木, 花子\n3\tJA1ABC\t山田太郎\n");
}

// A user list with an entry that cannot be read (its call sign's length
// zeroed) dumps the users before it and fails, as a log's dump does at a
// record that cannot be read.
TEST_F(ZnlogTest, DumpStopsWithAnErrorAtAUserThatCannotBeRead) {
  TempDir::Write(Path("u.csv"), "JA1ABC,Taro\nJH2XYZ,Jiro\nJR3QQQ,Saburo\n");
  ASSERT_EQ(Znlog({"import-users", Path("u.csv"), Path("UserList.usr")}).status, 0);
  std::string bytes = TempDir::Read(Path("UserList.usr"));
  uint64_t table = 0;  // the header's u64 at byte 32: where the 16-byte entries start
  // Little-endian: starting from the highest byte, each turn shifts the sum up and adds the next
  // lower one, so bytes 40 01 00 ... (hex) give 0x140. The cast keeps a byte of 0x80 or more from
  // being sign-extended over the bits above it.
  for (int i = 7; i >= 0; --i) table = table << 8 | static_cast<unsigned char>(bytes[32 + i]);
  // Skips user 1's 16-byte entry, then 8 bytes into user 2's. A table at 64 would put the length
  // at 88 to 91.
  const size_t length_at = static_cast<size_t>(table) + 16 + 8;  // user 2's call-sign length
  // Must come before the fill, which would otherwise write beyond the string if the header gave an
  // unexpected offset.
  ASSERT_LE(length_at + 4, bytes.size());
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(length_at), 4, '\0');
  TempDir::Write(Path("UserList.usr"), bytes);

  Result r = Znlog({"dump", Path("UserList.usr")});
  EXPECT_EQ(r.status, 1);
  // User 1 stays on stdout although the command fails; user 3, whose entry is intact, is not
  // printed.
  EXPECT_EQ(r.out, "1\tJA1ABC\tTaro\n");
  EXPECT_NE(r.err.find("user 2 cannot be read"), std::string::npos) << r.err;
}

TEST_F(ZnlogTest, ReindexRestoresMissingIndex) {
  TempDir::Write(Path("u.csv"), "JA1ABC,Taro\nJH2XYZ,Jiro\n");
  ASSERT_EQ(Znlog({"import-users", Path("u.csv"), Path("UserList.usr")}).status, 0);
  // Shows that the import made an index, so that removing it below really changes something.
  ASSERT_TRUE(testsupport::Exists(Path("UserList.udx")));
  std::remove(Path("UserList.udx").c_str());
  Result r = Znlog({"info", Path("UserList.usr")});
  EXPECT_NE(r.err.find("index is missing or stale"), std::string::npos) << r.err;
  ASSERT_EQ(Znlog({"reindex", Path("UserList.usr")}).status, 0);
  r = Znlog({"info", Path("UserList.usr")});
  EXPECT_EQ(r.out, "users: 2\n");
  // An empty stderr is the proof that the index was accepted: the warning seen above is gone.
  EXPECT_EQ(r.err, "");

  TempDir::Write(Path("a.adi"), "<CALL:6>JA1ABC<FREQ:1>7<EOR>");
  ASSERT_EQ(Znlog({"import-adif", Path("a.adi"), Path("log.mst")}).status, 0);
  std::remove(Path("log.ndx").c_str());
  ASSERT_EQ(Znlog({"reindex", Path("log.mst")}).status, 0);
  EXPECT_TRUE(testsupport::Exists(Path("log.ndx")));
  EXPECT_EQ(Znlog({"info", Path("log.mst")}).out, "records: 1\n");

  // With no log to build from, reindex has to fail.
  EXPECT_EQ(Znlog({"reindex", Path("nothing.mst")}).status, 1);
}

TEST_F(ZnlogTest, UsageErrors) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {},
           {"frobnicate"},
           {"info"},
           {"info", "a", "b"},
           {"import-adif", "in.adi"},
           {"import-adif", "--encoding", "latin1", "in.adi", "out.mst"},
           {"import-adif", "--encoding"},
           {"import-adif", "in.adi", "out.txt"},
           {"import-users", "in.csv", "out.mst"},
           {"dump", "--force", "x.mst"},
       }) {
    Result r = Znlog(args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
    // Either message will do: the general usage text, or the one about what a file's name ends in.
    EXPECT_TRUE(r.err.find("usage: znlog") != std::string::npos ||
                r.err.find("ends in") != std::string::npos)
        << r.err;
  }
  // The arguments are well formed and only the file is missing, so the status is 1, not 2.
  Result r = Znlog({"info", Path("none.mst")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("none.mst"), std::string::npos);
}

// A result that cannot reach stdout (a full disk, a closed stdout) fails the
// command with a message, for every command that prints one.
TEST_F(ZnlogTest, OutputThatCannotBeWrittenFails) {
  ASSERT_EQ(Znlog({"demo", Path("d")}).status, 0);
  // The demo needs --force here because the folder d was already filled above.
  const std::vector<std::vector<std::string>> commands = {
      {"info", Path("d/demo.mst")},
      {"info", Path("d/UserList.usr")},
      {"dump", Path("d/demo.mst")},
      {"dump", Path("d/UserList.usr")},
      {"reindex", Path("d/demo.mst")},
      {"demo", "--force", Path("d")},
      {"--help"},
  };
  // Writes to /dev/full fail with "no space left". The other form starts znlog with descriptor 1
  // closed, and as open() hands out the lowest free number, a file opened later could land on it.
  for (const char* redirect : {">/dev/full", ">&-"}) {
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(std::string(redirect) + " " + testing::PrintToString(command));
      // sh takes the first word after the script as $0 and the rest as $@, so ZNLOG_PATH is what
      // gets run and the quotes keep each argument whole. Znlog() cannot be used, as it has no way
      // to redirect stdout.
      std::vector<std::string> words = {"sh", "-c", std::string("exec \"$0\" \"$@\" ") + redirect,
                                        ZNLOG_PATH};
      words.insert(words.end(), command.begin(), command.end());
      Result r;
      r.status = zntest::RunProgram(words, &r.out, &r.err);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("znlog: cannot write the"), std::string::npos) << r.err;
    }
  }
}

// The demo: the same records on every run, with what the program needs to
// show (users worked often, never, stations not listed, portable calls,
// several bands and modes).
TEST_F(ZnlogTest, DemoIsDeterministicAndVaried) {
  ASSERT_EQ(Znlog({"demo", Path("a")}).status, 0);
  ASSERT_EQ(Znlog({"demo", Path("b/c")}).status, 0);
  for (const char* f : {"UserList.usr", "UserList.udx", "demo.mst", "demo.ndx"}) {
    // Only the sizes are compared for the raw files; the contents are compared below through their
    // dumps.
    EXPECT_EQ(TempDir::Read(Path("a/") + f).size(), TempDir::Read(Path("b/c/") + f).size()) << f;
  }
  std::string users = Znlog({"dump", Path("a/UserList.usr")}).out;
  std::string log = Znlog({"dump", Path("a/demo.mst")}).out;
  EXPECT_EQ(users, Znlog({"dump", Path("b/c/UserList.usr")}).out);
  EXPECT_EQ(log, Znlog({"dump", Path("b/c/demo.mst")}).out);

  EXPECT_EQ(Znlog({"demo", Path("a")}).status, 1);  // not without --force
  EXPECT_EQ(Znlog({"demo", "--force", Path("a")}).status, 0);

  std::set<std::string> listed;
  std::istringstream us(users);
  for (std::string line; std::getline(us, line);) {
    std::vector<std::string> cells;
    std::istringstream ls(line);
    for (std::string c; std::getline(ls, c, '\t');) cells.push_back(c);
    ASSERT_EQ(cells.size(), 3u) << line;
    EXPECT_FALSE(cells[2].empty()) << line;
    // Cut to six characters to match the keys made from the log below. The set therefore counts
    // distinct beginnings, not rows.
    listed.insert(cells[1].substr(0, 6));
  }
  EXPECT_GE(listed.size(), 200u);

  std::map<std::string, int> worked;  // listed call (6 characters) -> contacts
  std::set<std::string> modes, freqs;
  int records = 0, portable = 0, unlisted = 0;
  std::istringstream ls(log);
  for (std::string line; std::getline(ls, line);) {
    std::vector<std::string> cells;
    std::istringstream cs(line);
    for (std::string c; std::getline(cs, c, '\t');) cells.push_back(c);
    // getline gives no cell after a trailing tab, so this count relies on the last column being
    // printed even when it is blank, as four spaces.
    ASSERT_EQ(cells.size(), 16u) << line;
    ++records;
    std::string call = cells[1];
    if (call.find('/') != std::string::npos) ++portable;
    // Drops a portable suffix: JA1AB/1 has its slash at 5 and gives JA1AB. Without a slash find
    // returns npos, and the minimum is 6.
    std::string key = call.substr(0, std::min<size_t>(6, call.find('/')));
    if (listed.count(key)) {
      ++worked[key];
    } else {
      ++unlisted;
    }
    modes.insert(cells[7]);
    freqs.insert(cells[6]);
  }
  EXPECT_GE(records, 2000);
  EXPECT_GT(portable, 20);
  EXPECT_GT(unlisted, 50);
  // The keys of worked are all taken from listed, so a smaller size means that at least one listed
  // call has no contact.
  EXPECT_LT(worked.size(), listed.size());  // some users never worked
  int often = 0;
  // Adds 1 for each call with 50 contacts or more, as the comparison converts to 0 or 1.
  for (auto& [call, n] : worked) often += n >= 50;
  EXPECT_GE(often, 3);
  for (const char* m : {"CW", "SSB", "FT8", "RTTY", "PSK31", "FM"})
    EXPECT_TRUE(modes.count(m)) << m;
  // Matches the whole cell as dumped: a record on 7.026 would not count as 7.
  for (const char* f : {"1.9", "7", "14", "144", "430"}) EXPECT_TRUE(freqs.count(f)) << f;
}

}  // namespace
