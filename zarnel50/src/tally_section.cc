// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// tally_section.cc - making and reading the tally section of a log index.
#include "zarnel50/src/tally_section.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <climits>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "port/large_allocator.h"
#include "port/on_threads.h"
#include "zarnel50.h"

namespace zarnel50 {

using namespace format;

namespace tally {

// A tail of fewer than 8 bytes would not be read, so callers pass whole words: class, slot and
// pair entries are multiples of 8 bytes long, and the record columns are padded.
uint64_t CheckWord(const uint8_t* data, size_t size) {
  constexpr uint64_t kM = 0x9E3779B97F4A7C15ull;
  uint64_t h[4] = {1, 2, 3, 4};
  size_t words = size / 8, i = 0;
  for (; i + 4 <= words; i += 4) {
    for (int l = 0; l < 4; ++l) h[l] = (h[l] ^ Get64(data + (i + l) * 8)) * kM;
  }
  // The first loop stops at a multiple of 4, so the one to three words left over go on in chains
  // 0, 1 and 2.
  for (; i < words; ++i) h[i % 4] = (h[i % 4] ^ Get64(data + i * 8)) * kM;
  // The length starts the final mix, so parts of different sizes start it differently even when
  // their chains agree.
  uint64_t r = size;
  for (uint64_t v : h) r = ((r ^ v) * kM) ^ (r >> 29);
  return r;
}

void WriteBlockChecks(const uint8_t* body, size_t body_size, uint8_t* checks) {
  for (size_t b = 0, at = 0; at < body_size; ++b, at += kBlockSize) {
    Put64(checks + b * 8, CheckWord(body + at, std::min(kBlockSize, body_size - at)));
  }
}

}  // namespace tally

namespace {

// The class table starts at 2^kFirstClassTableBits slots and doubles
// whenever it is half full, up to twice the most classes there can be: a
// small log makes a small table.
constexpr uint32_t kFirstClassTableBits = 8;
constexpr uint32_t kClassTableBits = 17;

// A class as one number: the band code's low 24 bits (codes are far
// smaller), the confirmations, the mode key's bytes.
uint64_t ClassNumber(int32_t band, const uint8_t mode[4], uint8_t confirmations) {
  uint64_t n = static_cast<uint32_t>(band) & 0xFFFFFFu;
  n |= uint64_t{confirmations} << 24;
  for (int i = 0; i < 4; ++i) n |= uint64_t{mode[i]} << (32 + 8 * i);
  return n;
}

// The order the writer numbers classes in: band code, mode key bytes,
// confirmations.
bool ClassBefore(const RecordClass& a, const RecordClass& b) {
  if (a.band != b.band) return a.band < b.band;
  int m = std::memcmp(a.mode, b.mode, 4);
  if (m != 0) return m < 0;
  return a.confirmations < b.confirmations;
}

size_t RoundUp8(size_t n) { return (n + 7) & ~size_t{7}; }

}  // namespace

ClassCollector::ClassCollector() {}

void ClassCollector::Add(int32_t band, const uint8_t* mode, size_t mode_len, uint16_t flags) {
  ids_.push_back(
      IdOf(band, mode, ModeLength(mode, mode_len), static_cast<uint8_t>(flags & ZN_CONFIRMATIONS)));
}

void ClassCollector::KeepMode(const uint8_t* mode, size_t mode_len) {
  const size_t length = ModeLength(mode, mode_len);
  kept_.push_back(KeptMode{kept_bytes_.size(), length});
  kept_bytes_.insert(kept_bytes_.end(), mode, mode + length);
}

uint16_t ClassCollector::IdOf(int32_t band, const uint8_t* mode, size_t mode_len,
                              uint8_t confirmations) {
  // A record without a mode may give no text at all; the copies and
  // comparisons below take a pointer even for no bytes.
  static constexpr uint8_t kNoMode[1] = {0};
  if (mode == nullptr) mode = kNoMode;
  RecordClass c;
  c.band = band;
  // The key's bytes: blanks are cut only from beyond them.
  std::memcpy(c.mode, mode, std::min<size_t>(mode_len, 4));
  c.confirmations = confirmations;
  const uint64_t key = ClassNumber(band, c.mode, confirmations);
  if (have_last_ && key == last_key_) {
    NoteMode(last_id_, mode, mode_len);
    return last_id_;
  }
  if (table_keys_.empty() ||
      ((classes_.size() + 1) * 2 > table_keys_.size() && table_bits_ < kClassTableBits)) {
    // Made, or made twice as large: every class again in its slot.
    table_bits_ = table_keys_.empty() ? kFirstClassTableBits : table_bits_ + 1;
    table_keys_.assign(size_t{1} << table_bits_, 0);
    table_ids_.assign(size_t{1} << table_bits_, kDeferred);
    const uint32_t grown_mask = (1u << table_bits_) - 1;
    for (size_t id = 0; id < classes_.size(); ++id) {
      const uint64_t k =
          ClassNumber(classes_[id].band, classes_[id].mode, classes_[id].confirmations);
      uint32_t at = tally::HomeSlot(k, table_bits_);
      while (table_ids_[at] != kDeferred) at = (at + 1) & grown_mask;
      table_keys_[at] = k;
      table_ids_[at] = static_cast<uint16_t>(id);
    }
  }
  const uint32_t mask = (1u << table_bits_) - 1;
  uint32_t s = tally::HomeSlot(key, table_bits_);
  while (table_ids_[s] != kDeferred && table_keys_[s] != key) s = (s + 1) & mask;
  if (table_ids_[s] == kDeferred) {
    if (classes_.size() >= tally::kMaxClasses) {
      ok_ = false;
      return 0;
    }
    table_keys_[s] = key;
    table_ids_[s] = static_cast<uint16_t>(classes_.size());
    classes_.push_back(c);
    modes_.emplace_back();
  }
  have_last_ = true;
  last_key_ = key;
  last_id_ = table_ids_[s];
  NoteMode(last_id_, mode, mode_len);
  return last_id_;
}

void ClassCollector::NoteMode(uint16_t id, const uint8_t* mode, size_t mode_len) {
  ClassMode& m = modes_[id];
  if (m.entry[0] == tally::kSeveralModes) return;  // settled
  const std::string_view text(reinterpret_cast<const char*>(mode), mode_len);
  if (!m.seen) {
    m.seen = true;
    if (mode_len > tally::kClassModeRoom) {
      m.entry[0] = tally::kLongMode;
      m.long_mode = text;
      return;
    }
    std::memcpy(m.entry + 1, mode, mode_len);
    m.length = static_cast<uint8_t>(mode_len);
    return;
  }
  const bool same = m.entry[0] == tally::kLongMode
                        ? text == m.long_mode
                        : mode_len == m.length && std::memcmp(m.entry + 1, mode, mode_len) == 0;
  if (!same) {
    m.entry[0] = tally::kSeveralModes;
    std::memset(m.entry + 1, 0, tally::kClassModeRoom);
    m.long_mode.clear();
  }
}

ClassCollector CollectLogClasses(const LogLayout& log, int32_t (*band_of)(const char*)) {
  ClassCollector c;
  const uint8_t* heap_end = log.heap + log.heap_size;
  for (uint32_t i = 0; i < log.header.count && c.ok(); ++i) {
    const uint8_t* rec = log.table + static_cast<size_t>(i) * kRecordSize;
    bool fixed_ok = true;
    for (const FixedField& f : kFixedTexts) {
      fixed_ok = fixed_ok && std::memchr(rec + f.pos, 0, f.width) != nullptr;
    }
    const uint8_t* all;
    size_t length;
    FreqMode f;
    if (!fixed_ok || !RecordTexts(log, rec, &all, &length) ||
        !LocateFreqMode(rec, all, length, heap_end, &f)) {
      c.AddUnreadable();
      break;
    }
    // A call sign that ends inside a character within its first 6 bytes
    // (never one the writer stores) has an index key cut shorter than its
    // call key; a walk stops at such a record, which the section cannot
    // tell either.
    const uint64_t key6 = CallKey6(reinterpret_cast<const char*>(rec + kCall.pos));
    if ((key6 & 0x808080808080ull) != 0) {
      uint8_t index_key[kKeySize];
      MakeLogKey(rec + kCall.pos, kCall.width, index_key);
      if (CallKey6(reinterpret_cast<const char*>(index_key)) != key6) {
        c.AddUnreadable();
        break;
      }
    }
    c.Add(band_of(reinterpret_cast<const char*>(f.freq)), f.freq_end + 1,
          static_cast<size_t>(f.mode_end - f.freq_end - 1), Get16(rec + kFlagsPos));
  }
  return c;
}

namespace {

// The classes numbered in (band code, mode key, confirmations) order,
// whatever order they were found in, so that the writer and RebuildIndex
// give the same bytes: order[new] is the found class, renumber[found] its
// new number.
struct ClassNumbering {
  std::vector<uint16_t> order, renumber;
};
ClassNumbering NumberClasses(const std::vector<RecordClass>& found) {
  ClassNumbering c;
  c.order.resize(found.size());
  for (size_t i = 0; i < found.size(); ++i) c.order[i] = static_cast<uint16_t>(i);
  std::sort(c.order.begin(), c.order.end(),
            [&](uint16_t a, uint16_t b) { return ClassBefore(found[a], found[b]); });
  c.renumber.resize(found.size());
  for (size_t i = 0; i < found.size(); ++i) c.renumber[c.order[i]] = static_cast<uint16_t>(i);
  return c;
}

// An index entry's call key: format::CallKey6 of its key, from one load
// of its first 8 bytes (a key holds 20), the bytes from the first zero on
// dropped.
uint64_t EntryKey6(const LogIndexEntry& entry) {
  const uint64_t word = Get64(entry.key) & 0xFFFFFFFFFFFFull;
  // The lowest flagged byte is the first zero byte exactly (bytes 6 and 7
  // are zero, so there is one).
  const uint64_t zeros = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
  const int bits = __builtin_ctzll(zeros) & ~7;
  return bits == 0 ? 0 : word & (~uint64_t{0} >> (64 - bits));
}

// The distinct call keys: runs of the sorted index (a key's records stand
// together, since an index key keeps the call sign's first 6 bytes).  Each
// entry's key is made once; the run of key[k] is entries start[k] to
// start[k + 1] - 1, start holding one more for the end.
struct KeyRuns {
  std::vector<uint64_t> key;
  std::vector<uint32_t> start;
};

// The runs are found on up to `threads` threads, each over a share of the
// entries (a run starts where an entry's key differs from the one before
// it, whichever share that is in), and put together in share order.
KeyRuns FindKeyRuns(const LogIndexEntries& entries, int threads) {
  const size_t n = entries.size();
  if (n < (size_t{1} << 16)) threads = 1;
  const auto T = static_cast<size_t>(std::max(threads, 1));
  std::vector<KeyRuns> shares(T);
  std::atomic<bool> short_of_memory{false};
  port::OnThreads(static_cast<int>(T), [&](int t) {
    const size_t first = n * static_cast<size_t>(t) / T;
    const size_t end = n * (static_cast<size_t>(t) + 1) / T;
    KeyRuns& out = shares[static_cast<size_t>(t)];
    try {
      uint64_t before = first > 0 ? EntryKey6(entries[first - 1]) : 0;
      for (size_t i = first; i < end; ++i) {
        const uint64_t key6 = EntryKey6(entries[i]);
        if (i == 0 || key6 != before) {
          out.key.push_back(key6);
          out.start.push_back(static_cast<uint32_t>(i));
        }
        before = key6;
      }
    } catch (const std::bad_alloc&) {
      short_of_memory = true;
    }
  });
  if (short_of_memory) throw std::bad_alloc();
  if (T == 1) {
    shares[0].start.push_back(static_cast<uint32_t>(n));
    return std::move(shares[0]);
  }
  size_t keys = 0;
  for (const KeyRuns& share : shares) keys += share.key.size();
  KeyRuns runs;
  runs.key.reserve(keys);
  runs.start.reserve(keys + 1);
  for (const KeyRuns& share : shares) {
    runs.key.insert(runs.key.end(), share.key.begin(), share.key.end());
    runs.start.insert(runs.start.end(), share.start.begin(), share.start.end());
  }
  runs.start.push_back(static_cast<uint32_t>(n));
  return runs;
}

// What a key's records make of it.
struct KeyTally {
  uint32_t records = 0;
  uint32_t pair_count = 0;  // distinct classes
  uint32_t one_class = 0;   // the first (the only one when pair_count is 1)
  bool wide = false;        // a class with more records than a narrow pair holds
  uint16_t by_mix[8] = {};  // the mix counts as the section keeps them
  uint64_t first_unit = 0;  // its pairs' first unit: in its share's pair bytes, then in the table
  uint32_t slot = 0;        // once the slots are given out
};

// The keys of one thread's share, tallied, and their pair bytes in key
// order.
struct ShareTally {
  std::vector<KeyTally> keys;
  std::vector<uint8_t> pairs;
};

// Tallies keys [first_key, end_key): each key's records' classes (class
// of record r: renumber[ids[r]]), pairs and mix counts; false when a key
// has more records than a slot counts.
bool TallyShare(const KeyRuns& runs, const LogIndexEntries& entries,
                const port::LargeVector<uint16_t>& ids, const std::vector<uint16_t>& renumber,
                const std::vector<uint8_t>& mix_of, size_t first_key, size_t end_key,
                ShareTally* share) {
  // Records are scattered over tables larger than the caches: their lines
  // are asked for a few records ahead.
  constexpr size_t kRecordsAhead = 16;
  const size_t n = entries.size();
  const size_t end_record = end_key < runs.key.size() ? runs.start[end_key] : n;
  share->keys.resize(end_key - first_key);
  std::vector<uint8_t>& out = share->pairs;
  std::vector<uint16_t> run;
  std::vector<std::pair<uint32_t, uint32_t>> key_pairs;
  for (size_t k = first_key; k < end_key; ++k) {
    const size_t i = runs.start[k], end = runs.start[k + 1];
    run.clear();
    for (size_t j = i; j < end; ++j) {
      if (j + kRecordsAhead < end_record) {
        __builtin_prefetch(ids.data() + (entries[j + kRecordsAhead].record - 1), 0);
      }
      run.push_back(renumber[ids[entries[j].record - 1]]);
    }
    std::sort(run.begin(), run.end());
    if (run.size() >= tally::kWidePairs) return false;  // its records and the wide bit
    KeyTally& kt = share->keys[k - first_key];
    kt.records = static_cast<uint32_t>(run.size());
    kt.one_class = run[0];
    // The key's pairs: narrow unless one has more records than a u16 holds.
    key_pairs.clear();
    for (size_t a = 0; a < run.size();) {
      size_t b = a + 1;
      while (b < run.size() && run[b] == run[a]) ++b;
      key_pairs.push_back({run[a], static_cast<uint32_t>(b - a)});
      kt.wide = kt.wide || b - a > tally::kNarrowRecords;
      a = b;
    }
    kt.pair_count = static_cast<uint32_t>(key_pairs.size());
    kt.first_unit = out.size() / tally::kPairSize;
    if (kt.pair_count > 1) {
      for (const auto& [c, records] : key_pairs) {
        uint8_t pair[tally::kWidePairSize];
        if (kt.wide) {
          Put32(pair, c);
          Put32(pair + 4, records);
        } else {
          Put16(pair, c);
          Put16(pair + 2, static_cast<uint16_t>(records));
        }
        out.insert(out.end(), pair, pair + (kt.wide ? tally::kWidePairSize : tally::kPairSize));
      }
    }
    uint32_t by_mix[8] = {};
    for (uint16_t c : run) ++by_mix[mix_of[c]];
    const bool saturated =
        *std::max_element(by_mix, by_mix + 8) >= uint32_t{tally::kMixCountsTooMany};
    for (int m = 0; m < 8; ++m) {
      kt.by_mix[m] = saturated ? tally::kMixCountsTooMany : static_cast<uint16_t>(by_mix[m]);
    }
  }
  return true;
}

// The section, its parts written in place: the head, the classes, each
// key's slot, its pairs (or its one class) and mix counts, each record's
// slot and class, the class modes, the block checks.  Empty when the keys
// need more slots or pair units than a u32 numbers, or a key more records
// than a slot counts.  The keys are tallied, their records' slots written
// and the checks found on up to `threads` threads, each over a share; the
// slots are given out one key after another in key order (where a slot is
// taken decides where the next key with the same home lands), so the
// bytes are the same whatever the threads.  Empty, too, when memory runs
// short on a tallying thread; std::bad_alloc when it runs short on the
// caller's outside the tallying.
port::LargeVector<uint8_t> LayOutSection(const ClassCollector& collected,
                                         const ClassNumbering& numbering, const KeyRuns& runs,
                                         const LogIndexEntries& entries,
                                         const std::vector<uint8_t>& mix_of, int threads) {
  const port::LargeVector<uint16_t>& ids = collected.ids();
  const size_t n = entries.size();
  const uint64_t keys = runs.key.size();
  uint32_t bits = 0;
  while ((uint64_t{1} << bits) < keys + keys / 4 + 1) ++bits;  // at most 4/5 full
  if (bits > 31) return {};
  const uint32_t slots = 1u << bits;
  if (keys < (uint64_t{1} << 14)) threads = 1;
  const auto T = static_cast<size_t>(std::max(threads, 1));
  auto share_of = [&](size_t t) {
    return std::pair<size_t, size_t>{keys * t / T, keys * (t + 1) / T};
  };
  // No section when memory runs short on any of the threads (where the
  // exception cannot leave its thread).
  std::vector<ShareTally> shares(T);
  std::atomic<bool> too_many{false}, short_of_memory{false};
  port::OnThreads(static_cast<int>(T), [&](int t) {
    const auto [first_key, end_key] = share_of(static_cast<size_t>(t));
    try {
      if (!TallyShare(runs, entries, ids, numbering.renumber, mix_of, first_key, end_key,
                      &shares[static_cast<size_t>(t)])) {
        too_many = true;
      }
    } catch (const std::bad_alloc&) {
      short_of_memory = true;
    }
  });
  if (short_of_memory) return {};
  if (too_many) return {};
  // Each share's pairs follow the share's before it.
  uint64_t units = 0;
  std::vector<uint64_t> share_unit(T);
  for (size_t t = 0; t < T; ++t) {
    share_unit[t] = units;
    units += shares[t].pairs.size() / tally::kPairSize;
  }
  // Units to a whole number of 8 bytes.
  const uint64_t total_units = units + units % 2;
  if (total_units > UINT32_MAX) return {};

  const std::vector<RecordClass>& found = collected.classes();
  const auto classes = static_cast<uint32_t>(found.size());
  const size_t class_bytes = size_t{classes} * tally::kClassSize;
  const size_t slot_bytes = size_t{slots} * tally::kSlotSize;
  const size_t pair_bytes = total_units * tally::kPairSize;
  const size_t record_bytes = RoundUp8(n * 6);
  const size_t mix_bytes = size_t{slots} * tally::kMixCountsSize;
  const size_t body = class_bytes + slot_bytes + pair_bytes + record_bytes + mix_bytes +
                      size_t{classes} * tally::kClassModeSize;
  assert(body == tally::BodySize(classes, slots, total_units, n));
  const size_t size = tally::kHeadSize + body + tally::BlockCount(body) * 8;
  port::LargeVector<uint8_t> out;
  out.reserve(size);
  port::PopulateLarge({port::BlockOf(out)}, static_cast<int>(T));
  out.assign(size, 0);
  uint8_t* const class_table = out.data() + tally::kHeadSize;
  uint8_t* const slot_table = class_table + class_bytes;
  uint8_t* const pair_table = slot_table + slot_bytes;
  uint8_t* const record_slots = pair_table + pair_bytes;
  uint8_t* const record_classes = record_slots + n * 4;
  uint8_t* const mix_table = record_slots + record_bytes;
  uint8_t* const class_modes = mix_table + mix_bytes;

  // The slots, in key order.
  constexpr size_t kKeysAhead = 8;
  auto home_of = [&](size_t k) {
    return slot_table + size_t{tally::HomeSlot(runs.key[k], bits)} * tally::kSlotSize;
  };
  size_t k = 0;
  for (size_t t = 0; t < T; ++t) {
    for (KeyTally& kt : shares[t].keys) {
      if (k + kKeysAhead < keys) __builtin_prefetch(home_of(k + kKeysAhead), 1);
      const uint64_t key6 = runs.key[k];
      uint32_t s = tally::HomeSlot(key6, bits);
      while (Get16(slot_table + size_t{s} * tally::kSlotSize + 6) != 0) {
        s = (s + 1) & (slots - 1);
      }
      kt.slot = s;
      kt.first_unit += share_unit[t];
      uint8_t* slot = slot_table + size_t{s} * tally::kSlotSize;
      Put64(slot, key6 | uint64_t{kt.pair_count} << 48);
      Put32(slot + 8, kt.records | (kt.wide && kt.pair_count > 1 ? tally::kWidePairs : 0));
      // The one class in the slot itself, without a pair list.
      Put32(slot + 12, kt.pair_count == 1 ? kt.one_class : static_cast<uint32_t>(kt.first_unit));
      uint8_t* mix_entry = mix_table + size_t{s} * tally::kMixCountsSize;
      for (int m = 0; m < 8; ++m) Put16(mix_entry + 2 * m, kt.by_mix[m]);
      ++k;
    }
  }
  // Each share's pairs into the table and its records' slots; the records'
  // classes in record order.
  port::OnThreads(static_cast<int>(T), [&](int t) {
    const auto [first_key, end_key] = share_of(static_cast<size_t>(t));
    const ShareTally& share = shares[static_cast<size_t>(t)];
    if (!share.pairs.empty()) {
      std::memcpy(pair_table + share_unit[static_cast<size_t>(t)] * tally::kPairSize,
                  share.pairs.data(), share.pairs.size());
    }
    constexpr size_t kRecordsAhead = 16;
    const size_t end_record = end_key < keys ? runs.start[end_key] : n;
    for (size_t key = first_key; key < end_key; ++key) {
      const uint32_t s = share.keys[key - first_key].slot;
      for (size_t j = runs.start[key]; j < runs.start[key + 1]; ++j) {
        if (j + kRecordsAhead < end_record) {
          __builtin_prefetch(record_slots + size_t{entries[j + kRecordsAhead].record - 1} * 4, 1);
        }
        Put32(record_slots + size_t{entries[j].record - 1} * 4, s);
      }
    }
    for (size_t r = n * t / T; r < n * (t + 1) / T; ++r) {
      Put16(record_classes + r * 2, numbering.renumber[ids[r]]);
    }
  });
  uint8_t* p = class_table;
  for (uint16_t o : numbering.order) {
    const RecordClass& c = found[o];
    Put16(p, static_cast<uint16_t>(c.band));
    p[2] = c.confirmations;
    std::memcpy(p + 4, c.mode, 4);
    p += tally::kClassSize;
  }
  p = class_modes;
  for (uint16_t o : numbering.order) {
    std::memcpy(p, collected.class_mode(o), tally::kClassModeSize);
    p += tally::kClassModeSize;
  }

  uint8_t* h = out.data();
  std::memcpy(h, tally::kMagic, 8);
  Put32(h + tally::kRecords, static_cast<uint32_t>(n));
  Put32(h + tally::kKeys, static_cast<uint32_t>(keys));
  Put32(h + tally::kSlots, slots);
  Put32(h + tally::kClasses, classes);
  Put32(h + tally::kPairs, static_cast<uint32_t>(total_units));
  // The block checks, each thread over a share of whole blocks.
  const size_t blocks = tally::BlockCount(body);
  port::OnThreads(static_cast<int>(T), [&](int t) {
    const size_t first = blocks * static_cast<size_t>(t) / T;
    const size_t end = blocks * (static_cast<size_t>(t) + 1) / T;
    const size_t from = first * tally::kBlockSize;
    const size_t to = std::min(body, end * tally::kBlockSize);
    if (from < to) {
      tally::WriteBlockChecks(class_table + from, to - from, class_table + body + first * 8);
    }
  });
  Put32(h + tally::kHeadCrc, Crc32(h, tally::kHeadCrc));
  return out;
}

}  // namespace

port::LargeVector<uint8_t> BuildTallySection(const ClassCollector& collected,
                                             const LogIndexEntries& entries, int threads) {
  const port::LargeVector<uint16_t>& ids = collected.ids();
  const size_t n = entries.size();
  if (!collected.ok() || ids.size() != n || n > INT32_MAX) return {};
  for (uint16_t id : ids) {
    if (id == ClassCollector::kDeferred) return {};  // never resolved
  }
  const std::vector<RecordClass>& found = collected.classes();
  const ClassNumbering numbering = NumberClasses(found);
  // Each class's confirmation mix, in the new numbering.
  std::vector<uint8_t> mix_of(found.size());
  for (size_t c = 0; c < found.size(); ++c) {
    mix_of[c] = tally::MixOf(found[numbering.order[c]].confirmations);
  }
  const KeyRuns runs = FindKeyRuns(entries, threads);
  return LayOutSection(collected, numbering, runs, entries, mix_of, threads);
}

bool TallyView::Attach(const uint8_t* data, size_t size, uint32_t records) {
  *this = TallyView();
  if (data == nullptr || size < tally::kHeadSize) return false;
  if (std::memcmp(data, tally::kMagic, 8) != 0) return false;
  if (Get32(data + tally::kHeadCrc) != Crc32(data, tally::kHeadCrc)) return false;
  for (size_t i = tally::kHeadReserve; i < tally::kHeadCrc; ++i) {
    if (data[i] != 0) return false;
  }
  const uint32_t n = Get32(data + tally::kRecords), keys = Get32(data + tally::kKeys),
                 slots = Get32(data + tally::kSlots), classes = Get32(data + tally::kClasses),
                 pairs = Get32(data + tally::kPairs);
  if (n != records || slots == 0 || (slots & (slots - 1)) != 0 || keys >= slots) return false;
  if (classes > tally::kMaxClasses || (classes == 0) != (n == 0)) return false;
  // A key's pairs are at most its records, two units each when wide.
  if (pairs % 2 != 0 || pairs / 2 > n) return false;
  const uint64_t key_part = uint64_t{classes} * tally::kClassSize +
                            uint64_t{slots} * tally::kSlotSize + uint64_t{pairs} * tally::kPairSize;
  const uint64_t record_part = (uint64_t{n} * 6 + 7) & ~uint64_t{7};
  const uint64_t body = tally::BodySize(classes, slots, pairs, n);
  if (tally::kHeadSize + body + tally::BlockCount(body) * 8 != size) return false;
  block_sound_.reset(static_cast<uint64_t*>(std::calloc(tally::BlockCount(body) / 64 + 1, 8)));
  if (block_sound_ == nullptr) return false;
  data_ = data;
  records_ = n;
  keys_ = keys;
  slots_ = slots;
  while ((1u << slot_bits_) < slots) ++slot_bits_;
  classes_ = classes;
  pairs_ = pairs;
  class_table_ = data + tally::kHeadSize;
  slot_table_ = class_table_ + size_t{classes} * tally::kClassSize;
  pair_table_ = slot_table_ + size_t{slots} * tally::kSlotSize;
  record_slots_ = data + tally::kHeadSize + key_part;
  record_classes_ = record_slots_ + size_t{n} * 4;
  mix_counts_ = record_slots_ + record_part;
  class_modes_ = mix_counts_ + size_t{slots} * tally::kMixCountsSize;
  body_ = class_table_;
  body_size_ = static_cast<size_t>(body);
  checks_ = body_ + body_size_;
  return true;
}

bool TallyView::CheckBlock(size_t block) const {
  if (blocks_failed_) return false;
  const size_t at = block * tally::kBlockSize;
  const bool ok = at < body_size_ &&
                  tally::CheckWord(body_ + at, std::min(tally::kBlockSize, body_size_ - at)) ==
                      Get64(checks_ + block * 8);
  if (ok) block_sound_[block / 64] |= uint64_t{1} << (block % 64);
  blocks_failed_ = !ok;
  return ok;
}

bool TallyView::VerifyKeys() {
  if (data_ == nullptr) return false;
  if (keys_state_ != 0) return keys_state_ > 0 && !blocks_failed_;
  // Classes are what FreqPCheck, a mode's first bytes and the confirmation
  // flags can give, each once, in the order the writer numbers them; a
  // class that is none of these would count contacts under a band, mode or
  // confirmation they lack.
  bool ok = classes_ == 0 || Sound(class_table_, size_t{classes_} * tally::kClassSize);
  for (uint32_t i = 0; ok && i < classes_; ++i) {
    const uint8_t* p = class_table_ + size_t{i} * tally::kClassSize;
    const RecordClass c = Class(i);
    ok = c.band >= ZN_LOWEST_BAND && c.band <= ZN_NO_BAND && (p[2] & ~ZN_CONFIRMATIONS) == 0 &&
         p[3] == 0;
    for (size_t b = 1; ok && b < 4; ++b) ok = c.mode[b - 1] != 0 || c.mode[b] == 0;
    if (ok && i > 0) ok = ClassBefore(Class(i - 1), c);
  }
  keys_state_ = ok ? 1 : -1;
  return ok;
}

bool TallyView::VerifySlots() const {
  if (data_ == nullptr || keys_state_ <= 0 || blocks_failed_) return false;
  if (!slots_checked_) slots_checked_ = Sound(slot_table_, size_t{slots_} * tally::kSlotSize);
  return slots_checked_;
}

bool TallyView::VerifyRecords(uint32_t first, uint32_t last) const {
  if (data_ == nullptr || keys_state_ <= 0 || blocks_failed_) return false;
  if (first < 1 || last < first || last > records_) return false;
  const size_t n = last - first + 1;
  return Sound(record_slots_ + (size_t{first} - 1) * 4, n * 4) &&
         Sound(record_classes_ + (size_t{first} - 1) * 2, n * 2);
}

RecordClass TallyView::Class(uint32_t i) const {
  RecordClass c;
  if (i >= classes_) return c;
  const uint8_t* p = class_table_ + size_t{i} * tally::kClassSize;
  c.band = static_cast<int16_t>(Get16(p));
  c.confirmations = p[2];
  std::memcpy(c.mode, p + 4, 4);
  return c;
}

bool TallyView::Find(uint64_t key6, uint32_t* slot) const {
  if (data_ == nullptr || keys_state_ <= 0 || blocks_failed_) return false;
  uint32_t s = tally::HomeSlot(key6, slot_bits_);
  for (uint32_t probes = 0; probes < slots_; ++probes) {
    if (!Sound(Slot(s), tally::kSlotSize)) return false;
    uint64_t w = Get64(Slot(s));
    if ((w >> 48) == 0) return false;
    if ((w & kKeyMask) == key6) {
      *slot = s;
      return true;
    }
    s = (s + 1) & (slots_ - 1);
  }
  return false;
}

uint32_t TallyView::Pairs(uint32_t slot, int32_t* classes, int32_t* records, uint32_t room) const {
  const uint8_t* s = Slot(slot);
  const uint32_t count = Get16(s + 6), at = Get32(s + 12);
  // A sound section gives every pair at least one record and a key's
  // pairs ascending by class; anything else is refused as changed.
  if (count == 1) {
    if (at >= classes_ || SlotRecords(s) == 0 || SlotRecords(s) > records_) return kPairsChanged;
    if (room > 0) {
      classes[0] = static_cast<int32_t>(at);
      records[0] = static_cast<int32_t>(std::min<uint32_t>(SlotRecords(s), INT32_MAX));
    }
    return 1;
  }
  return ListPairs(at, count, SlotWide(s), classes, records, room);
}

uint32_t TallyView::ListPairs(uint32_t at, uint32_t count, bool wide, int32_t* classes,
                              int32_t* records, uint32_t room) const {
  // Only the first `room` pairs are read.
  const bool sound =
      ForListPairs(at, std::min(count, room), wide, [&](uint32_t i, uint32_t c, uint32_t r) {
        classes[i] = static_cast<int32_t>(c);
        records[i] = static_cast<int32_t>(std::min<uint32_t>(r, INT32_MAX));
      });
  return sound && ListWithin(at, count, wide) ? count : kPairsChanged;
}

int TallyView::ClassMode(uint32_t i, char text[16]) const {
  text[0] = 0;
  if (i >= classes_) return -1;
  const uint8_t* m = class_modes_ + size_t{i} * tally::kClassModeSize;
  if (!Sound(m, tally::kClassModeSize)) return -1;
  if (m[0] > tally::kLongMode) return -1;
  if (m[0] == tally::kOneMode) {
    std::memcpy(text, m + 1, tally::kClassModeRoom);
    text[tally::kClassModeRoom] = 0;
  }
  return m[0];
}

uint64_t TallyView::CountByMix(uint32_t slot, const uint8_t* pass, const uint8_t by_mix[8]) const {
  const uint8_t* s = Slot(slot);
  if (Get16(s + 6) < 2) return Count(slot, pass);
  const uint8_t* m = mix_counts_ + size_t{slot} * tally::kMixCountsSize;
  if (!Sound(m, tally::kMixCountsSize)) return kChanged;
  if (Get16(m) == tally::kMixCountsTooMany) return Count(slot, pass);
  uint64_t sum = 0;
  for (int mix = 0; mix < 8; ++mix) {
    if (by_mix[mix]) sum += Get16(m + 2 * mix);
  }
  return sum > records_ ? kChanged : sum;
}

uint64_t TallyView::Count(uint32_t slot, const uint8_t* pass, uint32_t lowest,
                          uint32_t highest) const {
  const uint8_t* s = Slot(slot);
  const uint32_t count = Get16(s + 6), at = Get32(s + 12);
  // Every count is one of the log's records at most: a slot or a pair list
  // that says more is refused as changed.
  if (SlotRecords(s) > records_) return kChanged;
  if (pass == nullptr) return SlotRecords(s);
  if (count == 1) {
    if (at >= classes_) return kChanged;
    return pass[at] ? SlotRecords(s) : 0;
  }
  return CountList(at, count, SlotWide(s), pass, lowest, highest);
}

uint64_t TallyView::CountList(uint32_t at, uint32_t count, bool wide, const uint8_t* pass,
                              uint32_t lowest, uint32_t highest) const {
  if (!ListWithin(at, count, wide)) return kChanged;
  const uint8_t* p = PairAt(at);
  // A long list is searched for its first pair of a class from `lowest`
  // (a key's pairs ascend by class), and read to its last one up to
  // `highest`: only the blocks read are checked.
  constexpr uint32_t kSearchedFrom = 48;
  const size_t size = wide ? tally::kWidePairSize : tally::kPairSize;
  const bool searched = count >= kSearchedFrom && lowest > 0;
  uint32_t i = 0;
  if (searched) {
    uint32_t below = count;
    while (i < below) {
      const uint32_t middle = i + (below - i) / 2;
      if (!Sound(p + size_t{middle} * size, size)) return kChanged;
      if (PairClass(p, wide, middle) < lowest) {
        i = middle + 1;
      } else {
        below = middle;
      }
    }
  } else if (!Sound(p, ListBytes(count, wide))) {
    return kChanged;
  }
  uint64_t sum = 0;
  for (; i < count; ++i) {
    if (searched && !Sound(p + size_t{i} * size, size)) return kChanged;
    const uint32_t c = PairClass(p, wide, i);
    if (c >= classes_) return kChanged;
    if (c > highest) break;
    if (pass[c]) sum += PairRecords(p, wide, i);
  }
  return sum > records_ ? kChanged : sum;
}

}  // namespace zarnel50
