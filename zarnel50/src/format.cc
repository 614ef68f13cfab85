// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// format.cc - header encoding and the CRC of the file headers.
#include "zarnel50/src/format.h"

#include <algorithm>
#include <array>
#include <climits>

namespace zarnel50 {
namespace format {
namespace {

// Encodes and validates the file headers, and turns a data file or an index into pointers to its
// sections. Every parser goes through DecodeHeader first, then checks that the sections fit and
// account for the end of the file. An index is parsed against the layout of its data file, so the
// data file has to be parsed before it. The resulting pointers lead into the caller's buffer,
// which must outlive them. Check tables are only located here, not tested.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Each step consumes one low bit, using the reflected CRC-32 polynomial. For i = 128, seven
    // shifts leave 1 and the eighth step gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

// Starting from all ones makes leading zero bytes affect the result; empty input gives 0. This is
// not the CRC-32C of the check tables, and the two are not interchangeable.
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void EncodeHeader(const Header& h, uint8_t out[kHeaderSize]) {
  // Clearing first leaves the reserved field zero, which DecodeHeader insists on, and gives any
  // unset bytes a fixed value under the CRC.
  std::memset(out, 0, kHeaderSize);
  std::memcpy(out + kHdrMagic, h.magic, 8);
  Put32(out + kHdrVersion, h.version);
  Put32(out + kHdrHeaderSize, h.header_size);
  Put64(out + kHdrFileId, h.file_id);
  Put32(out + kHdrCount, h.count);
  Put32(out + kHdrEntrySize, h.entry_size);
  Put64(out + kHdrTableOffset, h.table_offset);
  Put64(out + kHdrHeapOffset, h.heap_offset);
  Put64(out + kHdrHeapSize, h.heap_size);
  // Has to be last, since it covers all the bytes before the CRC field.
  Put32(out + kHdrCrc, Crc32(out, kHdrCrc));
}

bool DecodeHeader(const uint8_t* data, size_t size, const char (&magic)[8], Header* h,
                  uint32_t newest) {
  if (data == nullptr || size < kHeaderSize) return false;
  if (std::memcmp(data + kHdrMagic, magic, 8) != 0) return false;
  if (Get32(data + kHdrCrc) != Crc32(data, kHdrCrc)) return false;
  // From here on `h` is overwritten even if the version or size test below then fails, so callers
  // must not use it after false.
  std::memcpy(h->magic, data + kHdrMagic, 8);
  h->version = Get32(data + kHdrVersion);
  h->header_size = Get32(data + kHdrHeaderSize);
  h->file_id = Get64(data + kHdrFileId);
  h->count = Get32(data + kHdrCount);
  h->entry_size = Get32(data + kHdrEntrySize);
  h->table_offset = Get64(data + kHdrTableOffset);
  h->heap_offset = Get64(data + kHdrHeapOffset);
  h->heap_size = Get64(data + kHdrHeapSize);
  return h->version >= kVersion && h->version <= newest && h->header_size == kHeaderSize &&
         Get32(data + kHdrReserved) == 0;
}

bool ParseDataFile(const uint8_t* data, size_t size, const char (&magic)[8], uint32_t entry_size,
                   DataLayout* layout) {
  Header& h = layout->header;
  if (!DecodeHeader(data, size, magic, &h, kCheckedDataVersion)) return false;
  // The entry size must match exactly, because callers step through the table with their own
  // constant.
  if (h.entry_size != entry_size || h.count > INT32_MAX) return false;
  uint64_t table_size = uint64_t{h.count} * entry_size;  // below 2^63
  if (!RangeWithin(h.table_offset, table_size, kHeaderSize, size)) return false;
  if (!RangeWithin(h.heap_offset, h.heap_size, kHeaderSize, size)) return false;
  // Neither sum can overflow, as both ranges were just shown to lie within the file.
  uint64_t table_end = h.table_offset + table_size;
  uint64_t heap_end = h.heap_offset + h.heap_size;
  // The sections may come in either order and may touch: a table at 100 to 244 with a heap from
  // 244 passes. An empty section overlaps nothing.
  if (table_end > h.heap_offset && heap_end > h.table_offset && table_size != 0 &&
      h.heap_size != 0) {
    return false;  // the sections overlap
  }
  const uint64_t end = std::max(table_end, heap_end);
  // Version 2: the check table, one u32 per entry, ends the file.
  const uint64_t checks_size = h.version >= kCheckedDataVersion ? uint64_t{h.count} * 4 : 0;
  // Only an exact fit passes: two entries in version 2 need exactly 8 bytes after the last
  // section. Testing `end > size` first keeps the subtraction from wrapping.
  if (end > size || size - end != checks_size) return false;  // cut or extended
  layout->table = data + h.table_offset;
  layout->heap = data + h.heap_offset;
  layout->heap_size = h.heap_size;
  layout->file_size = size;
  // Null tells callers that the file has no checks.
  layout->checks = h.version >= kCheckedDataVersion ? data + end : nullptr;
  return true;
}

// Needs no data file, so RecomputeChecks can use it on an index alone. Log and user indexes have
// separate version limits.
bool ParseIndexHeader(const uint8_t* data, size_t size, const char (&magic)[8], uint32_t entry_size,
                      bool log, Header* h) {
  const uint32_t newest = log ? kCheckedLogIndexVersion : kCheckedUserIndexVersion;
  return DecodeHeader(data, size, magic, h, newest) && h->entry_size == entry_size;
}

bool ParseIndexLayout(const uint8_t* data, size_t size, const char (&magic)[8], uint32_t entry_size,
                      const DataLayout& owner, bool log, IndexLayout* layout) {
  Header h;
  if (!ParseIndexHeader(data, size, magic, entry_size, log, &h)) return false;
  // Ties the index to one state of its data file. The heap offset field holds that file's size
  // here, so an index made before the file grew is refused.
  if (h.file_id != owner.header.file_id || h.count != owner.header.count ||
      h.heap_offset != owner.file_size) {
    return false;
  }
  uint64_t table_size = uint64_t{h.count} * entry_size;
  if (!RangeWithin(h.table_offset, table_size, kHeaderSize, size)) return false;
  uint64_t end = h.table_offset + table_size;
  const bool checked = h.version == (log ? kCheckedLogIndexVersion : kCheckedUserIndexVersion);
  const bool covered = log && h.version >= kCoveredIndexVersion;
  const bool tallied = log && h.version >= kTalliedIndexVersion;
  // The block checks end the file: one u32 per block of entries, and for a
  // log index one more for the block's cover entries.
  const uint64_t blocks = (uint64_t{h.count} + kCheckBlockEntries - 1) / kCheckBlockEntries;
  // Three blocks take 24 bytes in a log index and 12 in a user index.
  const uint64_t checks_size = checked ? blocks * (log ? 8 : 4) : 0;
  if (checks_size > size) return false;
  const uint64_t body_end = size - checks_size;
  if (covered) {
    // Field 48 holds where the cover table starts: right behind the entries.
    uint64_t cover_size = uint64_t{h.count} * kCoverSize;
    // The cover must start exactly where the entries end, and must stop before the checks.
    if (h.heap_size != end || !RangeWithin(end, cover_size, kHeaderSize, body_end)) return false;
    end += cover_size;
  } else if (h.heap_size != 0) {
    return false;
  }
  // The entries were only tested against the whole file, so this catches entries that run into the
  // check table.
  if (end > body_end) return false;
  const uint8_t* section = nullptr;
  size_t section_size = 0;
  if (tallied) {
    // The tally section takes the rest, however long it is (in version 4
    // it may be empty: a log the section cannot count).
    section = data + end;
    section_size = static_cast<size_t>(body_end - end);
  } else if (end != body_end) {
    // Without a tally section there is nothing to own leftover bytes, so the body must end exactly
    // here.
    return false;
  }
  layout->version = h.version;
  layout->entries = data + h.table_offset;
  layout->cover = covered ? data + h.heap_size : nullptr;
  layout->tally = section;
  layout->tally_size = section_size;
  layout->checks = checked ? data + body_end : nullptr;
  return true;
}

bool ParseIndexFile(const uint8_t* data, size_t size, const char (&magic)[8], uint32_t entry_size,
                    const DataLayout& owner, const uint8_t** entries, const uint8_t** cover,
                    const uint8_t** tally, size_t* tally_size) {
  IndexLayout layout;
  // Passing `cover` is what marks the index as a log index. The outputs are written only after
  // every test has passed.
  if (!ParseIndexLayout(data, size, magic, entry_size, owner, cover != nullptr, &layout)) {
    return false;
  }
  // A caller that cannot receive the tally gets false for such a version, not a silently dropped
  // section.
  if (layout.version >= kTalliedIndexVersion && tally == nullptr) return false;
  *entries = layout.entries;
  if (cover) *cover = layout.cover;
  if (tally) *tally = layout.tally;
  if (tally_size) *tally_size = layout.tally_size;
  return true;
}

std::string IndexPathOf(const std::string& data_path, const char* index_extension) {
  size_t slash = data_path.rfind('/');
  size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  // This dot may belong to a directory, so it is compared with the start of the name. In "a.b/log"
  // the dot at 1 lies before the name at 4, and the extension is appended.
  size_t dot = data_path.rfind('.');
  // A leading dot starts a hidden name, not an extension.
  if (dot == std::string::npos || dot <= name_start) return data_path + index_extension;
  // "logs/mail.mst" with ".ndx" gives "logs/mail.ndx".
  return data_path.substr(0, dot) + index_extension;
}

}  // namespace format
}  // namespace zarnel50
