// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The summary of both awards by band and mode, asked of both ways of
// answering; each cell against the walk's award count under its conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "logaccess/zn_ops.h"
#include "query/mode_names.h"
#include "query/questions.h"
#include "tests/query/answering.h"
#include "tests/support/zn_test_support.h"

namespace {

using zntest::Answering;
using zntest::Contact;
using zntest::User;

// The table as lines of numbers, the band name first, for one award kind.
std::vector<std::string> Lines(const AwardSummary& s, AwardKind kind) {
  std::vector<std::string> lines;
  for (size_t b = 0; b <= s.AnyBand(); ++b) {
    std::string line = b < s.AnyBand() ? s.Bands[b].Name : "any";
    for (size_t m = 0; m <= s.AnyMode(); ++m) line += " " + std::to_string(s.At(b, m).Of(kind));
    lines.push_back(line);
  }
  return lines;
}

// Each cell against the walk's award count under the cell's own conditions.
void ExpectEveryCellIsTheAwardCount(const AwardSummary& s, zntest::OpenedFiles* files) {
  std::unique_ptr<LogQuestions> walk = WalkQuestions(files->users(), files->log());
  for (size_t b = 0; b <= s.AnyBand(); ++b) {
    for (size_t m = 0; m <= s.AnyMode(); ++m) {
      SCOPED_TRACE((b < s.AnyBand() ? s.Bands[b].Name : "any band") + " / " +
                   (m < s.AnyMode() ? s.Modes[m] : "any mode"));
      Conditions c = s.ConditionsAt(b, m);
      EXPECT_EQ(c.FilterMask,
                (b < s.AnyBand() ? kBandCondition : 0) | (m < s.AnyMode() ? kModeCondition : 0));
      if (b < s.AnyBand()) {
        EXPECT_EQ(c.BandCode, s.Bands[b].BandCode);
      }
      EXPECT_EQ(s.At(b, m).Station, walk->CountAward(AwardKind::kStation, c, nullptr));
      EXPECT_EQ(s.At(b, m).Contact, walk->CountAward(AwardKind::kContact, c, nullptr));
      // The confirmed figures under the same cell's conditions with the set.
      Conditions confirmed = s.ConditionsAt(b, m, s.Confirmations);
      const bool asked = s.Confirmations != 0;
      EXPECT_EQ(s.At(b, m).ConfirmedStation,
                asked ? walk->CountAward(AwardKind::kStation, confirmed, nullptr) : 0);
      EXPECT_EQ(s.At(b, m).ConfirmedContact,
                asked ? walk->CountAward(AwardKind::kContact, confirmed, nullptr) : 0);
    }
  }
}

class AwardSummaryTest : public ::testing::TestWithParam<Answering> {
 protected:
  AwardSummary Summarize(zntest::OpenedFiles& files, ProgressSink* progress = nullptr,
                         uint16_t confirmations = 0) {
    return zntest::QuestionsOf(GetParam(), files)->SummarizeAwards(confirmations, progress);
  }
};

// A small log in which each contact shows one edge of the table.
TEST_P(AwardSummaryTest, BandsByModesWithTotalsThatAreNoSums) {
  std::vector<User> users = {
      {"JA1ABC", "A"},   // 1: two contacts on 7 MHz CW (one portable), SSB on 14 MHz
      {"JA1AB", "B"},    // 2: five characters: CWR, not JA1AB/P's CW
      {"JA2XYZW", "C"},  // 3: seven characters: JA2XYZ's contact on 5 MHz
      {"JA1ABC", "E"},   // 4: listed twice: counts again
      {"JH9NOT", "F"},   // 5: never worked
      {"JE1PSK", "G"},   // 6: PSK31, PSK63 off the bands, cw and no mode on 7 MHz
  };
  std::vector<Contact> log = {
      {"JA1ABC", "7.050", "CW"},     {"JA1ABC", "14.074", "SSB"}, {"JA1ABC/1", "7.010", "CW"},
      {"JA1AB", "21.2", "CWR"},      {"JA1AB/P", "21.2", "CW"},   {"JA2XYZ", "5.3", "CW"},
      {"JE1PSK", "14.070", "PSK31"}, {"JE1PSK", "7.5", "PSK63"},  {"JE1PSK", "7.02", "cw"},
      {"JE1PSK", "7.02", ""},        {"JR3ZZZ", "10000", "SSTV"},  // off the list
  };
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, users, log);
  AwardSummary s = Summarize(*files);

