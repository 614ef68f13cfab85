// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Searches of a large log and user list: from 4096 index entries on, the
// library answers idx_search from a table of 6-character keys and starts
// every lower bound in a sample of the index; User_Seek answers from a hash
// table.  Each answer must be exactly that of a plain search of the sorted
// keys, which the tests compute themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "port/cp932.h"
#include "tests/zarnel50/test_files.h"
#include "zarnel50.h"

namespace {

using zntest::TempDir;

// Call signs that stress the searches: 5 and 6 characters, portable
// suffixes, long ones sharing their first 8 bytes, double-byte characters,
// one station worked very often (many equal keys, so samples with equal
// first bytes), and calls that differ only after 6 characters.
std::vector<std::string> MakeCalls(size_t n) {
  std::mt19937 rng(7);
  const char* prefixes[] = {"JA", "JH", "JR", "7K", "K", "DL", "VK", "JA1ABC"};
  std::vector<std::string> calls;
  while (calls.size() < n) {
    uint32_t r = rng();
    std::string c;
    switch (r % 10) {
      case 0:
        c = "JA1ZZZ";  // worked very often
        break;
      case 1:
        c = "JA1ABCDEFGH" + std::to_string(rng() % 50);  // long, equal first 8 bytes
        break;
      case 2:
        c = std::string("JA1A") + "\x83\x65";  // a double-byte character at the end
        break;
      default: {
        c = prefixes[rng() % 8];
        c += static_cast<char>('0' + rng() % 10);
        int letters = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < letters; ++i) c += static_cast<char>('A' + rng() % 6);
        if (rng() % 8 == 0) c += "/" + std::to_string(rng() % 10);
      }
    }
    calls.push_back(c);
  }
  return calls;
}

// Search keys: every call, its cuts to 1 to 7 characters, keys that no call
// has, keys before and after all, and a key ending in half a character.
std::vector<std::string> MakeKeys(const std::vector<std::string>& calls) {
  std::vector<std::string> keys = {"",
                                   "0",
                                   "ZZZZZZ",
                                   "JA1ZZZ",
                                   "JA1ZZ",
                                   "JA1ZZZZ",
                                   "JA1ABC",
                                   "JA1AB",
                                   "JA1AB\x83",
                                   "JA1A\x83",
                                   "JA1ABCDEFGH",
                                   "QQ9QQQ",
                                   "\xFC\xFC",
                                   "JA1ABC\x83\x65Z",
                                   "JA1A\x83\x65Z"};
  for (size_t i = 0; i < calls.size(); i += 7) {
    for (size_t len = 1; len <= 8; ++len) keys.push_back(calls[i].substr(0, len));
    std::string missing = calls[i].substr(0, 5) + "Z";
    keys.push_back(missing);
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

std::string Cut19(const std::string& s) { return s.substr(0, port::Cp932PrefixLength(s, 19)); }

class LargeIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls_ = MakeCalls(12000);
    std::vector<zntest::SampleQso> qsos;
    for (const std::string& c : calls_) {
      qsos.push_back(
          {c, "24/05/01", "12:34", "", "", "", 0, "599", "599", "7.025", "CW", "", "", "", ""});
    }
    path_ = dir_.File("large.mst");
    ASSERT_TRUE(zntest::WriteLog(path_, qsos).ok());
    for (size_t i = 0; i < calls_.size(); ++i) sorted_.emplace_back(Cut19(calls_[i]), i + 1);
    std::sort(sorted_.begin(), sorted_.end());
    std::memset(&block_, 0, sizeof block_);
    ASSERT_EQ(ZarnelOpen(0, &block_, path_.c_str(), 0), 0);
  }
  void TearDown() override { ZarnelClose(&block_, 0); }

  // Searches as often as a walk over a large user list does, so that the
  // library has made its key table.
  void SearchOften() {
    for (size_t i = 0; i < calls_.size(); ++i) {
      idx_search(&block_.CallIndex, calls_[i].substr(0, 6).c_str(), 6);
    }
  }

  // The position a plain binary search gives: the first key not below the
  // search key cut as the keys are.
  size_t LowerBound(const std::string& key) const {
    std::string cut = Cut19(key);
    return std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(cut, size_t{0})) -
           sorted_.begin();
  }

  // Where idx_search(key, n) stands: a key longer than n is searched by its
  // first n bytes as they are (the first key agreeing over n characters).
  size_t SearchPosition(const std::string& key, size_t n) const {
    if (key.size() <= n) return LowerBound(key);
    std::string first_n = key.substr(0, n);
    return std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(first_n, size_t{0})) -
           sorted_.begin();
  }

  TempDir dir_;
  std::string path_;
  std::vector<std::string> calls_;
  std::vector<std::pair<std::string, size_t>> sorted_;  // (key, record)
  LogBlock block_;
};

