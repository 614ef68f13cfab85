// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick-cli's --confirmed, run as a program on files made by the library's
// writer: each command against counts worked by hand and against a plain
// reading of the rules, the names it refuses, and every output without it
// as it is without confirmations at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "award/certificate_text.h"
#include "port/cp932.h"
#include "query/conditions.h"
#include "query/questions.h"
#include "tests/support/zn_test_support.h"
#include "tests/tools/cli_files.h"

namespace {

using zntest::Contact;
using zntest::User;

// The bits a contact's flags are made of, joined with |: record 5 below carries kLotw | kEqsl,
// 0x60. kDirect lies outside the three that --confirmed can name, so a record with it alone must
// pass no confirmation list.
constexpr uint16_t kCard = 0x10, kLotw = 0x20, kEqsl = 0x40, kDirect = 0x08;

// The first field of every line after the title: the record numbers of a
// list, the call signs of the missing users.
std::vector<std::string> FirstFields(const std::string& out, char separator = '\t') {
  std::vector<std::string> firsts;
  std::vector<std::string> lines = Split(out, '\n');
  // Starting at 1 drops the title, so output of a title alone, or none, gives an empty vector.
  // Callers also compare the size, so an empty string after the final newline would count as a
  // row.
  for (size_t i = 1; i < lines.size(); ++i) {
    // A line without the separator is kept whole, since find then gives npos and substr runs to
    // the end. Quoted fields are not understood, which is enough for record numbers and call
    // signs.
    firsts.push_back(lines[i].substr(0, lines[i].find(separator)));
  }
  return firsts;
}

// pdftotext places blanks only approximately, so both the page and the expected line go through
// here before they are compared. Only the ASCII space goes: line breaks stay, and a phrase broken
// over two lines would not be found.
std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The flags are set after construction because the three-field constructor used here takes none.
// The strings are taken by value so they can be moved on into the contact.
Contact Confirmed(std::string call, std::string freq, std::string mode, uint16_t flags) {
  Contact c(std::move(call), std::move(freq), std::move(mode));
  c.flags = flags;
  return c;
}

class CliConfirmedTest : public CliFiles {
 protected:
  // Record by record: what it is confirmed by, and whose it is.
  void SetUp() override {
    // Worked without a filter: JA1ABC, JA1AB and JE1PSK are the stations counted, 3, with six
    // contacts, as JA1ABC/1 counts for JA1ABC. JH9NOT has no contact and so is missing under every
    // filter. Record 7 has all three confirmations but no listed user, so a count that forgot the
    // user list would show up wherever a confirmation is asked for.
    Write({{"JA1ABC", "A"}, {"JA1AB", "B"}, {"JE1PSK", "C"}, {"JH9NOT", "F"}},
          {
              Confirmed("JA1ABC", "7.050", "CW", kCard),              // 1
              Confirmed("JA1ABC", "14.074", "SSB", kLotw),            // 2
              Confirmed("JA1ABC/1", "7.010", "CW", 0),                // 3
              Confirmed("JA1AB", "7.02", "CW", kEqsl),                // 4
              Confirmed("JE1PSK", "14.070", "PSK31", kLotw | kEqsl),  // 5
              Confirmed("JE1PSK", "7.030", "CW", kDirect),            // 6: a card sent, none back
              Confirmed("JR3ZZZ", "7", "CW", kCard | kLotw | kEqsl),  // 7: not listed
          });
  }
};

TEST_F(CliConfirmedTest, EachCommandCountsThePassingContacts) {
  struct Case {
    std::string command;
    std::vector<std::string> more;
    std::string out;  // award: the count; list: record numbers; missing: calls
  };
  // A contact passes when it has at least one of the confirmations named, not all of them:
  // "card,lotw" takes records 1, 2 and 5, hence 3 contacts. Band and mode must hold for that same
  // contact, so lotw with 7 and CW gives 0, both listed LoTW records being on 14 MHz. A user is
  // missing when no single contact passes everything: for card on 7 only record 1 does, which
  // leaves JA1AB, JE1PSK and JH9NOT.
  const Case cases[] = {
      {"award", {"--call", "JA1ZZZ"}, "3"},
      {"award", {"--call", "JA1ZZZ", "--contacts"}, "6"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "card"}, "1"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "card", "--contacts"}, "1"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "lotw"}, "2"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "LoTW", "--contacts"}, "2"},
      {"award", {"--call", "JA1ZZZ", "--confirmed=eqsl"}, "2"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "CARD,lotw", "--contacts"}, "3"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "card,lotw,eqsl"}, "3"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "eqsl,Card,LOTW", "--contacts"}, "4"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", " lotw , eQSL ", "--contacts"}, "3"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "lotw", "--freq", "7", "--mode", "CW"}, "0"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "eqsl", "--freq", "7", "--mode", "cw"}, "1"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "card,eqsl", "--freq", "7", "--contacts"}, "2"},
      {"award", {"--call", "JA1ZZZ", "--confirmed", "lotw", "--mode", "PSK31"}, "1"},
      {"list", {}, "1 2 3 4 5 6"},
      {"list", {"--confirmed", "lotw"}, "2 5"},
      {"list", {"--confirmed", "card,eqsl", "--freq", "7"}, "1 4"},
      {"list", {"--confirmed", "card,lotw,eqsl", "--csv"}, "1 2 4 5"},
      {"missing", {}, "JH9NOT"},
      {"missing", {"--confirmed", "lotw"}, "JA1AB JH9NOT"},
      {"missing", {"--confirmed", "card,lotw,eqsl"}, "JH9NOT"},
      {"missing", {"--confirmed", "card", "--freq", "7"}, "JA1AB JE1PSK JH9NOT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + testing::PrintToString(c.more));
    ASSERT_EQ(Run(c.command, c.more), 0) << err_;
    EXPECT_EQ(err_, "");
    // award prints its count with no title above it, so FirstFields would throw the answer away;
    // it is compared whole instead.
    if (c.command == "award") {
      EXPECT_EQ(out_, c.out + "\n");
      continue;
    }
    // The separator follows the output asked for: commas with --csv, tabs otherwise.
    const bool csv = std::find(c.more.begin(), c.more.end(), "--csv") != c.more.end();
    std::string joined;
    for (const std::string& f : FirstFields(out_, csv ? ',' : '\t')) {
      joined += (joined.empty() ? "" : " ") + f;
    }
    EXPECT_EQ(joined, c.out) << out_;
  }
}

