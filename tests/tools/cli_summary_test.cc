// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick-cli summary and missing, run as a program on files made by the
// library's writer, against pemrick-cli award.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "port/cp932.h"
#include "query/questions.h"
#include "tests/support/zn_test_support.h"
#include "tests/tools/cli_files.h"

namespace {

using zntest::Contact;
using zntest::Sjis;
using zntest::User;

class CliSummaryTest : public CliFiles {
 protected:
  // pemrick-cli award's count, for any holder.
  int64_t Award(const std::string& freq, const std::string& mode, bool contacts) {
    std::vector<std::string> more = {"--call", "JA1ZZZ", "--freq", freq, "--mode", mode};
    if (contacts) more.push_back("--contacts");
    EXPECT_EQ(Run("award", more), 0) << err_;
    return std::stoll(out_);
  }
};

// The heads name the modes as the log writes them (PSK31), the columns count
// by their first four characters.
TEST_F(CliSummaryTest, AlignedTableAndTabSeparated) {
  Write({{"JA1ABC", "A"}, {"JA1AB", "B"}, {"JE1PSK", "C"}}, {{"JA1ABC", "7.050", "CW"},
                                                             {"JA1ABC/1", "7.010", "CW"},
                                                             {"JA1ABC", "14.074", "SSB"},
                                                             {"JA1AB", "7.02", "CW"},
                                                             {"JE1PSK", "14.070", "PSK31"},
                                                             {"JE1PSK", "5.3", "FT8"},
                                                             {"JR3ZZZ", "144", "FM"}});
  ASSERT_EQ(Run("summary", {}), 0) << err_;
  EXPECT_EQ(err_, "");
  EXPECT_EQ(out_,
            "Band     CW  FM  FT8  PSK31  SSB  All\n"
            "5 MHz     0   0    1      0    0    1\n"
            "7 MHz     2   0    0      0    0    2\n"
            "14 MHz    0   0    0      1    1    2\n"
            "144 MHz   0   0    0      0    0    0\n"
            "All       2   0    1      1    1    3\n");
  ASSERT_EQ(Run("summary", {"--contacts", "--tsv"}), 0) << err_;
  EXPECT_EQ(out_,
            "Band\tCW\tFM\tFT8\tPSK31\tSSB\tAll\n"
            "5 MHz\t0\t0\t1\t0\t0\t1\n"
            "7 MHz\t3\t0\t0\t0\t0\t3\n"
            "14 MHz\t0\t0\t0\t1\t1\t2\n"
            "144 MHz\t0\t0\t0\t0\t0\t0\n"
            "All\t3\t0\t1\t1\t1\t6\n");
}

// A sample of the cells of both tables against pemrick-cli award with that
// cell's band (the frequency text of its name) and mode, on a random log
// with calls of 3 to 8 characters, portable suffixes, users listed twice,
// frequencies naming no band, bands beyond the sixteen codes and modes
// shorter than four characters.
TEST_F(CliSummaryTest, EveryCellSampledIsPemrickCliAward) {
  zntest::RandomData data = zntest::MakeRandomData(31337, 220, 3000);
  const char* const extra_freqs[] = {"5.3", "70", "0.136", "222", "7.5", "abc"};
  const char* const extra_modes[] = {"FT8", "CW", "JT65", "C4FM", "SSB"};
  // i % 6 and (i / 6) % 5 run through all 30 pairs of frequency and mode in 30 steps, so 240
  // contacts hold each pair eight times.
  for (int i = 0; i < 240; ++i) {
    const std::string& call = data.users[static_cast<size_t>(i * 11) % data.users.size()].call;
    data.contacts.push_back(
        {i % 4 == 0 ? call + "/1" : call, extra_freqs[i % 6], extra_modes[(i / 6) % 5]});
  }
  Write(data.users, data.contacts);
  // The table names its bands while award takes a frequency, so this leads from a row's name back
  // to the text to ask for.
  std::map<std::string, std::string> freq_of;
  for (const NamedBand& band : NamedBands()) freq_of[band.Name] = band.FreqText;

  for (bool contacts : {false, true}) {
    SCOPED_TRACE(contacts ? "contact award" : "station award");
    std::vector<std::string> more = {"--tsv"};
    if (contacts) more.push_back("--contacts");
    ASSERT_EQ(Run("summary", more), 0) << err_;
    std::vector<std::vector<std::string>> table;
    // The whole table is copied out here because each Award call below overwrites out_.
    for (const std::string& line : Split(out_, '\n')) table.push_back(Split(line, '\t'));
    ASSERT_GE(table.size(), 20u);  // 16 bands and more, the header, All
    const std::vector<std::string>& header = table[0];
    ASSERT_GE(header.size(), 12u);
    EXPECT_EQ(header.front(), "Band");
    EXPECT_EQ(header.back(), "All");
    EXPECT_EQ(table.back().front(), "All");
    size_t sampled = 0;
    for (size_t r = 1; r < table.size(); ++r) {
      // Guards the indexing by column below; a row with too few cells would be read past its end.
      ASSERT_EQ(table[r].size(), header.size()) << r;
      bool any_band = r + 1 == table.size();
      // Without this check operator[] would insert an empty text for an unknown name, and the row
      // would be compared with the award for any band.
      ASSERT_TRUE(any_band || freq_of.count(table[r][0])) << table[r][0];
      std::string freq = any_band ? "" : freq_of[table[r][0]];
      for (size_t c = 1; c < header.size(); ++c) {
        // For the other cells, the test on r * 7 + c * 3 holds where r and c leave the same
        // remainder by 5: row 1 takes columns 1, 6, 11, row 2 takes 2, 7, 12. Each row thus gives
        // about a fifth of its cells, shifted by one column.
        bool any_mode = c + 1 == header.size();
        // The totals and the corner always, a spread of the other cells.
        if (!any_band && !any_mode && (r * 7 + c * 3) % 5 != 0) continue;
        SCOPED_TRACE(table[r][0] + " / " + header[c]);
        EXPECT_EQ(std::stoll(table[r][c]), Award(freq, any_mode ? "" : header[c], contacts));
        ++sampled;
      }
    }
    // Keeps the loop from passing on too few comparisons. The smallest table allowed above, 19
    // rows by 11 columns of counts, gives 29 totals and 36 other cells, 65 in all.
    EXPECT_GE(sampled, 60u);
  }
}

TEST_F(CliSummaryTest, MissingListsTheUserCountMinusTheStationAward) {
  zntest::RandomData data = zntest::MakeRandomData(5150, 180, 2000);
  data.users[3].name = Sjis("山田\t一郎");
  // Must come before Write, so that the log file holds no contact that begins with this user's six
  // characters.
  data.contacts.erase(std::remove_if(data.contacts.begin(), data.contacts.end(),
                                     [&](const Contact& c) {
                                       // compare cuts both ranges at the end of their strings, so
                                       // a call shorter than six characters is compared whole and
                                       // does not match a longer one.
                                       return c.call.compare(0, 6, data.users[3].call, 0, 6) == 0;
                                     }),
                      data.contacts.end());
  Write(data.users, data.contacts);
  for (const auto& [freq, mode] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"7", ""}, {"", "cw"}, {"14", "PSK31"}, {"21", "SSB"}, {"", "C"}}) {
    SCOPED_TRACE("freq '" + freq + "' mode '" + mode + "'");
    // Taken first, since the missing run replaces out_. Both commands get the same condition, so
    // the expected count follows from the data.
    int64_t award = Award(freq, mode, false);
    ASSERT_EQ(Run("missing", {"--freq", freq, "--mode", mode}), 0) << err_;
    EXPECT_EQ(err_, "");
    std::vector<std::string> lines = Split(out_, '\n');
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Call\tName");
    // The header is one of the lines: with an award of 50, 180 users leave 130 rows and 131 lines.
    EXPECT_EQ(static_cast<int64_t>(lines.size()) - 1, 180 - award);
    // Never worked at all, so missing under every condition, with its name
    // in UTF-8 and its tab as a blank.
    std::string line = port::Cp932ToUtf8(data.users[3].call.substr(0, 7)) + "\t山田 一郎";
    // Exactly one, so a repeated row fails as well as an absent one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << out_;
  }
}