  // 5 MHz (a band beyond the sixteen codes) between 3.5 and 7 MHz; 10 GHz
  // and SSTV only with a station off the list; no column for cw or no mode.
  ASSERT_EQ(s.Modes, (std::vector<std::string>{"CW", "CWR", "PSK3", "PSK6", "SSB", "SSTV"}));
  // The heads: each key's one mode of the log.
  EXPECT_EQ(s.ModeNames, (std::vector<std::string>{"CW", "CWR", "PSK31", "PSK63", "SSB", "SSTV"}));
  EXPECT_EQ(Lines(s, AwardKind::kStation), (std::vector<std::string>{
                                               "5 MHz 1 0 0 0 0 0 1",
                                               "7 MHz 2 0 0 0 0 0 3",
                                               "14 MHz 0 0 1 0 2 0 3",
                                               "21 MHz 0 1 0 0 0 0 1",
                                               "10 GHz 0 0 0 0 0 0 0",
                                               "any 3 1 1 1 2 0 5",
                                           }));
  EXPECT_EQ(Lines(s, AwardKind::kContact), (std::vector<std::string>{
                                               "5 MHz 1 0 0 0 0 0 1",
                                               "7 MHz 4 0 0 0 0 0 6",
                                               "14 MHz 0 0 1 0 2 0 3",
                                               "21 MHz 0 1 0 0 0 0 1",
                                               "10 GHz 0 0 0 0 0 0 0",
                                               "any 5 1 1 1 2 0 12",
                                           }));
  EXPECT_EQ(s.Bands[0].FreqText, "5.3");
  EXPECT_LT(s.Bands[0].BandCode, 0);  // the library's code for a band beyond the sixteen
  ExpectEveryCellIsTheAwardCount(s, files.get());
}

// A column's head is the one mode of the log its key stands for, the key
// where it stands for several.
TEST(ModeNamesTest, TheOneModeOfAKeyOrTheKey) {
  struct Case {
    std::vector<const char*> modes;  // of the log's contacts
    std::string key, name;
  };
  const Case cases[] = {
      {{"PSK31", "PSK31 "}, "PSK3", "PSK31"},         // blanks after it are no other mode
      {{"PSK31", "PSK32", "PSK31"}, "PSK3", "PSK3"},  // two modes
      {{"RTTY"}, "RTTY", "RTTY"},
      {{"RTTY", "RTTYM"}, "RTTY", "RTTY"},  // the key is a mode of its own too
      {{"OLIVIA 8/250"}, "OLIV", "OLIVIA 8/250"},
      {{"FT8", nullptr, ""}, "FT8", "FT8"},  // a shorter key is the whole mode
      {{"CONTESTI"}, "PSK3", "PSK3"},        // a key the log does not hold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " " + c.name);
    ModeNameFinder finder;
    for (const char* mode : c.modes) finder.See(mode);
    EXPECT_EQ(finder.NamesOf({c.key}), std::vector<std::string>{c.name});
  }
}

// The heads both ways: one mode of a key (blanks after it are none), two
// modes of one key, a key that is a mode of its own, and a mode longer
// than the tally section keeps, which the records name.
TEST_P(AwardSummaryTest, HeadsNameTheModeAKeyStandsFor) {
  std::vector<Contact> log = {
      {"JA1ABC", "7", "PSK31"},          {"JA1ABC", "14", "PSK31 "},
      {"JA1ABC", "7", "JT65A"},          {"JA1ABC", "14", "JT65B"},
      {"JA1ABC", "7", "RTTY"},           {"JA1ABC", "7", "FT8"},
      {"JA1ABC", "7", "OLIVIA 16/1000"}, {"JA1ABC", "14", "MFSK16 LONGNAMES"},
  };
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, {{"JA1ABC", "A"}}, log);
  AwardSummary s = Summarize(*files);
  ASSERT_EQ(s.Modes, (std::vector<std::string>{"FT8", "JT65", "MFSK", "OLIV", "PSK3", "RTTY"}));
  EXPECT_EQ(s.ModeNames, (std::vector<std::string>{"FT8", "JT65", "MFSK16 LONGNAMES",
                                                   "OLIVIA 16/1000", "PSK31", "RTTY"}));
  log.pop_back();  // every mode kept by the section now
  zntest::TempDir dir2;
  auto files2 = zntest::MakeFiles(dir2, {{"JA1ABC", "A"}}, log);
  s = Summarize(*files2);
  EXPECT_EQ(s.ModeNames,
            (std::vector<std::string>{"FT8", "JT65", "OLIVIA 16/1000", "PSK31", "RTTY"}));
}