TEST_F(CliConfirmedTest, NothingPassingSaysSoOnStderr) {
  // LoTW records 2 and 5 are both on 14 MHz, so none is left on 7. An empty answer is still a
  // success: status 0, nothing on stdout and the message on stderr.
  ASSERT_EQ(Run("list", {"--confirmed", "lotw", "--freq", "7"}), 0) << err_;
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, "該当データは見つかりません！\n");
  // For missing, the empty answer is the opposite case, where every listed user has a passing
  // contact. JH9NOT would always remain in the first files, so they are replaced by one user with
  // one LoTW contact.
  Write({{"JA1ABC", "A"}}, {Confirmed("JA1ABC", "7", "CW", kLotw)});
  ASSERT_EQ(Run("missing", {"--confirmed", "lotw"}), 0) << err_;
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, "該当データは見つかりません！\n");
}

// The table keeps the rows and columns of every contact (a mode's head the
// log's one mode of its key) and counts only the confirmed ones in its
// cells.
TEST_F(CliConfirmedTest, SummaryCountsThePassingContactsInTheSameShape) {
  // Stations by LoTW: record 2 gives JA1ABC under SSB and record 5 gives JE1PSK under PSK31, both
  // on 14 MHz. The 7 MHz row and the CW column stay, filled with zeros.
  ASSERT_EQ(Run("summary", {"--confirmed", "lotw"}), 0) << err_;
  EXPECT_EQ(err_, "");
  EXPECT_EQ(out_,
            "Band    CW  PSK31  SSB  All\n"
            "7 MHz    0      0    0    0\n"
            "14 MHz   0      1    1    2\n"
            "All      0      1    1    2\n");
  ASSERT_EQ(Run("summary", {"--confirmed", "card,EQSL", "--contacts", "--tsv"}), 0) << err_;
  EXPECT_EQ(out_,
            "Band\tCW\tPSK31\tSSB\tAll\n"
            "7 MHz\t2\t0\t0\t2\n"
            "14 MHz\t0\t1\t0\t1\n"
            "All\t2\t1\t0\t3\n");
  // Totals of stations are not sums of their cells. JA1ABC passes on 7 MHz by record 1 and on 14
  // MHz by record 2, so each band shows 2 while the corner shows 3.
  ASSERT_EQ(Run("summary", {"--tsv", "--confirmed", "card,lotw,eqsl"}), 0) << err_;
  EXPECT_EQ(out_,
            "Band\tCW\tPSK31\tSSB\tAll\n"
            "7 MHz\t2\t0\t0\t2\n"
            "14 MHz\t0\t1\t1\t2\n"
            "All\t2\t1\t1\t3\n");
}

