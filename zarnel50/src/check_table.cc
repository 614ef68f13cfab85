// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// check_table.cc - computing and testing the checks of check_table.h.
#include "zarnel50/src/check_table.h"

#include <algorithm>
#include <cstring>

#include "port/crc32c.h"

namespace zarnel50 {
namespace checks {

// Computes the CRC-32C checks, stores them, and tests data against them. An index table is built
// one column at a time, a row per block, with the entries' check first and the cover entries'
// check four bytes later; the writers and both testers rely on that same row layout. One tester
// scans the blocks until one fails, while the other tests single blocks on demand and keeps a bit
// per block plus a failure flag. Recomputing picks the file kind by its magic and writes only
// after the layout has parsed.
void PutBlockChecks(const uint8_t* part, size_t entry_size, uint32_t first, uint32_t n,
                    size_t stride, size_t column, uint8_t* checks) {
  for (uint32_t done = 0; done < n; done += format::kCheckBlockEntries) {
    // The row counts from the start of the index but the bytes count from `part`, so a table can
    // be filled in pieces. With `first` at two blocks and `done` at one, the check goes to row 3.
    const uint32_t b = (first + done) / format::kCheckBlockEntries;
    const size_t in_block = std::min(format::kCheckBlockEntries, n - done);
    // With a stride of 8, row 3 of column 1 lands at byte 3 * 8 + 4 = 28.
    format::Put32(checks + b * stride + column * 4,
                  port::Crc32c(part + size_t{done} * entry_size, in_block * entry_size));
  }
}

std::vector<uint8_t> IndexCheckTable(const uint8_t* entries, size_t entry_size,
                                     const uint8_t* cover, uint32_t count) {
  const size_t stride = cover ? 8 : 4;
  std::vector<uint8_t> table(size_t{BlockCount(count)} * stride);
  PutBlockChecks(entries, entry_size, 0, count, stride, 0, table.data());
  // Fills the second u32 of each row, which the first pass stepped over.
  if (cover) PutBlockChecks(cover, format::kCoverSize, 0, count, stride, 1, table.data());
  return table;
}

int64_t FirstFailingBlock(const uint8_t* part, size_t part_size, uint32_t count,
                          const uint8_t* table, bool log, int which) {
  const uint32_t blocks = BlockCount(count);
  const size_t stride = log ? 8 : 4;
  for (uint32_t b = 0; b < blocks; ++b) {
    const size_t first = size_t{b} * format::kCheckBlockEntries;
    const size_t n = BlockEntries(b, count);
    // `which` may be 1 only together with `log`: at a stride of 4, the extra 4 bytes would reach
    // the next block's check.
    const uint32_t want = format::Get32(table + b * stride + (which == 1 ? 4 : 0));
    if (port::Crc32c(part + first * part_size, n * part_size) != want) return b;
  }
  return -1;
}

// Keeps the pointers without copying, so both buffers must outlive this object. The bit words are
// rounded up: 64 blocks take one word, 65 take two.
BlockChecks::BlockChecks(const uint8_t* part, size_t entry_size, uint32_t count,
                         const uint8_t* table, bool log, int which)
    : part_(part),
      table_(table),
      entry_size_(entry_size),
      stride_(log ? 8 : 4),
      column_(which == 1 ? 4 : 0),
      count_(count),
      checked_((size_t{BlockCount(count)} + 63) / 64, 0) {}

void BlockChecks::Check(uint32_t b) {
  // The bit means compared, not passed. A failed block is therefore not hashed again, and only
  // `failed_`, which is never cleared, remembers the failure. Block 70 is bit 6 of word 1.
  checked_[b >> 6] |= uint64_t{1} << (b & 63);
  const size_t first = size_t{b} * format::kCheckBlockEntries;
  const size_t n = BlockEntries(b, count_);
  if (format::Get32(table_ + b * stride_ + column_) !=
      port::Crc32c(part_ + first * entry_size_, n * entry_size_)) {
    failed_ = true;
  }
}

namespace {

bool IsMagic(const uint8_t* data, const char (&magic)[8]) {
  return std::memcmp(data, magic, 8) == 0;
}

}  // namespace

bool RecomputeChecks(uint8_t* data, size_t size) {
  // Must come before the magic tests, which read 8 bytes without looking at the size.
  if (size < format::kHeaderSize) return false;
  const bool log_data = IsMagic(data, format::kLogMagic);
  const bool user_data = IsMagic(data, format::kUserMagic);
  if (log_data || user_data) {
    format::DataLayout layout;
    const size_t entry_size = log_data ? format::kRecordSize : format::kUserEntrySize;
    // Parsing also accepts version 1, which carries no checks, so the null test is needed as well.
    if (!format::ParseDataFile(data, size, log_data ? format::kLogMagic : format::kUserMagic,
                               static_cast<uint32_t>(entry_size), &layout) ||
        layout.checks == nullptr) {
      return false;
    }
    uint8_t* checks = data + (layout.checks - data);
    for (uint32_t i = 0; i < layout.header.count; ++i) {
      const uint8_t* e = layout.table + size_t{i} * entry_size;
      const uint64_t off = format::Get64(e + (log_data ? format::kRecTextOffset : 0));
      // The two user lengths are added in 64 bits, so a large pair cannot wrap to a small sum.
      const uint64_t length = log_data ? format::Get16(e + format::kRecTextLength)
                                       : uint64_t{format::Get32(e + 8)} + format::Get32(e + 12);
      // Subtracting after the first test avoids an overflowing `off + length`. In a heap of 100
      // bytes, offset 90 with length 20 is skipped because only 10 bytes remain.
      if (off > layout.heap_size || length > layout.heap_size - off) continue;
      format::Put32(checks + size_t{i} * 4,
                    EntryCheck(e, entry_size, layout.heap + off, static_cast<size_t>(length)));
    }
    return true;
  }
  const bool log_index = IsMagic(data, format::kLogIndexMagic);
  if (!log_index && !IsMagic(data, format::kUserIndexMagic)) return false;
  format::Header h;
  const uint32_t entry_size = log_index ? format::kLogIndexEntrySize : format::kUserIndexEntrySize;
  if (!format::ParseIndexHeader(data, size,
                                log_index ? format::kLogIndexMagic : format::kUserIndexMagic,
                                entry_size, log_index, &h) ||
      h.version !=
          (log_index ? format::kCheckedLogIndexVersion : format::kCheckedUserIndexVersion)) {
    return false;
  }
  const uint64_t checks_size = IndexChecksSize(h.count, log_index);
  const uint64_t entries_size = uint64_t{h.count} * entry_size;
  const uint64_t cover_size = log_index ? uint64_t{h.count} * format::kCoverSize : 0;
  // The size test comes first because `size - checks_size` would wrap otherwise. For a log index,
  // `heap_size` holds the offset of the cover table, not a length.
  if (checks_size > size ||
      !format::RangeWithin(h.table_offset, entries_size, 0, size - checks_size) ||
      (log_index && !format::RangeWithin(h.heap_size, cover_size, 0, size - checks_size))) {
    return false;
  }
  std::vector<uint8_t> table = IndexCheckTable(data + h.table_offset, entry_size,
                                               log_index ? data + h.heap_size : nullptr, h.count);
  // An index without entries has an empty table, whose data pointer may be null and must not reach
  // memcpy.
  if (!table.empty()) std::memcpy(data + size - checks_size, table.data(), table.size());
  return true;
}

}  // namespace checks
}  // namespace zarnel50
