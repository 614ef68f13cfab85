// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_index.cc - building and sorting a log's call-sign index.
#include "zarnel50/src/log_index.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "port/on_threads.h"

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
// From this many entries on, a sort asked to use threads uses them.
constexpr size_t kThreadedSortFrom = size_t{1} << 16;

using Item = LogIndexRoom::Item;

// Orders items[from, to) by head, stably, with other[from, to) as room.
void SortItemsByHead(Item* items, Item* other, size_t from, size_t to) {
  const size_t n = to - from;
  if (n < 2) return;
  if (n < kRadixSortFrom) {
    // The places are distinct: in (head, place) order is in stable order.
    std::sort(items + from, items + to, [](const Item& a, const Item& b) {
      return a.head != b.head ? a.head < b.head : a.at < b.at;
    });
    return;
  }
  std::array<std::array<uint32_t, 256>, 8> counts{};
  for (size_t i = from; i < to; ++i) {
    for (int d = 0; d < 8; ++d) ++counts[d][(items[i].head >> (8 * d)) & 0xFF];
  }
  Item* in = items + from;
  Item* out = other + from;
  for (int d = 0; d < 8; ++d) {
    std::array<uint32_t, 256>& c = counts[d];
    if (c[(in[0].head >> (8 * d)) & 0xFF] == n) continue;  // one byte value
    uint32_t sum = 0;
    for (uint32_t& v : c) {
      const uint32_t here = v;
      v = sum;
      sum += here;
    }
    for (size_t i = 0; i < n; ++i) out[c[(in[i].head >> (8 * d)) & 0xFF]++] = in[i];
    std::swap(in, out);
  }
  if (in != items + from) std::copy(in, in + n, items + from);
}

// The sort of a large index on `threads` threads: the items parted by
// their heads' first two bytes, each part sorted as SortItemsByHead sorts,
// the parts taken by the threads as they come free, largest first.
void SortItemsOnThreads(const LogIndexEntries& entries, Item* items, Item* other, int threads) {
  const size_t n = entries.size();
  constexpr size_t kParts = size_t{1} << 16;
  const auto T = static_cast<size_t>(threads);
  auto range = [n, T](size_t t) { return std::pair<size_t, size_t>{n * t / T, n * (t + 1) / T}; };
  // Per thread and part, how many of the thread's items fall in the part,
  // then where the first of them goes.
  std::vector<uint32_t> place(T * kParts, 0);
  port::OnThreads(threads, [&](int t) {
    const auto [from, to] = range(static_cast<size_t>(t));
    uint32_t* count = place.data() + static_cast<size_t>(t) * kParts;
    for (size_t i = from; i < to; ++i) {
      const uint64_t head = KeyHead(entries[i].key);
      other[i] = {head, static_cast<uint32_t>(i)};
      ++count[head >> 48];
    }
  });
  std::vector<std::pair<size_t, size_t>> parts;  // [from, to) of each part holding items
  uint32_t sum = 0;
  for (size_t part = 0; part < kParts; ++part) {
    const uint32_t first = sum;
    for (size_t t = 0; t < T; ++t) {
      const uint32_t here = place[t * kParts + part];
      place[t * kParts + part] = sum;
      sum += here;
    }
    if (sum > first) parts.push_back({first, sum});
  }
  // Each thread's items into their parts, in order: the parts are stable.
  port::OnThreads(threads, [&](int t) {
    const auto [from, to] = range(static_cast<size_t>(t));
    uint32_t* next = place.data() + static_cast<size_t>(t) * kParts;
    for (size_t i = from; i < to; ++i) items[next[other[i].head >> 48]++] = other[i];
  });
  std::sort(parts.begin(), parts.end(),
            [](const auto& a, const auto& b) { return a.second - a.first > b.second - b.first; });
  std::atomic<size_t> taken{0};
  port::OnThreads(threads, [&](int) {
    for (size_t k; (k = taken.fetch_add(1, std::memory_order_relaxed)) < parts.size();) {
      SortItemsByHead(items, other, parts[k].first, parts[k].second);
    }
  });
}

}  // namespace