// Without --confirmed the flags change nothing: every command prints what
// it prints for the same log with no confirmation at all, byte for byte
// (the list but its column of the flags themselves).
TEST_F(CliConfirmedTest, WithoutTheOptionEveryOutputIsThatOfALogWithoutConfirmations) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
      {"award", {"--call", "JA1ZZZ"}},
      {"award", {"--call", "JA1ZZZ", "--contacts", "--freq", "7", "--mode", "CW"}},
      {"list", {}},
      {"list", {"--csv", "--freq", "7"}},
      {"missing", {"--mode", "SSB"}},
      {"summary", {}},
      {"summary", {"--contacts", "--tsv"}},
  };
  // The list's lines without their last field, the flags.
  auto comparable = [](const std::string& command, const std::string& out) {
    if (command != "list") return out;
    std::string lines;
    for (const std::string& line : Split(out, '\n')) {
      lines += line.substr(0, line.find_last_of(",\t")) + "\n";
    }
    return lines;
  };
  // These outputs must be taken before the second Write, which replaces the log with the flags.
  // They are matched to the commands by index later.
  std::vector<std::string> with_flags;
  for (const auto& [command, more] : commands) {
    ASSERT_EQ(Run(command, more), 0) << err_;
    EXPECT_EQ(err_, "");
    with_flags.push_back(comparable(command, out_));
  }
  // The same users and contacts as in SetUp, in the same order, with no flags given. A change to
  // the records there has to be made here too, or the outputs differ for reasons other than the
  // flags.
  Write({{"JA1ABC", "A"}, {"JA1AB", "B"}, {"JE1PSK", "C"}, {"JH9NOT", "F"}},
        {{"JA1ABC", "7.050", "CW"},
         {"JA1ABC", "14.074", "SSB"},
         {"JA1ABC/1", "7.010", "CW"},
         {"JA1AB", "7.02", "CW"},
         {"JE1PSK", "14.070", "PSK31"},
         {"JE1PSK", "7.030", "CW"},
         {"JR3ZZZ", "7", "CW"}});
  for (size_t i = 0; i < commands.size(); ++i) {
    const auto& [command, more] = commands[i];
    SCOPED_TRACE(command + " " + testing::PrintToString(more));
    ASSERT_EQ(Run(command, more), 0) << err_;
    EXPECT_EQ(err_, "");
    EXPECT_EQ(with_flags[i], comparable(command, out_));
  }
}

