// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The users' table of a log and a user list: the first question about a
// list reads the tally section where it stands, the later ones the table
// made at the second; every one must answer as ZNT_pairs does for each
// user's key, for every kind of pass, after another list was asked about,
// and never from a damaged block.
#include "zarnel50/src/user_tally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zarnel50/test_files.h"
#include "zarnel50/src/format.h"

namespace {

namespace fmt = zarnel50::format;
namespace tally = zarnel50::tally;

// Three keys of many classes each (three modes by every mix of the three
// confirmations; one of them on three bands, a list long enough to be
// searched for a band's classes), one of a single class, and a key no user
// has.
std::vector<zntest::SampleQso> Log() {
  std::vector<zntest::SampleQso> qsos;
  auto add = [&](const char* call, const char* freq, const char* mode, uint16_t flags) {
    qsos.push_back(
        {call, "24/05/01", "12:34", "", "", "", flags, "599", "599", freq, mode, "", "", "", ""});
  };
  for (const char* call : {"7K1XYZ", "JA1ABC", "K1A"}) {
    for (const char* freq : {"7", "14", "21"}) {
      if (freq[0] != '7' && call[0] != 'J') continue;
      for (const char* mode : {"CW", "SSB", "FT8"}) {
        for (uint16_t mix = 0; mix < 8; ++mix) {
          for (int times = 0; times <= mix % 3; ++times) add(call, freq, mode, mix << 4);
        }
      }
    }
  }
  add("JR9ZZZ", "7", "CW", ZN_FLAG_LOTW);
  add("JR9ZZZ", "7", "CW", ZN_FLAG_LOTW);
  add("W1AW", "7", "CW", 0);
  return qsos;
}

const std::vector<std::vector<zarnel50::UserEntry>>& Lists() {
  static const std::vector<std::vector<zarnel50::UserEntry>> lists = {
      {{"JA1ABC", "a"},
       {"K1A", "b"},
       {"JR9ZZZ", "c"},
       {"\x83\x41\x83\x42", "d"},
       {"JA1ABCDEF", "e"},
       {"7K1XYZ", "f"},
       {"ZZ9ZZ", "g"}},
      {{"7K1XYZ", "f"}, {"JR9ZZZ/P", "h"}, {"K1A", "b"}},
  };
  return lists;
}

class UserTallyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mst_ = dir_.File("log.mst");
    ASSERT_TRUE(zntest::WriteLog(mst_, Log()).ok());
    for (size_t l = 0; l < Lists().size(); ++l) {
      lists_.push_back(dir_.File("list" + std::to_string(l) + ".usr"));
      ASSERT_TRUE(zntest::WriteUsers(lists_.back(), Lists()[l]).ok());
    }
  }
  void TearDown() override {
    User_close(&users_);
    ZarnelClose(&log_, 0);
  }
  void Open() {
    ZarnelClose(&log_, 0);
    log_ = LogBlock{};
    ASSERT_EQ(ZarnelOpen(0, &log_, mst_.c_str(), 0), 0);
  }
  void OpenList(size_t l) {
    User_close(&users_);
    users_ = zntest::FreshUserBlock();
    ASSERT_EQ(User_open(0, 0, &users_, lists_[l].c_str()), 0);
  }
  // Per user of the open list, the pairs ZNT_pairs gives for its key (none
  // for a key the section does not answer for), and whether it answers.
  struct UserPairs {
    bool answered = true;
    std::vector<int32_t> classes, records;
  };
  std::vector<UserPairs> PairsByKey() {
    const int32_t classes = ZNT_classes(&log_);
    std::vector<UserPairs> out(static_cast<size_t>(users_.UserCount));
    std::vector<char> keys(out.size() * 7);
    EXPECT_EQ(ZNU_keys(&users_, 1, users_.UserCount, keys.data()), 0);
    for (size_t i = 0; i < out.size(); ++i) {
      const std::string key(&keys[i * 7]);
      for (char c : key) out[i].answered = out[i].answered && static_cast<unsigned char>(c) < 0x80;
      if (!out[i].answered) continue;
      std::vector<int32_t> c(static_cast<size_t>(classes)), r(c.size());
      const int32_t found = ZNT_pairs(&log_, key.c_str(), c.data(), r.data(), classes);
      EXPECT_GE(found, 0);
      out[i].classes.assign(c.begin(), c.begin() + found);
      out[i].records.assign(r.begin(), r.begin() + found);
    }
    return out;
  }
  void ExpectUserPairs(const std::vector<UserPairs>& want);
  std::vector<int32_t> Tally(const unsigned char* pass) {
    std::vector<int32_t> got(static_cast<size_t>(users_.UserCount), -7);
    EXPECT_EQ(ZNT_usertally(&log_, &users_, pass, got.data(), 1, nullptr, nullptr), 0);
    return got;
  }

  zntest::TempDir dir_;
  std::string mst_;
  std::vector<std::string> lists_;
  LogBlock log_{};
  UserListBlock users_ = zntest::FreshUserBlock();
};