TEST_F(CliSummaryTest, NobodyMissingSaysSoOnStderr) {
  Write({{"JA1ABC", "A"}}, {{"JA1ABC", "7", "CW"}});
  // An empty result is no error: the status stays 0, and stdout lacks even the header.
  ASSERT_EQ(Run("missing", {"--mode", "CW"}), 0);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, "該当データは見つかりません！\n");
  ASSERT_EQ(Run("missing", {"--freq", "14"}), 0) << err_;
  EXPECT_EQ(out_, "Call\tName\nJA1ABC\tA\n");
}

TEST_F(CliSummaryTest, ErrorsGoToStderrWithStatus1) {
  Write({{"JA1ABC", "A"}}, {{"JA1ABC", "7", "CW"}});
  // Full argument lists, as Run would supply the very options some cases omit. They cover an
  // absent option, a file that does not exist, an option the command does not take, a value given
  // to a switch, and a mode with a byte that cannot occur in UTF-8.
  const std::vector<std::vector<std::string>> cases = {
      {"summary", "--log", mst_},
      {"summary", "--users", usr_},
      {"summary", "--users", usr_, "--log", dir_.File("none.mst")},
      {"summary", "--users", usr_, "--log", mst_, "--freq", "7"},
      {"summary", "--users", usr_, "--log", mst_, "--tsv=yes"},
      {"missing", "--log", mst_},
      {"missing", "--users", usr_},
      {"missing", "--users", dir_.File("none.usr"), "--log", mst_},
      {"missing", "--users", usr_, "--log", mst_, "--contacts"},
      {"missing", "--users", usr_, "--log", mst_, "--mode", "\xff"},
  };
  zntest::ExpectCliRefuses(cases);
}

}  // namespace