TEST_F(LargeIndexTest, IdxSearchAgreesWithAPlainSearch) {
  char buffer[ZN_INDEX_KEY_SIZE];
  // Twice: the first searches are binary, the library makes its key table
  // on the way, and the second round answers from it.
  std::vector<std::string> keys = MakeKeys(calls_);
  size_t count = keys.size();
  keys.insert(keys.end(), keys.begin(), keys.begin() + count);
  for (const std::string& key : keys) {
    for (int32_t n : {1, 3, 5, 6, 7, 19}) {
      SCOPED_TRACE("key \"" + key + "\", n " + std::to_string(n));
      size_t pos = SearchPosition(key, n);
      bool agree =
          pos < sorted_.size() && std::strncmp(sorted_[pos].first.c_str(), key.c_str(), n) == 0;
      ASSERT_EQ(idx_search(&block_.CallIndex, key.c_str(), n), agree ? 1 : 0);
      // The position is the lower bound whatever the answer was, also when
      // it is asked for only now.
      if (pos < sorted_.size()) {
        ASSERT_EQ(Idx_KeyRead(buffer, &block_, ZN_ORDER_CALL), 1);
        ASSERT_EQ(std::string(buffer), sorted_[pos].first);
      } else {
        ASSERT_EQ(Idx_KeyRead(buffer, &block_, ZN_ORDER_CALL), 0);
      }
      ASSERT_EQ(idx_next(&block_.CallIndex), pos + 1 < sorted_.size() ? 1 : 0);
      if (pos + 1 < sorted_.size()) {
        ASSERT_EQ(Idx_KeyRead(buffer, &block_, ZN_ORDER_CALL), 1);
        ASSERT_EQ(std::string(buffer), sorted_[pos + 1].first);
      }
    }
  }
}

// The contact award's walk: from each search on through the call sign's
// entries and a few beyond, every key whole (all 20 bytes of the buffer, as
// the index holds them), before and after the library has made its key
// table, which knows many of these keys without reading the index.
TEST_F(LargeIndexTest, WalksFromEverySearchGiveTheIndexKeys) {
  std::vector<std::string> keys = MakeKeys(calls_);
  for (const std::string& c : calls_) keys.push_back(c.substr(0, 6));
  for (int round = 0; round < 2; ++round) {
    if (round == 1) SearchOften();
    for (const std::string& key : keys) {
      SCOPED_TRACE("round " + std::to_string(round) + ", key \"" + key + "\"");
      size_t pos = SearchPosition(key, 6);
      idx_search(&block_.CallIndex, key.c_str(), 6);
      int beyond = 0;  // entries read past the call sign's
      for (bool first = true; pos < sorted_.size(); first = false, ++pos) {
        if (!first) {
          ASSERT_EQ(idx_next(&block_.CallIndex), 1);
        }
        char buffer[ZN_INDEX_KEY_SIZE];
        std::memset(buffer, 0x55, sizeof buffer);
        ASSERT_EQ(Idx_KeyRead(buffer, &block_, ZN_ORDER_CALL), 1);
        char expected[ZN_INDEX_KEY_SIZE] = {};
        std::memcpy(expected, sorted_[pos].first.data(), sorted_[pos].first.size());
        ASSERT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0)
            << "at " << pos << ": \"" << buffer << "\", not \"" << expected << "\"";
        // Past the call sign's entries and three more.
        if (std::strncmp(expected, key.c_str(), 6) != 0 && ++beyond > 3) break;
      }
      if (pos >= sorted_.size()) {
        EXPECT_LE(idx_next(&block_.CallIndex), 0);
      }
    }
  }
}