TEST_F(UserTallyTest, EveryQuestionAnswersAsTheKeysPairs) {
  Open();
  const int32_t classes = ZNT_classes(&log_);
  ASSERT_GT(classes, 8);
  std::vector<int32_t> mix(static_cast<size_t>(classes)), mode_of(mix.size()), band_of(mix.size());
  for (int32_t c = 0; c < classes; ++c) {
    int32_t band = 0, confirmations = 0;
    char mode[5];
    ASSERT_EQ(ZNT_class(&log_, c, &band, mode, &confirmations), 0);
    mix[static_cast<size_t>(c)] = confirmations >> 4;
    mode_of[static_cast<size_t>(c)] = mode[0];
    band_of[static_cast<size_t>(c)] = band;
  }
  const int32_t band14 = FreqPCheck("14");
  struct Pass {
    const char* what;
    bool (*passes)(int32_t mix, int32_t mode, int32_t band, int32_t band14);
  };
  const Pass passes[] = {
      {"every class", [](int32_t, int32_t, int32_t, int32_t) { return true; }},
      {"no class", [](int32_t, int32_t, int32_t, int32_t) { return false; }},
      {"LoTW (confirmations alone)",
       [](int32_t m, int32_t, int32_t, int32_t) { return (m & 2) != 0; }},
      {"none confirmed (confirmations alone)",
       [](int32_t m, int32_t, int32_t, int32_t) { return m == 0; }},
      {"CW", [](int32_t, int32_t mode, int32_t, int32_t) { return mode == 'C'; }},
      {"CW by card or eQSL",
       [](int32_t m, int32_t mode, int32_t, int32_t) { return mode == 'C' && (m & 5) != 0; }},
      // Classes in the middle of the longest list.
      {"14 MHz", [](int32_t, int32_t, int32_t band, int32_t b14) { return band == b14; }},
      {"14 MHz SSB by LoTW",
       [](int32_t m, int32_t mode, int32_t band, int32_t b14) {
         return band == b14 && mode == 'S' && (m & 2) != 0;
       }},
  };
  for (size_t l = 0; l < Lists().size(); ++l) {
    SCOPED_TRACE("list " + std::to_string(l));
    OpenList(l);
    const std::vector<UserPairs> want_pairs = PairsByKey();
    for (const Pass& p : passes) {
      SCOPED_TRACE(p.what);
      std::vector<unsigned char> pass(static_cast<size_t>(classes));
      for (size_t c = 0; c < pass.size(); ++c) {
        // Any nonzero byte passes.
        pass[c] = p.passes(mix[c], mode_of[c], band_of[c], band14) ? 2 : 0;
      }
      std::vector<int32_t> want(want_pairs.size());
      for (size_t i = 0; i < want.size(); ++i) {
        if (!want_pairs[i].answered) want[i] = -1;
        for (size_t k = 0; k < want_pairs[i].classes.size(); ++k) {
          if (pass[static_cast<size_t>(want_pairs[i].classes[k])]) {
            want[i] += want_pairs[i].records[k];
          }
        }
      }
      // Freshly opened: the first question reads the section, the second
      // makes the table and answers from it, the third reads the table.
      Open();
      OpenList(l);
      for (int question = 1; question <= 3; ++question) {
        EXPECT_EQ(Tally(pass.data()), want) << "question " << question;
      }
      // Without a pass, each user's records.
      std::vector<int32_t> all(want.size());
      for (size_t i = 0; i < all.size(); ++i) {
        all[i] = want_pairs[i].answered ? 0 : -1;
        for (int32_t r : want_pairs[i].records) all[i] += r;
      }
      EXPECT_EQ(Tally(nullptr), all);
    }
  }
}

