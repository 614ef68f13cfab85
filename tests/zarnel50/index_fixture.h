// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// index_fixture.h - small log indexes made by hand for the unit tests of the
// structures built from an index (the sampled search, the key table).
#ifndef PEMRICK_TESTS_ZARNEL50_INDEX_FIXTURE_H_
#define PEMRICK_TESTS_ZARNEL50_INDEX_FIXTURE_H_

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "zarnel50/src/format.h"
#include "zarnel50/src/log_index.h"

namespace zntest {

// Index entries holding `keys` as their key slots, byte for byte (zero-
// padded to 20 bytes; a key may hold zeros and bytes behind them), record
// numbers 1, 2, ... in the given order.  Sorted when `sort`.
inline zarnel50::LogIndexEntries IndexOf(const std::vector<std::string>& keys, bool sort = true) {
  zarnel50::LogIndexEntries entries(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    std::memset(entries[i].key, 0, sizeof entries[i].key);
    std::memcpy(entries[i].key, keys[i].data(),
                std::min(keys[i].size(), zarnel50::format::kKeySize));
    entries[i].record = static_cast<uint32_t>(i + 1);
  }
  if (sort) zarnel50::SortLogIndex(&entries);
  return entries;
}

inline zarnel50::LogIndexView ViewOf(const zarnel50::LogIndexEntries& entries) {
  return zarnel50::LogIndexView(reinterpret_cast<const uint8_t*>(entries.data()),
                                static_cast<uint32_t>(entries.size()));
}

// The 20 bytes of key slot i, as a string.
inline std::string SlotOf(const zarnel50::LogIndexView& view, uint32_t i) {
  return std::string(reinterpret_cast<const char*>(view.Key(i)), zarnel50::format::kKeySize);
}

}  // namespace zntest

#endif  // PEMRICK_TESTS_ZARNEL50_INDEX_FIXTURE_H_
