// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_index.h - the call-sign index of a log (".ndx", or built in memory):
// its entries, their order, and a read-only view of a mapped index.
//
// Invariants of an index the library writes or builds: one entry per record;
// the entries in (key, record number) order, the keys compared as zero-
// terminated byte strings (unsigned); every key ends with a zero byte
// within its 20 bytes.  A mapped index is checked only in its header, so a
// reader of its entries assumes none of this and checks what it relies on.
#ifndef ZARNEL50_SRC_LOG_INDEX_H_
#define ZARNEL50_SRC_LOG_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "port/large_allocator.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/format.h"

namespace zarnel50 {

// One entry of a call-sign index, exactly as the ".ndx" stores it.
struct LogIndexEntry {
  uint8_t key[format::kKeySize];
  uint32_t record;  // counted from 1
};
static_assert(sizeof(LogIndexEntry) == format::kLogIndexEntrySize);

// An index's entries: a large array, as the writer and an in-memory build
// of a log of millions of records hold them.
using LogIndexEntries = port::LargeVector<LogIndexEntry>;

// The memory an index's build and sort work in, made before the records
// are all known (so that its pages can be set up meanwhile): the sort of
// a large index takes its tables from here instead of allocating them.
// Tables too small for the index are grown as usual.
struct LogIndexRoom {
  struct Item {
    uint64_t head;  // the key's first 8 bytes, as a number in key order
    uint32_t at;    // the entry's place before the sort
  };
  LogIndexEntries entries, sorted;
  port::LargeVector<Item> items, other;
  // Room for `n` entries in each table (may throw std::bad_alloc).
  void Reserve(size_t n) {
    entries.reserve(n);
    sorted.reserve(n);
    items.reserve(n);
    other.reserve(n);
  }
};

// Sorts entries into (key, record number) order, with `room`'s tables
// when given, on up to `threads` threads (the caller's among them) when
// the index is large.  The order is total: the same whatever the threads.
void SortLogIndex(LogIndexEntries* entries, LogIndexRoom* room = nullptr, int threads = 1);

// The index entries of a record table (count records of 72 bytes), sorted;
// with `room`, in its tables; on up to `threads` threads as SortLogIndex.
LogIndexEntries BuildLogIndex(const uint8_t* table, uint32_t count, LogIndexRoom* room = nullptr,
                              int threads = 1);

// Checks that an index file belongs to the log `log`; on success points
// `entries` at its entry table and `cover` at its cover table (nullptr for
// an index of version 1, which has none), and, when asked, `tally` and
// `tally_size` at its tally section (nullptr and 0 below version 3).
bool ParseLogIndex(const uint8_t* data, size_t size, const format::DataLayout& log,
                   const uint8_t** entries, const uint8_t** cover, const uint8_t** tally = nullptr,
                   size_t* tally_size = nullptr);

// Big-endian view of the first 8 bytes of a key: integer order is the
// order of those bytes, so one compare decides most pairs of call signs.
inline uint64_t KeyHead(const uint8_t* key) { return __builtin_bswap64(format::Get64(key)); }

// The entries of an index, mapped or built, read as bytes (a mapped index
// need not be aligned).  A view: it owns nothing, and whoever made it keeps
// the entries alive and unchanged while it is used.
class LogIndexView {
 public:
  LogIndexView() = default;
  // With `checks`, every entry read is first checked with its block
  // (checks->failed() tells when one failed).
  LogIndexView(const uint8_t* entries, uint32_t count, checks::BlockChecks* checks = nullptr)
      : entries_(entries), count_(count), checks_(checks) {}

  uint32_t count() const { return count_; }
  // The key slot of entry i (below count()): kKeySize bytes.
  const uint8_t* Key(uint32_t i) const {
    if (checks_ != nullptr) checks_->Touch(i);
    return entries_ + static_cast<size_t>(i) * format::kLogIndexEntrySize;
  }
  // The record number of entry i (below count()), as the entry gives it.
  uint32_t Record(uint32_t i) const { return format::Get32(Key(i) + format::kKeySize); }

 private:
  const uint8_t* entries_ = nullptr;
  uint32_t count_ = 0;
  checks::BlockChecks* checks_ = nullptr;
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_LOG_INDEX_H_