TEST_F(UserTallyTest, UserPairsAreEachUsersKeyPairsAfterAnyList) {
  Open();
  // The lists in turn, the first again last: each one's table is made
  // afresh, and a question about one list never answers from another's.
  // ZNT_userpairs is asked three times for each: from the section (the
  // first question about the list), making the table (the second), and
  // after ZNT_usertally from the table.
  for (size_t l : {size_t{0}, size_t{1}, size_t{0}}) {
    SCOPED_TRACE("list " + std::to_string(l));
    OpenList(l);
    const std::vector<UserPairs> want = PairsByKey();
    for (int question = 1; question <= 3; ++question) {
      SCOPED_TRACE("question " + std::to_string(question));
      if (question == 3) {
        std::vector<int32_t> all(want.size());
        for (size_t i = 0; i < all.size(); ++i) {
          all[i] = want[i].answered ? 0 : -1;
          for (int32_t r : want[i].records) all[i] += r;
        }
        EXPECT_EQ(Tally(nullptr), all);
      }
      ExpectUserPairs(want);
    }
  }
  EXPECT_EQ(ZNT_userpairs(&log_, &users_, nullptr, nullptr, nullptr, 0), -1);
  std::vector<int32_t> first(static_cast<size_t>(users_.UserCount) + 1);
  EXPECT_EQ(ZNT_userpairs(&log_, &users_, first.data(), nullptr, nullptr, 5), -1);
  EXPECT_EQ(ZNT_userpairs(&log_, &users_, first.data(), nullptr, nullptr, -1), -1);
  User_close(&users_);
  EXPECT_EQ(ZNT_userpairs(&log_, &users_, first.data(), nullptr, nullptr, 0), -1);  // closed
}

// ZNT_userpairs of the open list against each user's pairs `want`: asked
// for the number first, then with too little room, then with enough.
void UserTallyTest::ExpectUserPairs(const std::vector<UserPairs>& want) {
  {
    std::vector<int32_t> first(want.size() + 1, -7);
    const int32_t total = ZNT_userpairs(&log_, &users_, first.data(), nullptr, nullptr, 0);
    ASSERT_GT(total, 0);
    EXPECT_EQ(first.back(), total);
    std::vector<int32_t> classes(static_cast<size_t>(total)), records(classes.size());
    ASSERT_EQ(ZNT_userpairs(&log_, &users_, first.data(), classes.data(), records.data(), total),
              total);
    // Too little room: only the places.
    std::vector<int32_t> short_classes(static_cast<size_t>(total) - 1, -7);
    std::vector<int32_t> short_first(first.size(), -7);
    EXPECT_EQ(ZNT_userpairs(&log_, &users_, short_first.data(), short_classes.data(),
                            records.data(), total - 1),
              total);
    EXPECT_EQ(short_first, first);
    EXPECT_EQ(short_classes, std::vector<int32_t>(short_classes.size(), -7));
    for (size_t i = 0; i < want.size(); ++i) {
      const auto from = static_cast<std::ptrdiff_t>(first[i]);
      const auto to = static_cast<std::ptrdiff_t>(first[i + 1]);
      EXPECT_EQ(std::vector<int32_t>(classes.begin() + from, classes.begin() + to), want[i].classes)
          << "user " << i + 1;
      EXPECT_EQ(std::vector<int32_t>(records.begin() + from, records.begin() + to), want[i].records)
          << "user " << i + 1;
    }
  }
}

// A pair list that only the table's making reads (the first question, with
// no pass, reads the slots alone) is damaged: the second question fails, as
// every one after it, instead of answering from the damaged block.
TEST_F(UserTallyTest, ATableIsNeverMadeFromADamagedBlock) {
  const std::string ndx_path = dir_.File("log.ndx");
  std::string ndx = zntest::ReadBytes(ndx_path);
  const size_t n = Log().size();
  const size_t at = fmt::kHeaderSize + n * (fmt::kLogIndexEntrySize + fmt::kCoverSize);
  const auto* t = reinterpret_cast<const uint8_t*>(ndx.data()) + at;
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(t), 8), std::string(tally::kMagic, 8));
  const uint32_t classes = fmt::Get32(t + tally::kClasses), slots = fmt::Get32(t + tally::kSlots),
                 pairs = fmt::Get32(t + tally::kPairs);
  ASSERT_GE(pairs, 64u);  // the middle pair's block holds pairs alone
  const size_t middle_pair = at + tally::kHeadSize + size_t{classes} * tally::kClassSize +
                             size_t{slots} * tally::kSlotSize +
                             size_t{pairs / 2} * tally::kPairSize;
  ndx[middle_pair + 2] ^= 0x01;  // its records (a narrow pair)
  zntest::WriteBytes(ndx_path, ndx);

  Open();
  OpenList(0);
  std::vector<int32_t> records(static_cast<size_t>(users_.UserCount));
  ASSERT_EQ(ZNT_usertally(&log_, &users_, nullptr, records.data(), 1, nullptr, nullptr), 0);
  std::vector<unsigned char> pass(static_cast<size_t>(classes), 1);
  EXPECT_NE(ZNT_usertally(&log_, &users_, pass.data(), records.data(), 1, nullptr, nullptr), 0);
  EXPECT_NE(ZNT_usertally(&log_, &users_, pass.data(), records.data(), 1, nullptr, nullptr), 0);
  std::vector<int32_t> first(records.size() + 1);
  EXPECT_EQ(ZNT_userpairs(&log_, &users_, first.data(), nullptr, nullptr, 0), -1);
}

}  // namespace