TEST_F(LargeIndexTest, ASearchThatFindsNothingStillLeavesItsPositionForIdxNext) {
  // No call sign starts with "JA1ZZY" (the key table says so at once): the
  // search says 0, and the walk goes on from where the key would stand.
  SearchOften();
  size_t pos = LowerBound("JA1ZZY");
  ASSERT_LT(pos + 1, sorted_.size());
  ASSERT_NE(sorted_[pos].first.substr(0, 6), "JA1ZZY");
  EXPECT_EQ(idx_search(&block_.CallIndex, "JA1ZZY", 6), 0);
  EXPECT_EQ(idx_next(&block_.CallIndex), 1);
  char buffer[ZN_INDEX_KEY_SIZE];
  ASSERT_EQ(Idx_KeyRead(buffer, &block_, ZN_ORDER_CALL), 1);
  EXPECT_EQ(std::string(buffer), sorted_[pos + 1].first);
}

TEST_F(LargeIndexTest, SeekAndSkipAgreeWithAPlainSearch) {
  // ZNW_seek lands on the lower bound and ZNW_skip walks on in key order:
  // from a fresh open and again after idx_search has made its tables, for
  // keys that call signs have and keys that none has.
  std::vector<std::string> keys = MakeKeys(calls_);
  for (int round = 0; round < 2; ++round) {
    if (round == 1) SearchOften();
    for (const std::string& key : keys) {
      SCOPED_TRACE("round " + std::to_string(round) + ", key \"" + key + "\"");
      size_t pos = LowerBound(key);
      if (pos >= sorted_.size()) {
        EXPECT_NE(ZNW_seek(&block_, key.c_str(), ZN_ORDER_CALL), 0);
        continue;
      }
      ASSERT_EQ(ZNW_seek(&block_, key.c_str(), ZN_ORDER_CALL), 0);
      ASSERT_EQ(std::string(block_.Current.Call), calls_[sorted_[pos].second - 1]);
      if (pos + 1 < sorted_.size()) {
        ASSERT_EQ(ZNW_skip(&block_, 1, ZN_ORDER_CALL), 0);
        ASSERT_EQ(std::string(block_.Current.Call), calls_[sorted_[pos + 1].second - 1]);
      }
    }
  }
}

TEST(LargeUserListTest, UserSeekAgreesWithAPlainSearch) {
  TempDir dir;
  std::vector<std::string> calls = MakeCalls(6000);
  std::vector<zarnel50::UserEntry> users;
  for (const std::string& c : calls) users.push_back({c, "Name"});
  std::string path = dir.File("UserList.usr");
  ASSERT_TRUE(zntest::WriteUsers(path, users).ok());
  UserListBlock block = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &block, path.c_str()), 0);
  // The first user in (call sign, user number) order whose call sign agrees
  // with the key's first 6 characters over 6 characters.
  std::vector<std::pair<std::string, int32_t>> order;
  for (size_t i = 0; i < calls.size(); ++i) order.emplace_back(calls[i], i + 1);
  std::sort(order.begin(), order.end());
  for (const std::string& key : MakeKeys(calls)) {
    SCOPED_TRACE("key \"" + key + "\"");
    std::string six = key.substr(0, 6);
    // Those that agree stand together from the lower bound of the key on.
    auto it = std::lower_bound(order.begin(), order.end(), std::make_pair(six, int32_t{0}));
    int32_t expected = 0;
    if (it != order.end() && std::strncmp(it->first.c_str(), six.c_str(), 6) == 0) {
      expected = it->second;
    }
    ASSERT_EQ(User_Seek(&block, key.c_str()), expected);
    if (expected > 0) {
      ASSERT_EQ(std::string(block.UserCall, strnlen(block.UserCall, 7)),
                calls[expected - 1].substr(0, 7));
    }
  }
  User_close(&block);
}

}  // namespace