void SortLogIndex(LogIndexEntries* entries, LogIndexRoom* room, int threads) {
  const size_t n = entries->size();
  // A lambda, so that the comparison is inlined into the sort.
  auto less = [](const LogIndexEntry& a, const LogIndexEntry& b) { return EntryLess(a, b); };
  if (n < kRadixSortFrom || n > UINT32_MAX) {
    std::sort(entries->begin(), entries->end(), less);
    return;
  }
  if (n < kThreadedSortFrom) threads = 1;
  threads = std::clamp(threads, 1, 16);
  // A large index: the keys' first 8 bytes (most call signs whole) ordered
  // by a stable radix sort, a byte a pass from the last (passes where every
  // key has the same byte are left out), then each run of a shared head put
  // in full order.  The order is the same as the comparison's: it is total.
  port::LargeVector<Item> items, other;
  if (room != nullptr) {
    items.swap(room->items);
    other.swap(room->other);
  }
  items.resize(n);
  other.resize(n);
  if (threads > 1) {
    SortItemsOnThreads(*entries, items.data(), other.data(), threads);
  } else {
    for (size_t i = 0; i < n; ++i)
      items[i] = {KeyHead((*entries)[i].key), static_cast<uint32_t>(i)};
    SortItemsByHead(items.data(), other.data(), 0, n);
  }
  // The sort's room goes back as it is freed, on the sort's threads.
  if (threads > 1) port::DiscardLarge({port::BlockOf(other)}, threads);
  other = port::LargeVector<Item>();
  LogIndexEntries sorted;
  if (room != nullptr) sorted.swap(room->sorted);
  sorted.resize(n);
  // Each thread's share starts at a new head, so that every run of a
  // shared head is one thread's.
  std::vector<size_t> start(static_cast<size_t>(threads) + 1, n);
  for (size_t t = 0; t < static_cast<size_t>(threads); ++t) {
    size_t at = std::max(t == 0 ? 0 : start[t - 1], n * t / static_cast<size_t>(threads));
    while (at > 0 && at < n && items[at].head == items[at - 1].head) ++at;
    start[t] = at;
  }
  port::OnThreads(threads, [&](int t) {
    const size_t from = start[static_cast<size_t>(t)], to = start[static_cast<size_t>(t) + 1];
    for (size_t i = from; i < to; ++i) sorted[i] = (*entries)[items[i].at];
    for (size_t i = from; i < to;) {
      size_t end = i + 1;
      while (end < to && items[end].head == items[i].head) ++end;
      if (end - i > 1 && !std::is_sorted(sorted.begin() + i, sorted.begin() + end, less)) {
        std::sort(sorted.begin() + i, sorted.begin() + end, less);
      }
      i = end;
    }
  });
  entries->swap(sorted);
  if (threads > 1) port::DiscardLarge({port::BlockOf(sorted), port::BlockOf(items)}, threads);
}

LogIndexEntries BuildLogIndex(const uint8_t* table, uint32_t count, LogIndexRoom* room,
                              int threads) {
  LogIndexEntries entries;
  if (room != nullptr) entries.swap(room->entries);
  entries.resize(count);
  if (count < kThreadedSortFrom) threads = 1;
  threads = std::clamp(threads, 1, 16);
  port::OnThreads(threads, [&](int t) {
    const auto T = static_cast<uint64_t>(threads);
    const auto from = static_cast<uint32_t>(count * static_cast<uint64_t>(t) / T);
    const auto to = static_cast<uint32_t>(count * static_cast<uint64_t>(t + 1) / T);
    for (uint32_t i = from; i < to; ++i) {
      MakeLogKey(table + static_cast<size_t>(i) * kRecordSize + kCall.pos, kCall.width,
                 entries[i].key);
      entries[i].record = i + 1;
    }
  });
  SortLogIndex(&entries, room, threads);
  return entries;
}

bool ParseLogIndex(const uint8_t* data, size_t size, const DataLayout& log, const uint8_t** entries,
                   const uint8_t** cover, const uint8_t** tally, size_t* tally_size) {
  return ParseIndexFile(data, size, kLogIndexMagic, kLogIndexEntrySize, log, entries, cover, tally,
                        tally_size);
}

}  // namespace zarnel50
