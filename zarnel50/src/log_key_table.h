// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_key_table.h - the key table of a log index: from the call key of a
// call sign (format::CallKey6) to where its index entries stand and what
// they hold, so that idx_search of up to 6 characters needs no binary
// search, and a walk over the call sign's entries (idx_next, Idx_KeyRead)
// most often no read of the index.
//
// The entries with one call key stand together in an index in key order,
// and the first of them is the lower bound of every search key of up to 6
// characters with that key.  Build refuses an index out of that order (the
// searches then stay binary), so every answer of the table is the one the
// binary search gives.
#ifndef ZARNEL50_SRC_LOG_KEY_TABLE_H_
#define ZARNEL50_SRC_LOG_KEY_TABLE_H_

#include <cstdint>
#include <cstring>

#include "zarnel50/src/call_key_table.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/log_index.h"

namespace zarnel50 {

// What the table knows of the entries with one call key, in 16 bytes (a
// slot of the table takes 24, so a probe touches one cache line or two).
// A "plain" entry's key slot is the call key's text of up to 6 bytes and
// zeros behind it: its whole slot is known from the call key alone.
struct KeyEntries {
  static constexpr uint32_t kMaxRun = 0x7FFF;
  uint32_t first;  // the first index position with the key
  uint32_t group;  // entries with the key: [first, first + group)
  // The call key of the entry behind the group, when that entry is plain
  // (next_plain set); otherwise next_plain is 0 (also at the end).
  uint64_t next : 48;
  uint64_t next_plain : 1;
  // How many entries from `first` on are plain, at most kMaxRun.
  uint64_t run : 15;
};
static_assert(sizeof(KeyEntries) == 16);

class LogKeyTable {
 public:
  // Smaller indexes stay with the sampled binary search.
  static constexpr uint32_t kMinEntries = 4096;

  // Makes the table of `index` in one pass over it.  False, with the table
  // empty, when the index has fewer than kMinEntries entries, is not in key
  // order as the binary search takes it, or memory is short.  The caller
  // checks whether the index was cut short meanwhile (a damaged file reads
  // zeros, which may still look ordered).
  bool Build(const LogIndexView& index);
  // Frees the table; Find must not be called until the next Build.
  void Release() { table_.Release(); }

  // The entries of call key `key`, or nullptr when no index key has it.
  // Only after a successful Build.
  const KeyEntries* Find(uint64_t key) const { return table_.Find(key); }

  size_t keys() const { return table_.size(); }

 private:
  CallKeyTable<KeyEntries> table_;
};

// The keys of the index positions that the last search found in the table
// knows: [lo, run_end) plain entries of one key, and the entry at next_pos
// when it is plain.  A walk over a call sign's entries takes its keys from
// here instead of the index.
class KnownKeys {
 public:
  // Knows what `e` tells of the entries of call key `key`.
  void Learn(uint64_t key, const KeyEntries& e) {
    lo_ = e.first;
    run_end_ = e.first + static_cast<uint32_t>(e.run);
    next_pos_ = e.first + e.group;
    key_ = key;
    next_key_ = e.next;
    next_plain_ = e.next_plain != 0;
  }
  void Forget() {
    lo_ = run_end_ = 0;
    next_plain_ = false;
  }

  // Writes the key slot of index position `pos` into `out` when it is
  // known; false otherwise.
  bool Get(uint32_t pos, uint8_t out[format::kKeySize]) const {
    uint64_t key;
    if (pos - lo_ < run_end_ - lo_) {
      key = key_;
    } else if (pos == next_pos_ && next_plain_) {
      key = next_key_;
    } else {
      return false;
    }
    format::Put64(out, key);
    std::memset(out + 8, 0, format::kKeySize - 8);
    return true;
  }

  // The first position of a walk from lo over the key's entries and the
  // one behind them that is not known, or none (false) when all are.
  bool FirstUnknown(uint32_t* pos) const {
    if (next_plain_ && run_end_ == next_pos_) return false;
    *pos = run_end_;
    return true;
  }

 private:
  uint32_t lo_ = 0, run_end_ = 0, next_pos_ = 0;
  uint64_t key_ = 0, next_key_ = 0;
  bool next_plain_ = false;
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_LOG_KEY_TABLE_H_
