// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// check_table.h - the checks over the records, users and index entries of
// the files of the newer versions (docs/file-formats.md, "The checks"), and
// the marks of what has passed them while a file is open.
//
// A data file (".mst" 2, ".usr" 2) ends in one CRC-32C per entry: of the
// entry's bytes followed by the texts it places in the heap.  An index
// (".ndx" 4, ".udx" 2) ends in one CRC-32C per block of kCheckBlockEntries
// entries (the last block may be shorter), and for a log index a second
// one over the block's cover entries.  A reader checks an entry when it is
// first read and an index part when it is first used, never the whole file
// when it is opened.
#ifndef ZARNEL50_SRC_CHECK_TABLE_H_
#define ZARNEL50_SRC_CHECK_TABLE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "port/crc32c.h"
#include "zarnel50/src/format.h"

namespace zarnel50 {
namespace checks {

// Blocks of an index of `count` entries.
inline uint32_t BlockCount(uint32_t count) {
  return static_cast<uint32_t>((uint64_t{count} + format::kCheckBlockEntries - 1) /
                               format::kCheckBlockEntries);
}
// The entries of block b of an index of `count` entries.
inline uint32_t BlockEntries(uint32_t b, uint32_t count) {
  const uint64_t first = uint64_t{b} * format::kCheckBlockEntries;
  return static_cast<uint32_t>(std::min<uint64_t>(format::kCheckBlockEntries, count - first));
}
// Bytes of an index's check table: 8 per block for a log index, 4 for a user
// index.
inline uint64_t IndexChecksSize(uint32_t count, bool log) {
  return uint64_t{BlockCount(count)} * (log ? 8 : 4);
}

// The check of a data file's entry: CRC-32C of its `entry_size` bytes and
// then of the `length` bytes of its texts.
inline uint32_t EntryCheck(const uint8_t* entry, size_t entry_size, const uint8_t* texts,
                           size_t length) {
  return port::Crc32cExtend(port::Crc32c(entry, entry_size), texts, length);
}

// Column `column` (0: the entries, 1: the cover entries) of an index's check
// table with `stride` bytes a block, for the entries [first, first + n) of
// `part` (`entry_size` bytes each; `part` points at entry `first`, a
// block's first): the CRC-32C of each block's entries.
void PutBlockChecks(const uint8_t* part, size_t entry_size, uint32_t first, uint32_t n,
                    size_t stride, size_t column, uint8_t* checks);

// The check table of an index: per block the CRC-32C of its entries (and,
// with `cover`, of its cover entries), each u32.
std::vector<uint8_t> IndexCheckTable(const uint8_t* entries, size_t entry_size,
                                     const uint8_t* cover, uint32_t count);

// The first block of `part` (0: entries, 1: cover entries, of `part_size`
// bytes each) whose check in `table` (of a log index when `log`) fails, or
// -1 when every block passes.
int64_t FirstFailingBlock(const uint8_t* part, size_t part_size, uint32_t count,
                          const uint8_t* table, bool log, int which);

// Recomputes in place every check of a file of the newer versions (any of
// the four kinds) whose bytes were changed on purpose, so that what the
// checks guard can be tried behind them (tests, fuzzing).  False when the
// file has no checks or its header and layout do not parse; entries whose
// texts lie outside the heap are left as they are.
bool RecomputeChecks(uint8_t* data, size_t size);

// The blocks of one part of an open index (its entries, or its cover
// entries) against their checks, each block checked when an entry of it is
// first touched.  A block that fails is remembered: failed() tells it, and
// whoever read through it is to take the index as damaged.
class BlockChecks {
 public:
  BlockChecks() = default;
  // `count` entries of `entry_size` bytes at `part`; column `which` (0: the
  // entries, 1: the cover entries) of the check table `table` of a log
  // index (`log`) or a user index.
  BlockChecks(const uint8_t* part, size_t entry_size, uint32_t count, const uint8_t* table,
              bool log, int which);
  // Checks the block of entry i (below count) unless it was checked before.
  void Touch(uint32_t i) {
    const uint32_t b = i / format::kCheckBlockEntries;
    if (((checked_[b >> 6] >> (b & 63)) & 1) == 0) Check(b);
  }
  bool failed() const { return failed_; }

 private:
  void Check(uint32_t b);

  const uint8_t* part_ = nullptr;
  const uint8_t* table_ = nullptr;
  size_t entry_size_ = 0, stride_ = 0, column_ = 0;
  uint32_t count_ = 0;
  std::vector<uint64_t> checked_;  // one bit per block
  bool failed_ = false;
};

// Which entries of an open data file have passed their check: one bit each,
// made at the first check.
class PassedEntries {
 public:
  bool Passed(uint32_t i) const {
    return (i >> 6) < bits_.size() && ((bits_[i >> 6] >> (i & 63)) & 1) != 0;
  }
  // Marks entry i (below `count`) as passed.
  void Mark(uint32_t i, uint32_t count) {
    if (bits_.empty()) bits_.assign((size_t{count} + 63) / 64, 0);
    bits_[i >> 6] |= uint64_t{1} << (i & 63);
  }

 private:
  std::vector<uint64_t> bits_;
};

}  // namespace checks
}  // namespace zarnel50

#endif  // ZARNEL50_SRC_CHECK_TABLE_H_