TEST_F(CliConfirmedTest, UnknownOrNoConfirmationIsRefused) {
  std::vector<std::vector<std::string>> cases;
  for (const char* command : {"award", "list", "missing", "summary"}) {
    // Three lists hold a word that is not known: alone, after a good one, and two good names
    // joined by the wrong separator. The other three hold no name once commas and blanks are taken
    // away.
    for (const char* list : {"qsl", "card,paper", "lotw;eqsl", "", ",", " , "}) {
      std::vector<std::string> args = {command, "--users",     usr_, "--log",
                                       mst_,    "--confirmed", list};
      // award is refused without a call sign, so leaving it out would let these cases pass without
      // the confirmation list being the reason.
      if (std::string(command) == "award") args.insert(args.end(), {"--call", "JA1ABC"});
      cases.push_back(args);
    }
    // The option as the last word, with no value after it; the case that follows gives it twice,
    // which is refused even though both values are good.
    cases.push_back({command, "--users", usr_, "--log", mst_, "--confirmed"});
    cases.push_back(
        {command, "--users", usr_, "--log", mst_, "--confirmed", "card", "--confirmed", "lotw"});
  }
  zntest::ExpectCliRefuses(cases);

  // The good name before it does not save the list, and the message repeats the unknown word in
  // the case it was typed.
  ASSERT_EQ(Run("list", {"--confirmed", "card,Paper"}), 1);
  EXPECT_EQ(err_,
            "pemrick-cli: --confirmed: unknown confirmation \"Paper\" (use card, lotw, eqsl)\n");
  ASSERT_EQ(Run("summary", {"--confirmed", ","}), 1);
  EXPECT_EQ(err_, "pemrick-cli: --confirmed needs at least one of card, lotw, eqsl\n");
}

// The page's condition line is the certificate's for the confirmations
// asked, with a band and mode and alone; the count printed is the
// confirmed one.
TEST_F(CliConfirmedTest, TheCertificatePageNamesTheConfirmations) {
  // The confirmations are held twice, as typed for the command and as bits for the expected text,
  // and the two must name the same set.
  struct Case {
    std::string freq, mode, confirmed;
    uint16_t set;
    std::string count;
  };
  // For 7 MHz CW, records 1 and 4 pass, which is JA1ABC and JA1AB. For LoTW alone, records 2 and 5
  // pass, which is JA1ABC and JE1PSK.
  const Case cases[] = {
      {"7", "CW", "card,eqsl", kCard | kEqsl, "2"},
      {"", "", "LOTW", kLotw, "2"},
  };
  const std::string pdf = dir_.File("page.pdf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.confirmed);
    ASSERT_EQ(Run("award", {"--call", "JA1ABC", "--freq", c.freq, "--mode", c.mode, "--confirmed",
                            c.confirmed, "--pdf", pdf}),
              0)
        << err_;
    EXPECT_EQ(out_, c.count + "\n");
    std::string text, err;
    ASSERT_EQ(zntest::RunProgram({"pdftotext", "-layout", pdf, "-"}, &text, &err), 0) << err;
    // The expected line comes from the certificate's own functions, so this checks that the
    // command hands them the right conditions, not the wording itself. It is converted from CP932
    // because the page's text is compared as UTF-8.
    const std::string line = port::Cp932ToUtf8(
        ConditionText(DeriveConditions(c.freq.c_str(), c.mode.c_str(), c.set), c.freq));
    // An empty string is found in any text, so without this the search below would prove nothing.
    ASSERT_FALSE(line.empty());
    EXPECT_NE(WithoutBlanks(text).find(WithoutBlanks(line)), std::string::npos) << line << "\n"
                                                                                << text;
    EXPECT_NE(WithoutBlanks(text).find("ユーザー" + c.count + "局と交信"), std::string::npos)
        << text;
  }
}

