// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_index.cc - building and sorting a log's call-sign index.
#include "zarnel50/src/log_index.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zarnel50 {
namespace {

using namespace format;

inline bool EntryLess(const LogIndexEntry& a, const LogIndexEntry& b) {
  uint64_t ha = KeyHead(a.key), hb = KeyHead(b.key);
  if (ha != hb) return ha < hb;
  // The rest as integers too (no call of memcmp): 8 more bytes, then 4.
  static_assert(kKeySize == 20);
  uint64_t ma = __builtin_bswap64(Get64(a.key + 8)), mb = __builtin_bswap64(Get64(b.key + 8));
  if (ma != mb) return ma < mb;
  uint32_t ta = __builtin_bswap32(Get32(a.key + 16)), tb = __builtin_bswap32(Get32(b.key + 16));
  if (ta != tb) return ta < tb;
  return a.record < b.record;
}

// Below this many entries the comparison sort is as quick.
constexpr size_t kRadixSortFrom = 4096;

}  // namespace

void SortLogIndex(LogIndexEntries* entries, LogIndexRoom* room) {
  const size_t n = entries->size();
  // A lambda, so that the comparison is inlined into the sort.
  auto less = [](const LogIndexEntry& a, const LogIndexEntry& b) { return EntryLess(a, b); };
  if (n < kRadixSortFrom || n > UINT32_MAX) {
    std::sort(entries->begin(), entries->end(), less);
    return;
  }
  // A large index: the keys' first 8 bytes (most call signs whole) ordered
  // by a stable radix sort, a byte a pass from the last (passes where every
  // key has the same byte are left out), then each run of a shared head put
  // in full order.  The order is the same as the comparison's: it is total.
  using Item = LogIndexRoom::Item;
  port::LargeVector<Item> items, other;
  if (room != nullptr) {
    items.swap(room->items);
    other.swap(room->other);
  }
  items.resize(n);
  other.resize(n);
  std::vector<std::array<uint32_t, 256>> counts(8);
  for (auto& c : counts) c.fill(0);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t head = KeyHead((*entries)[i].key);
    items[i] = {head, static_cast<uint32_t>(i)};
    for (int d = 0; d < 8; ++d) ++counts[d][(head >> (8 * d)) & 0xFF];
  }
  for (int d = 0; d < 8; ++d) {
    std::array<uint32_t, 256>& c = counts[d];
    if (c[(items[0].head >> (8 * d)) & 0xFF] == n) continue;  // one byte value
    uint32_t sum = 0;
    for (uint32_t& v : c) {
      const uint32_t here = v;
      v = sum;
      sum += here;
    }
    for (const Item& it : items) other[c[(it.head >> (8 * d)) & 0xFF]++] = it;
    items.swap(other);
  }
  other = port::LargeVector<Item>();
  LogIndexEntries sorted;
  if (room != nullptr) sorted.swap(room->sorted);
  sorted.resize(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = (*entries)[items[i].at];
  for (size_t i = 0; i < n;) {
    size_t end = i + 1;
    while (end < n && items[end].head == items[i].head) ++end;
    if (end - i > 1 && !std::is_sorted(sorted.begin() + i, sorted.begin() + end, less)) {
      std::sort(sorted.begin() + i, sorted.begin() + end, less);
    }
    i = end;
  }
  entries->swap(sorted);
}

LogIndexEntries BuildLogIndex(const uint8_t* table, uint32_t count, LogIndexRoom* room) {
  LogIndexEntries entries;
  if (room != nullptr) entries.swap(room->entries);
  entries.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    MakeLogKey(table + static_cast<size_t>(i) * kRecordSize + kCall.pos, kCall.width,
               entries[i].key);
    entries[i].record = i + 1;
  }
  SortLogIndex(&entries, room);
  return entries;
}

bool ParseLogIndex(const uint8_t* data, size_t size, const DataLayout& log, const uint8_t** entries,
                   const uint8_t** cover, const uint8_t** tally, size_t* tally_size) {
  return ParseIndexFile(data, size, kLogIndexMagic, kLogIndexEntrySize, log, entries, cover, tally,
                        tally_size);
}

}  // namespace zarnel50
