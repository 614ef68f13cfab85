// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// bound_side.cc - the in-memory bound: what the questions cost with the data
// in plain arrays and no library in between.
//
// Per record: the call key (CallKey), the frequency text, the confirmation
// bits and the mode text in one 32-byte entry; for the page, the fifteen field texts in one arena.
// The users' keys are in an open-addressing hash set that also counts how
// many users share a key (each user counts for itself, as in the award).
// The band is found with the library's FreqPCheck, as ours does; the mode is
// compared over 4 characters.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "bench/dataset.h"
#include "bench/sides.h"

namespace bench {
namespace {

struct Entry {
  uint64_t key;
  char freq[14];
  uint16_t confirmations;  // flags & ZN_CONFIRMATIONS
  char mode[8];
};
static_assert(sizeof(Entry) == 32);

// Open addressing, linear probing; key 0 (an empty call sign) is kept apart.
class KeyTable {
 public:
  void Reset(size_t expected) {
    size_t cap = 16;
    while (cap < expected * 2) cap *= 2;
    keys_.assign(cap, 0);
    values_.assign(cap, 0);
    mask_ = cap - 1;
    size_ = 0;
  }
  // The slot of key, made when absent.
  size_t Insert(uint64_t key) {
    size_t i = Hash(key);
    while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & mask_;
    if (keys_[i] == 0) {
      keys_[i] = key;
      ++size_;
    }
    return i;
  }
  // The slot of key, or -1.
  int64_t Find(uint64_t key) const {
    if (key == 0) return -1;
    size_t i = Hash(key);
    for (;;) {
      uint64_t k = keys_[i];
      if (k == key) return static_cast<int64_t>(i);
      if (k == 0) return -1;
      i = (i + 1) & mask_;
    }
  }
  uint32_t& value(size_t slot) { return values_[slot]; }
  uint32_t value(size_t slot) const { return values_[slot]; }
  size_t capacity() const { return keys_.size(); }
  uint64_t key_at(size_t slot) const { return keys_[slot]; }