// Every cell against the count, on a seeded random log full of edge cases,
// with contacts on bands beyond the sixteen codes and off every band.
TEST_P(AwardSummaryTest, EveryCellIsTheAwardCountOnARandomLog) {
  zntest::RandomData data = zntest::MakeRandomData(160916, 250, 3000);
  const char* const extra_freqs[] = {"5.3", "70", "0.136", "902", "47000", "7.5", ""};
  const char* const extra_modes[] = {"FT8", "CW", "JT65", "Cw", "7K", "DSTAR", "SSB"};
  for (int i = 0; i < 300; ++i) {
    const std::string& call = data.users[static_cast<size_t>(i * 7) % data.users.size()].call;
    data.contacts.push_back(
        {i % 5 == 0 ? call + "/P" : call, extra_freqs[i % 7], extra_modes[(i / 7) % 7]});
  }
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, data.users, data.contacts);
  for (uint16_t confirmations : {kLotwConfirmation, kAnyConfirmation}) {
    SCOPED_TRACE(confirmations);
    AwardSummary confirmed = Summarize(*files, nullptr, confirmations);
    EXPECT_EQ(confirmed.Confirmations, confirmations);
    ExpectEveryCellIsTheAwardCount(confirmed, files.get());
  }
  AwardSummary s = Summarize(*files);
  EXPECT_GE(s.Bands.size(), 19u);
  EXPECT_GE(s.Modes.size(), 12u);
  for (const std::string& mode : s.Modes) {
    EXPECT_TRUE(mode != "cw" && mode != "Cw" && mode != "7K" && !mode.empty()) << mode;
  }
  ExpectEveryCellIsTheAwardCount(s, files.get());
}

TEST(NamedBandsTest, BandNamesLieOnDistinctBandsInOrder) {
  std::vector<int32_t> codes;
  for (const NamedBand& band : NamedBands()) {
    SCOPED_TRACE(band.Name);
    int32_t code = Zn().FreqPCheck(band.FreqText);
    EXPECT_LT(code, kNoBand);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 0);
    codes.push_back(code);
  }
  EXPECT_EQ(codes.size(), 29u);
  EXPECT_EQ(Zn().FreqPCheck("7"), codes[5]);  // "7 MHz"
}

TEST_P(AwardSummaryTest, ProgressOverTheUsersThenTheRecords) {
  std::vector<User> users;
  for (int i = 0; i < 120; ++i) users.push_back({"J" + std::to_string(10000 + i), ""});
  std::vector<Contact> log(130, Contact("J10000", "7", "CW"));
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, users, log);
  zntest::RecordingProgress progress;
  AwardSummary s = Summarize(*files, &progress);
  EXPECT_EQ(progress.events, (std::vector<std::string>{"show 1 250", "pos 50", "pos 100", "pos 170",
                                                       "pos 220", "pos 250"}));
  EXPECT_EQ(s.At(0, 0).Contact, 130);
  EXPECT_EQ(s.At(0, 0).Station, 1);
}

TEST_P(AwardSummaryTest, EmptyListAndEmptyLog) {
  zntest::TempDir dir;
  auto files = zntest::MakeFiles(dir, {}, {{"JA1ABC", "7", "CW"}});
  AwardSummary s = Summarize(*files);
  EXPECT_EQ(Lines(s, AwardKind::kContact), (std::vector<std::string>{"7 MHz 0 0", "any 0 0"}));

  zntest::TempDir dir2;
  auto files2 = zntest::MakeFiles(dir2, {{"JA1ABC", ""}}, {});
  // An empty log has no tally section: the walk answers.
  s = ChooseQuestions(files2->users(), files2->log())->SummarizeAwards(0, nullptr);
  EXPECT_EQ(Lines(s, AwardKind::kStation), (std::vector<std::string>{"any 0"}));
}

ZNTEST_BOTH_WAYS(AwardSummaryTest);

}  // namespace
