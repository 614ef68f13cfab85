// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_key_table.cc - making the key table of a log index.
#include "zarnel50/src/log_key_table.h"

#include <algorithm>
#include <cstring>

namespace zarnel50 {
namespace {

using namespace format;

// CallKey6 of an index key slot (at least 8 bytes), without a loop: the
// first zero byte among the first 6 ends the key.
inline uint64_t SlotKey6(const uint8_t* slot) {
  uint64_t v = Get64(slot) & 0x0000FFFFFFFFFFFFull;
  // The lowest byte whose top bit this sets is the first zero byte (bytes 6
  // and 7 are zero, so there is one).
  uint64_t zero = (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
  int first = __builtin_ctzll(zero) / 8;
  return first >= 6 ? v : v & ((uint64_t{1} << (8 * first)) - 1);
}

// Whether key slot `slot` is plain: the call key's text and zeros behind it.
inline bool Plain(const uint8_t* slot, uint64_t key) {
  uint8_t text[kKeySize] = {};
  Put64(text, key);
  return std::memcmp(slot, text, kKeySize) == 0;
}

// Whether entry i - 1 is not behind entry i in the order the binary search
// takes (a slot ends at its first zero byte).  The first 8 bytes as a
// number put two keys in that order unless a key holds something behind
// its end, which makes the table be refused rather than wrong.
inline bool InOrder(const LogIndexView& index, uint32_t i) {
  const uint8_t* prev = index.Key(i - 1);
  const uint8_t* slot = index.Key(i);
  uint64_t a = KeyHead(prev), b = KeyHead(slot);
  if (a != b) return a < b;
  uint8_t text[kKeySize + 1] = {};
  std::memcpy(text, slot, kKeySize);
  return CompareSlot(prev, kKeySize, reinterpret_cast<const char*>(text)) <= 0;
}

}  // namespace

bool LogKeyTable::Build(const LogIndexView& index) {
  const uint32_t count = index.count();
  if (count < kMinEntries) return false;
  // Room for a call sign per four records at first (a log repeats its
  // stations); it grows when there are more.  A table at most 4/5 full
  // stays smaller, so more of it stays in the cache and its pages in the
  // TLB, which gains more than the longer probes cost.
  if (!table_.Reset(std::max<size_t>(size_t{1} << 16, count / 4))) return false;
  // One group of entries with one call key at a time: [start, i), of which
  // the first `run` are plain while `in_run`.
  KeyEntries* group = nullptr;
  uint64_t key = 0;
  uint32_t start = 0, run = 0;
  bool in_run = false;
  auto finish = [&](uint32_t end) {
    group->group = end - start;
    group->run = std::min(run, KeyEntries::kMaxRun);
    if (end < count) {
      uint64_t next = SlotKey6(index.Key(end));
      if (Plain(index.Key(end), next)) {
        group->next = next;
        group->next_plain = 1;
      }
    }
  };
  for (uint32_t i = 0; i < count; ++i) {
    if (i > 0 && !InOrder(index, i)) {
      table_.Release();
      return false;
    }
    const uint8_t* slot = index.Key(i);
    uint64_t k = SlotKey6(slot);
    if (group != nullptr && k == key) {
      if (in_run && Plain(slot, k)) {
        ++run;
      } else {
        in_run = false;
      }
      continue;
    }
    if (group != nullptr) finish(i);
    bool added = false;
    group = table_.Insert(k, &added);
    if (group == nullptr || !added) {  // memory short, or the same key in two places
      table_.Release();
      return false;
    }
    group->first = i;
    key = k;
    start = i;
    in_run = Plain(slot, k);
    run = in_run ? 1 : 0;
  }
  if (group != nullptr) finish(count);
  if (!table_.Seal()) {
    table_.Release();
    return false;
  }
  return true;
}

}  // namespace zarnel50
