// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The index's sort: whatever way it takes for a large index, the entries come
// out in (key bytes, record number) order, the order the searches rely on.
#include "zarnel50/src/log_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using zarnel50::LogIndexEntries;
using zarnel50::LogIndexEntry;

bool ByKeyThenRecord(const LogIndexEntry& a, const LogIndexEntry& b) {
  int c = std::memcmp(a.key, b.key, sizeof a.key);
  return c != 0 ? c < 0 : a.record < b.record;
}

// Keys that share their first 8 bytes in long runs and differ after them,
// keys that differ only in byte 0 or only in byte 7, short keys padded with
// zeros, bytes above 0x7F, and one key under many record numbers.
LogIndexEntries Entries(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  const char* heads[] = {"JA1ABC",   "JA1ABC/1", "JA1ABCD",          "JA1ABB", "KA1ABC",
                         "JA1ABC/P", "7K1ABC",   "\x83\x41\x83\x42", "JA1AB",  ""};
  LogIndexEntries entries(n);
  for (size_t i = 0; i < n; ++i) {
    LogIndexEntry& e = entries[i];
    std::memset(e.key, 0, sizeof e.key);
    const char* head = heads[random() % std::size(heads)];
    std::memcpy(e.key, head, std::strlen(head));
    if (random() % 2) e.key[8 + random() % 12] = static_cast<uint8_t>(random());
    e.record = static_cast<uint32_t>(random() % (n / 4) + 1);
  }
  return entries;
}

// On one thread or several (a large index parted by its keys' first two
// bytes, the parts sorted as threads come free, the runs of a shared head
// put in order by the thread whose share they start in).
TEST(LogIndexSortTest, LargeAndSmallIndexesComeOutInKeyThenRecordOrder) {
  for (size_t n : {size_t{10}, size_t{4095}, size_t{4096}, size_t{50000}, size_t{70001}}) {
    for (int threads : {1, 3, 4}) {
      SCOPED_TRACE(std::to_string(n) + " entries, " + std::to_string(threads) + " threads");
      LogIndexEntries entries = Entries(n, static_cast<uint32_t>(n));
      LogIndexEntries expected = entries;
      std::sort(expected.begin(), expected.end(), ByKeyThenRecord);
      zarnel50::SortLogIndex(&entries, nullptr, threads);
      ASSERT_EQ(entries.size(), expected.size());
      for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(std::memcmp(&entries[i], &expected[i], sizeof entries[i]), 0) << "entry " << i;
      }
    }
  }
}

}  // namespace
