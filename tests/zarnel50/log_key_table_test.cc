// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The log's key table: for every call key of an index in key order it
// knows exactly where the key's entries stand, how many there are, which of
// them are plain and what the entry behind them holds, and the keys it
// hands to a walk (KnownKeys) are byte for byte the index's.  An index it
// cannot answer for exactly is refused.
#include "zarnel50/src/log_key_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/zarnel50/index_fixture.h"

namespace {

using zarnel50::KeyEntries;
using zarnel50::KnownKeys;
using zarnel50::LogIndexView;
using zarnel50::LogKeyTable;
namespace fmt = zarnel50::format;

// The call key of a key slot: its bytes up to the first zero among the
// first 6.
uint64_t CallKeyOf(const LogIndexView& index, uint32_t i) {
  return fmt::CallKey6(reinterpret_cast<const char*>(index.Key(i)));
}
bool IsPlain(const LogIndexView& index, uint32_t i) {
  std::string text(fmt::kKeySize, '\0');
  fmt::Put64(reinterpret_cast<uint8_t*>(text.data()), CallKeyOf(index, i));
  return zntest::SlotOf(index, i) == text;
}

// An index with what the table has to tell apart: the empty key, keys of 5
// and 6 characters, one with bytes behind its end (equal as a text, not
// plain), longer keys sharing a 6-character key, double-byte characters, a
// run longer than KeyEntries::kMaxRun, and enough others to be large.
std::vector<std::string> TrickyKeys() {
  std::vector<std::string> keys = {
      "",        "", "JA1AB", "JA1AB", "JA1ABC/1", "JA1ABCD", "JA1ABD", "JA1AC", "\x83\x65\x83\x65",
      "\x83\x65"};
  for (int i = 0; i < 5; ++i) keys.push_back("JA1ABC");
  keys.push_back(std::string("JA1ABC") + std::string(13, '\0') + "Z");
  keys.push_back(std::string("JA1ABC\0Z", 8));
  for (uint32_t i = 0; i < KeyEntries::kMaxRun + 40; ++i) keys.push_back("JA1ZZZ");
  for (int i = 0; i < 6000; ++i) {
    std::string k = "K";
    for (int v = i * 7919 % 4000, j = 0; j < 4; ++j, v /= 8) k += static_cast<char>('A' + v % 8);
    keys.push_back(k);
  }
  return keys;
}

TEST(LogKeyTable, KnowsEveryKeysEntriesExactly) {
  const auto entries = zntest::IndexOf(TrickyKeys());
  const LogIndexView index = zntest::ViewOf(entries);
  LogKeyTable table;
  ASSERT_TRUE(table.Build(index));
  size_t groups = 0;
  for (uint32_t start = 0; start < index.count(); ++groups) {
    const uint64_t key = CallKeyOf(index, start);
    uint32_t end = start, run = 0;
    while (end < index.count() && CallKeyOf(index, end) == key) ++end;
    while (start + run < end && IsPlain(index, start + run)) ++run;
    SCOPED_TRACE("key \"" + zntest::SlotOf(index, start) + "\" at " + std::to_string(start));

    const KeyEntries* e = table.Find(key);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->first, start);
    EXPECT_EQ(e->group, end - start);
    EXPECT_EQ(e->run, std::min(run, KeyEntries::kMaxRun));
    const bool next_plain = end < index.count() && IsPlain(index, end);
    EXPECT_EQ(e->next_plain != 0, next_plain);
    if (next_plain) {
      EXPECT_EQ(e->next, CallKeyOf(index, end));
    }

    // What a walk from the search takes from KnownKeys is the index's own.
    KnownKeys known;
    known.Learn(key, *e);
    uint32_t known_count = 0;
    for (uint32_t pos = start; pos <= end && pos < index.count(); ++pos) {
      uint8_t out[fmt::kKeySize];
      if (!known.Get(pos, out)) continue;
      ++known_count;
      ASSERT_EQ(std::string(reinterpret_cast<char*>(out), sizeof out), zntest::SlotOf(index, pos))
          << "at " << pos;
    }
    EXPECT_EQ(known_count, e->run + (next_plain ? 1 : 0));
    start = end;
  }
  EXPECT_EQ(table.keys(), groups);
  for (const char* absent : {"JA1ABE", "JA1A", "ZZ", "\x83"}) {
    EXPECT_EQ(table.Find(fmt::CallKey6(absent)), nullptr) << absent;
  }
}

TEST(LogKeyTable, RefusesAnIndexItCannotAnswerForExactly) {
  std::vector<std::string> keys = TrickyKeys();
  // Too small: the sampled search serves it.
  auto small = zntest::IndexOf(
      std::vector<std::string>(keys.begin(), keys.begin() + LogKeyTable::kMinEntries - 1));
  LogKeyTable table;
  EXPECT_FALSE(table.Build(zntest::ViewOf(small)));
  EXPECT_TRUE(table.Build(zntest::ViewOf(zntest::IndexOf(
      std::vector<std::string>(keys.begin(), keys.begin() + LogKeyTable::kMinEntries)))));
  // Out of key order (a damaged file): two entries far apart swapped.
  auto swapped = zntest::IndexOf(keys);
  std::swap(swapped[20], swapped[swapped.size() - 20]);
  EXPECT_FALSE(table.Build(zntest::ViewOf(swapped)));
}

}  // namespace