// Every command against a plain reading of the rules, for every set of
// confirmations, on a random log whose contacts carry random flags.
TEST(CliConfirmedReferenceTest, EveryConfirmationSetAgreesWithTheReference) {
  zntest::RandomData data = zntest::MakeRandomData(2207, 160, 2500);
  zntest::TempDir dir;
  const std::string usr = dir.File("UserList.usr"), mst = dir.File("log.mst");
  std::string error;
  ASSERT_TRUE(zntest::WriteUsers(usr, data.users, &error)) << error;
  ASSERT_TRUE(zntest::WriteLog(mst, data.contacts, &error)) << error;
  // Leads from a band's name, as the table's rows show it, back to the text --freq takes, so that
  // a cell can be put to the reference as a condition.
  std::map<std::string, std::string> freq_of;
  for (const NamedBand& band : NamedBands()) freq_of[band.Name] = band.FreqText;
  auto run = [&](const std::string& command, std::vector<std::string> more, std::string* out) {
    std::vector<std::string> args = {command, "--users", usr, "--log", mst};
    args.insert(args.end(), more.begin(), more.end());
    std::string err;
    // A failed run is recorded without ending the test, and the comparison after it still runs on
    // whatever was printed.
    EXPECT_EQ(zntest::RunCli(args, out, &err), 0) << err;
  };

  for (uint16_t set : zntest::kConfirmationSets) {
    // The empty set means no filter, and there is no list to write for it: --confirmed with an
    // empty value is refused.
    if (set == 0) continue;
    const std::string names = ConfirmationsText(set);
    SCOPED_TRACE("--confirmed " + names);
    for (const auto& [freq, mode] :
         std::vector<std::pair<std::string, std::string>>{{"", ""}, {"7", "CW"}, {"14", ""}}) {
      SCOPED_TRACE("freq '" + freq + "' mode '" + mode + "'");
      const std::vector<std::string> condition = {"--freq", freq,          "--mode",
                                                  mode,     "--confirmed", names};
      std::string out;
      for (bool contacts : {false, true}) {
        std::vector<std::string> more = condition;
        // The call sign is there because award demands one; the reference takes none, as the count
        // does not depend on it.
        more.insert(more.end(), {"--call", "JA1ZZZ"});
        if (contacts) more.push_back("--contacts");
        run("award", more, &out);
        EXPECT_EQ(out,
                  std::to_string(zntest::ReferenceAward(data, contacts, freq, mode, set)) + "\n");
      }
      run("list", condition, &out);
      std::vector<std::string> rows;
      for (int32_t n : zntest::ReferenceList(data, freq, mode, set))
        rows.push_back(std::to_string(n));
      EXPECT_EQ(FirstFields(out), rows);
      run("missing", condition, &out);
      // Each entry of the user list is either counted by award as a station or missing, so the two
      // numbers add up to the size of the list. Only the number is checked here, not which calls
      // are printed.
      EXPECT_EQ(static_cast<int64_t>(FirstFields(out).size()),
                static_cast<int64_t>(data.users.size()) -
                    zntest::ReferenceAward(data, false, freq, mode, set));
    }

    // The table: its totals, its corner and a spread of its cells.
    for (bool contacts : {false, true}) {
      SCOPED_TRACE(contacts ? "summary of contacts" : "summary of stations");
      std::vector<std::string> more = {"--tsv", "--confirmed", names};
      if (contacts) more.push_back("--contacts");
      std::string out;
      run("summary", more, &out);
      std::vector<std::vector<std::string>> table;
      for (const std::string& line : Split(out, '\n')) table.push_back(Split(line, '\t'));
      ASSERT_GE(table.size(), 3u);
      const std::vector<std::string>& header = table[0];
      for (size_t r = 1; r < table.size(); ++r) {
        ASSERT_EQ(table[r].size(), header.size());
        // The last row and the last column are the totals. They are put to the reference as an
        // empty band or mode, which means no condition.
        const bool any_band = r + 1 == table.size();
        // Looking up an unknown name in freq_of with [] would add an empty text, and the cell
        // would then be compared with the count for all bands. This stops that first.
        ASSERT_TRUE(any_band || freq_of.count(table[r][0])) << table[r][0];
        for (size_t c = 1; c < header.size(); ++c) {
          const bool any_mode = c + 1 == header.size();
          // Totals are always checked, but only about a quarter of the inner cells, since each
          // costs a full reference count. The sum is divisible by 4 when r and c leave the same
          // remainder by 4: row 1 checks columns 1 and 5, row 2 columns 2 and 6.
          if (!any_band && !any_mode && (r * 5 + c * 3) % 4 != 0) continue;
          SCOPED_TRACE(table[r][0] + " / " + header[c]);
          EXPECT_EQ(std::stoll(table[r][c]),
                    zntest::ReferenceAward(data, contacts, any_band ? "" : freq_of[table[r][0]],
                                           any_mode ? "" : header[c], set));
        }
      }
    }
  }
}

}  // namespace
