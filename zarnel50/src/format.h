// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// format.h - byte layouts of the library's four files (docs/file-formats.md)
// and the small helpers that read and write them.
//
// Every multi-byte integer in the files is little-endian.  Values are read
// with memcpy, so no access depends on the alignment of a mapped file.
#ifndef ZARNEL50_SRC_FORMAT_H_
#define ZARNEL50_SRC_FORMAT_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "port/cp932.h"

namespace zarnel50 {
namespace format {

static_assert(std::endian::native == std::endian::little,
              "records and files are little-endian; a big-endian port must convert");

inline uint16_t Get16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t Get32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint64_t Get64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void Put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline void Put64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// CRC-32 (IEEE 802.3, reflected, polynomial 0xEDB88320), as zlib computes it.
uint32_t Crc32(const uint8_t* data, size_t size);

// The index that belongs beside a data file: its extension (the part of the
// last file name component from its last '.') replaced by `index_extension`
// (".ndx" or ".udx"), or `index_extension` appended when it has none.
std::string IndexPathOf(const std::string& data_path, const char* index_extension);

// ---------------------------------------------------------------------------
// The common 64-byte header of all four files.
constexpr size_t kHeaderSize = 64;
constexpr uint32_t kVersion = 1;
// A log index of version 2 carries a cover table behind its entries (below);
// one of version 1 has none and is read as before.
constexpr uint32_t kCoveredIndexVersion = 2;
// A log index of version 3 carries, behind its cover table, a tally section
// (tally_section.h) that ends the file.
constexpr uint32_t kTalliedIndexVersion = 3;
// Files of these versions end in a check table (check_table.h): a data file
// of version 2 one CRC-32C per record or user, a log index of version 4
// (laid out as version 3, its tally section possibly empty) and a user index
// of version 2 one per block of entries.
constexpr uint32_t kCheckedDataVersion = 2;
constexpr uint32_t kCheckedLogIndexVersion = 4;
constexpr uint32_t kCheckedUserIndexVersion = 2;
// Index entries per block of the index check table.
constexpr uint32_t kCheckBlockEntries = 1024;

constexpr char kLogMagic[8] = {'Z', 'N', 'L', 'O', 'G', 'M', 'S', 'T'};
constexpr char kLogIndexMagic[8] = {'Z', 'N', 'L', 'O', 'G', 'N', 'D', 'X'};
constexpr char kUserMagic[8] = {'Z', 'N', 'U', 'S', 'R', 'L', 'S', 'T'};
constexpr char kUserIndexMagic[8] = {'Z', 'N', 'U', 'S', 'R', 'U', 'D', 'X'};

// Header positions.
constexpr size_t kHdrMagic = 0;         // 8 bytes
constexpr size_t kHdrVersion = 8;       // u32
constexpr size_t kHdrHeaderSize = 12;   // u32, always 64
constexpr size_t kHdrFileId = 16;       // u64: own id (data) / the data file's id (index)
constexpr size_t kHdrCount = 24;        // u32: records, users or index entries
constexpr size_t kHdrEntrySize = 28;    // u32: size of one table entry
constexpr size_t kHdrTableOffset = 32;  // u64
constexpr size_t kHdrHeapOffset = 40;   // u64: data files: text heap / index files: data file size
constexpr size_t kHdrHeapSize = 48;     // u64: data files: text heap size / log index v2, v3: cover
                                        // table offset / other indexes: 0
constexpr size_t kHdrReserved = 56;     // u32, 0
constexpr size_t kHdrCrc = 60;          // u32: CRC-32 of bytes 0..59

struct Header {
  char magic[8];
  uint32_t version = 0;
  uint32_t header_size = 0;
  uint64_t file_id = 0;
  uint32_t count = 0;
  uint32_t entry_size = 0;
  uint64_t table_offset = 0;
  uint64_t heap_offset = 0;  // index files: size of the data file
  uint64_t heap_size = 0;
};

void EncodeHeader(const Header& h, uint8_t out[kHeaderSize]);
// Reads a header and checks its magic, version (1 up to `newest`), size and
// CRC.
bool DecodeHeader(const uint8_t* data, size_t size, const char (&magic)[8], Header* h,
                  uint32_t newest = kVersion);

// True when [offset, offset + length) lies within [lo, size).  No overflow.
inline bool RangeWithin(uint64_t offset, uint64_t length, uint64_t lo, uint64_t size) {
  return offset >= lo && offset <= size && length <= size - offset;
}

// The two sections of a checked data file (".mst" or ".usr").
struct DataLayout {
  Header header;
  const uint8_t* table = nullptr;  // count * entry_size bytes
  const uint8_t* heap = nullptr;
  uint64_t heap_size = 0;
  uint64_t file_size = 0;
  // Version 2: count u32 checks behind both sections, one per entry; nullptr
  // for a file of version 1, which has none.
  const uint8_t* checks = nullptr;
};

// Checks a data file's header (magic, version, CRC, entry size, a count that
// fits 31 bits) and that its table and heap lie behind the header, apart,
// and together end where the file ends (a cut or extended file fails); in
// version 2 the check table (count x 4 bytes) follows them and ends the file.
bool ParseDataFile(const uint8_t* data, size_t size, const char (&magic)[8], uint32_t entry_size,
                   DataLayout* layout);

// The entries of an index file and what follows them.
struct IndexLayout {
  uint32_t version = 0;
  const uint8_t* entries = nullptr;
  const uint8_t* cover = nullptr;  // log index of version 2 or more
  const uint8_t* tally = nullptr;  // log index of version 3 or 4 (size 0: none)
  size_t tally_size = 0;
  // Log index of version 4, user index of version 2: the block checks
  // (check_table.h) that end the file; nullptr for older versions.
  const uint8_t* checks = nullptr;
};

// Checks that an index file was written for the data file `owner` (its file
// id, count and size) and that its entries end where the file ends; on
// success points `entries` at them.  With `cover` (log indexes), a version-2
// index may carry a cover table of `count` x kCoverSize bytes right behind
// the entries, ending the file; *cover points at it, or is nullptr for an
// index without one.  A version-3 index has the cover table and behind it
// a tally section up to the end of the file: *tally and *tally_size give it
// (nullptr and 0 for an older index).  The section is not checked here: a
// damaged one costs only the questions it answers.
bool ParseIndexFile(const uint8_t* data, size_t size, const char (&magic)[8], uint32_t entry_size,
                    const DataLayout& owner, const uint8_t** entries,
                    const uint8_t** cover = nullptr, const uint8_t** tally = nullptr,
                    size_t* tally_size = nullptr);
// The same, with every part (and the index's version) in `layout`; `log`
// tells a log index (cover table, tally section) from a user index.
bool ParseIndexLayout(const uint8_t* data, size_t size, const char (&magic)[8], uint32_t entry_size,
                      const DataLayout& owner, bool log, IndexLayout* layout);
// The index's header alone, checked for belonging to nothing: magic,
// version, CRC and entry size, for a file looked at without its data file.
bool ParseIndexHeader(const uint8_t* data, size_t size, const char (&magic)[8], uint32_t entry_size,
                      bool log, Header* h);

// ---------------------------------------------------------------------------
// Log record table entry (".mst"), 72 bytes.
constexpr size_t kRecordSize = 72;
constexpr size_t kFixedSize = 57;      // Call..Flags, exactly as QsoView 0..56
constexpr size_t kRecTextLength = 58;  // u16: bytes of the eight texts with terminators
constexpr size_t kRecFreqOffset = 60;  // u16: where Freq starts within the texts
constexpr size_t kRecTextOffset = 64;  // u64: where the texts start within the heap
constexpr size_t kTextAreaSize = 764;  // the eight texts never need more

// Positions and widths of the fixed fields within the first 57 bytes.
struct FixedField {
  size_t pos, width;
};
constexpr FixedField kCall{0, 21}, kDate{21, 9}, kTime{30, 7}, kCode{37, 7}, kGridLoc{44, 7},
    kQsl{51, 4};
constexpr size_t kFlagsPos = 55;
constexpr FixedField kFixedTexts[6] = {kCall, kDate, kTime, kCode, kGridLoc, kQsl};

// Log index entry (".ndx"), 24 bytes: the key (the call sign cut to 19 bytes,
// zero-padded) and the record number counted from 1.
constexpr size_t kKeySize = 20;
constexpr size_t kLogIndexEntrySize = 24;

// Cover table entry (behind the entries of a version-2 ".ndx"), 72 bytes, one
// per index entry and in the same order: what a walk along the index makes
// current, so that it reads no record.  Bytes 0 to 56 of the record; the
// length of the next field (0: not held here, read the record); the
// frequency and the mode text, each with its terminator, zero-padded.
constexpr size_t kCoverSize = 72;
constexpr size_t kCoverTextLength = 57;  // u8
constexpr size_t kCoverTexts = 58;
constexpr size_t kCoverTextRoom = kCoverSize - kCoverTexts;  // 14
static_assert(kCoverTexts == kFixedSize + 1);

// The text-length byte and the text bytes of a cover entry (its last 15).
struct CoverText {
  uint8_t bytes[kCoverSize - kFixedSize];
};
// The cover text of frequency and mode, or length 0 when both with their
// terminators do not fit in kCoverTextRoom bytes.
inline CoverText MakeCoverText(const uint8_t* freq, size_t freq_len, const uint8_t* mode,
                               size_t mode_len) {
  CoverText t{};
  size_t length = freq_len + 1 + mode_len + 1;
  if (length > kCoverTextRoom) return t;
  t.bytes[0] = static_cast<uint8_t>(length);
  std::memcpy(t.bytes + 1, freq, freq_len);
  std::memcpy(t.bytes + 1 + freq_len + 1, mode, mode_len);
  return t;
}

// User table entry (".usr"), 16 bytes: u64 offset of the call sign in the
// heap, u32 call sign length, u32 name length; the name follows the call sign.
constexpr size_t kUserEntrySize = 16;

// User index entry (".udx"), 12 bytes: the first 8 bytes of the call sign,
// zero-padded, and the user number counted from 1.
constexpr size_t kUserKeySize = 8;
constexpr size_t kUserIndexEntrySize = 12;

// The index key of a call-sign field (at most `width` bytes, up to the first
// zero byte): cut to 19 bytes at a character boundary, zero-padded.
inline void MakeLogKey(const uint8_t* call, size_t width, uint8_t key[kKeySize]) {
  size_t n = 0;
  unsigned all = 0;  // every byte or-ed: below 0x80 for plain ASCII
  while (n < width && call[n] != 0) all |= call[n++];
  if (all >= 0x80 || n > kKeySize - 1) {  // ASCII that fits needs no cut
    n = port::Cp932PrefixLength(std::string_view(reinterpret_cast<const char*>(call), n),
                                kKeySize - 1);
  }
  std::memset(key, 0, kKeySize);
  std::memcpy(key, call, n);
}

// strcmp order between a key slot of `width` bytes (ending at its first zero
// byte or at its end) and a zero-terminated text.  Bytes compare unsigned.
inline int CompareSlot(const uint8_t* slot, size_t width, const char* text) {
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0;; ++i) {
    unsigned a = i < width ? slot[i] : 0;
    unsigned b = t[i];
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

// strncmp(slot, text, n) == 0, with the slot bounded as above.
inline bool AgreeSlot(const uint8_t* slot, size_t width, const char* text, size_t n) {
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < n; ++i) {
    unsigned a = i < width ? slot[i] : 0;
    if (a != t[i]) return false;
    if (a == 0) return true;
  }
  return true;
}

// The first 6 bytes of a call sign (up to its end or a zero byte) as one
// number, byte i in bits 8i to 8i+7: two call signs agree in the bounded
// comparison over 6 characters exactly when their numbers are equal.
inline uint64_t CallKey6(std::string_view call) {
  uint64_t key = 0;
  for (size_t i = 0; i < 6 && i < call.size() && call[i] != 0; ++i) {
    key |= uint64_t{static_cast<uint8_t>(call[i])} << (8 * i);
  }
  return key;
}
inline uint64_t CallKey6(const char* call) {
  uint64_t key = 0;
  for (size_t i = 0; i < 6 && call[i] != 0; ++i) {
    key |= uint64_t{static_cast<uint8_t>(call[i])} << (8 * i);
  }
  return key;
}

}  // namespace format
}  // namespace zarnel50

#endif  // ZARNEL50_SRC_FORMAT_H_