 private:
  size_t Hash(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> 20 & mask_; }
  std::vector<uint64_t> keys_;
  std::vector<uint32_t> values_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

void CopyText(char* dst, size_t size, const std::string& src) {
  size_t n = std::min(src.size(), size - 1);
  std::memcpy(dst, src.data(), n);
  std::memset(dst + n, 0, size - n);
}

}  // namespace

struct BoundSide::Data {
  std::vector<Entry> log;           // record n is log[n - 1]
  std::string arena;                // the page texts
  std::vector<uint32_t> field_at;   // 16 per record: field starts, then the end
  KeyTable users;                   // user key -> how many users have it
  std::vector<uint64_t> user_keys;  // in user order
  // Keyed way: the records sorted by key, and key -> first position there
  // (value) with the run ending at the next key's start (run_end).
  std::vector<uint32_t> by_key;
  KeyTable log_keys;
  std::vector<uint32_t> run_end;
  std::vector<uint8_t> seen;  // per user slot, for the station award
  int32_t band = 0;
};

BoundSide::BoundSide() : d_(new Data()) {}
BoundSide::~BoundSide() = default;

void BoundSide::Load(OurSide* source) {
  Data& d = *d_;
  d.band = BenchBandCode();
  d.log.clear();
  d.arena.clear();
  d.field_at.clear();
  source->ForEachRecord(
      [](void* arg, int32_t, const LoadedRecord& r) {
        Data& d = *static_cast<Data*>(arg);
        Entry e;
        e.key = CallKey(r.fields[0].c_str());
        CopyText(e.freq, sizeof e.freq, r.fields[5]);
        CopyText(e.mode, sizeof e.mode, r.fields[6]);
        e.confirmations = r.flags & ZN_CONFIRMATIONS;
        d.log.push_back(e);
        for (const std::string& f : r.fields) {
          d.field_at.push_back(static_cast<uint32_t>(d.arena.size()));
          d.arena += f;
        }
        d.field_at.push_back(static_cast<uint32_t>(d.arena.size()));
      },
      &d);

  std::vector<LoadedUser> users = source->Users();
  d.users.Reset(users.size());
  d.user_keys.clear();
  for (const LoadedUser& u : users) {
    uint64_t key = CallKey(u.call.c_str());
    d.user_keys.push_back(key);
    if (key != 0) ++d.users.value(d.users.Insert(key));
  }
  d.seen.assign(d.users.capacity(), 0);

  // The keyed way's map.
  d.by_key.resize(d.log.size());
  std::iota(d.by_key.begin(), d.by_key.end(), 0u);
  std::stable_sort(d.by_key.begin(), d.by_key.end(),
                   [&d](uint32_t a, uint32_t b) { return d.log[a].key < d.log[b].key; });
  d.log_keys.Reset(d.log.size() / 4 + 16);
  d.run_end.assign(d.log_keys.capacity(), 0);
  for (size_t i = 0; i < d.by_key.size(); ++i) {
    uint64_t key = d.log[d.by_key[i]].key;
    if (key == 0) continue;
    if (i == 0 || d.log[d.by_key[i - 1]].key != key) {
      size_t slot = d.log_keys.Insert(key);
      d.log_keys.value(slot) = static_cast<uint32_t>(i);
    }
    d.run_end[d.log_keys.Find(key)] = static_cast<uint32_t>(i + 1);
  }
}

namespace {

inline bool Passes(const Entry& e, bool band_mode, int32_t band, uint16_t confirmations) {
  if (confirmations != 0 && (e.confirmations & confirmations) == 0) return false;
  if (!band_mode) return true;
  return FreqPCheck(e.freq) == band && std::strncmp(e.mode, kBenchMode, 4) == 0;
}

}  // namespace

int32_t BoundSide::Award(bool contact, bool band_mode, bool keyed, uint16_t confirmations) {
  const bool any_condition = band_mode || confirmations != 0;
  Data& d = *d_;
  int64_t count = 0;
  if (keyed) {
    for (uint64_t key : d.user_keys) {
      int64_t slot = d.log_keys.Find(key);
      if (slot < 0) continue;
      uint32_t begin = d.log_keys.value(slot), end = d.run_end[slot];
      if (!any_condition) {
        count += contact ? end - begin : 1;
        continue;
      }
      for (uint32_t i = begin; i < end; ++i) {
        if (Passes(d.log[d.by_key[i]], band_mode, d.band, confirmations)) {
          ++count;
          if (!contact) break;
        }
      }
    }
    return static_cast<int32_t>(count);
  }
  std::fill(d.seen.begin(), d.seen.end(), 0);
  for (const Entry& e : d.log) {
    int64_t slot = d.users.Find(e.key);
    if (slot < 0 || !Passes(e, band_mode, d.band, confirmations)) continue;
    if (contact) {
      count += d.users.value(slot);
    } else {
      d.seen[slot] = 1;
    }
  }
  if (!contact) {
    for (size_t slot = 0; slot < d.seen.size(); ++slot) {
      if (d.seen[slot]) count += d.users.value(slot);
    }
  }
  return static_cast<int32_t>(count);
}

int32_t BoundSide::List(bool band_mode, std::vector<int32_t>* rows, uint16_t confirmations) {
  Data& d = *d_;
  rows->clear();
  const int32_t n = static_cast<int32_t>(d.log.size());
  for (int32_t i = 0; i < n; ++i) {
    const Entry& e = d.log[i];
    if (d.users.Find(e.key) >= 0 && Passes(e, band_mode, d.band, confirmations)) {
      rows->push_back(i + 1);
    }
  }
  return static_cast<int32_t>(rows->size());
}

uint64_t BoundSide::ReadPage(const int32_t* records, int count) {
  Data& d = *d_;
  uint64_t bytes = 0;
  std::string text;
  for (int i = 0; i < count; ++i) {
    const uint32_t* at = &d.field_at[static_cast<size_t>(records[i] - 1) * (kFieldCount + 1)];
    for (int f = 0; f < kFieldCount; ++f) {
      text.assign(d.arena.data() + at[f], at[f + 1] - at[f]);
      bytes += text.size();
    }
  }
  return bytes;
}

}  // namespace bench
