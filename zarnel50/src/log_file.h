// log_file.h - an open log: the mapped ".mst", its call-sign index (mapped
// from the ".ndx" beside it, or built in memory when that one is missing or
// does not belong to the log) and the two positions the block moves.
#ifndef ZARNEL50_SRC_LOG_FILE_H_
#define ZARNEL50_SRC_LOG_FILE_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zarnel50/src/format.h"
#include "zarnel50/src/handles.h"
#include "zarnel50/src/mapped_file.h"

namespace zarnel50 {

// One entry of a call-sign index, exactly as the ".ndx" stores it.
struct LogIndexEntry {
  uint8_t key[format::kKeySize];
  uint32_t record;  // counted from 1
};
static_assert(sizeof(LogIndexEntry) == format::kLogIndexEntrySize);

// Sorts entries into (key, record number) order.
void SortLogIndex(std::vector<LogIndexEntry>* entries);

// The index entries of a record table (count records of 72 bytes), sorted.
std::vector<LogIndexEntry> BuildLogIndex(const uint8_t* table, uint32_t count);

// The sections of a checked ".mst" (its table: count records of 72 bytes).
using LogLayout = format::DataLayout;

// Checks the header and the positions and sizes of both sections.
bool ParseLog(const uint8_t* data, size_t size, LogLayout* layout);

// The texts of a record entry, checked to lie within the heap and to be no
// longer than a text area.
inline bool RecordTexts(const LogLayout& layout, const uint8_t* rec, const uint8_t** texts,
                        size_t* length) {
  uint64_t len = format::Get16(rec + format::kRecTextLength);
  uint64_t off = format::Get64(rec + format::kRecTextOffset);
  if (len == 0 || len > format::kTextAreaSize) return false;
  if (off > layout.heap_size || len > layout.heap_size - off) return false;
  *texts = layout.heap + off;
  *length = static_cast<size_t>(len);
  return true;
}

// The first zero byte in [p, end), or nullptr.  Reads 16 bytes at a time
// as long as they lie before `limit` (the end of the mapped file, at or
// behind `end`), so that a text near the end of a record needs no byte loop.
inline const uint8_t* FindZero(const uint8_t* p, const uint8_t* end, const uint8_t* limit) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; p < end && limit - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
    if (end - p < 16) m &= (1u << (end - p)) - 1;  // only what lies before end
    if (m != 0) return p + __builtin_ctz(m);
  }
#else
  (void)limit;
#endif
  for (; p < end; ++p) {
    if (*p == 0) return p;
  }
  return nullptr;
}

// Where the frequency and the mode text of a record lie within its texts
// (`length` bytes, readable up to `limit`): the frequency from the record's
// Freq offset (at least 2: "His" and "My" come first), each ending within
// the texts.
struct FreqMode {
  const uint8_t* freq;
  const uint8_t* freq_end;  // its zero byte
  const uint8_t* mode_end;  // the mode's zero byte; the mode starts at freq_end + 1
};
inline bool LocateFreqMode(const uint8_t* rec, const uint8_t* texts, size_t length,
                           const uint8_t* limit, FreqMode* out) {
  size_t freq_at = format::Get16(rec + format::kRecFreqOffset);
  if (freq_at < 2 || freq_at >= length) return false;
  const uint8_t* end = texts + length;
  out->freq = texts + freq_at;
  out->freq_end = FindZero(out->freq, end, limit);
  if (out->freq_end == nullptr || out->freq_end + 1 >= end) return false;
  out->mode_end = FindZero(out->freq_end + 1, end, limit);
  return out->mode_end != nullptr;
}

// Checks that an index file belongs to the log `log`; on success points
// `entries` at its entry table and `cover` at its cover table (nullptr for
// an index of version 1, which has none).
bool ParseLogIndex(const uint8_t* data, size_t size, const LogLayout& log, const uint8_t** entries,
                   const uint8_t** cover);

// The cover texts of every record of a checked log, from its heap: length 0
// for a record whose frequency and mode do not fit, or cannot be read.
std::vector<format::CoverText> LogCoverTexts(const LogLayout& log);

// The cover table of the sorted `entries` of a record table (72-byte
// records): per entry bytes 0 to 56 of its record and the record's cover
// text, texts[record - 1].
std::vector<uint8_t> BuildLogCover(const uint8_t* table, const format::CoverText* texts,
                                   const std::vector<LogIndexEntry>& entries);

class LogFile : public OpenFile {
 public:
  // Maps the log at `path` and its index; nullptr when the log is unusable.
  // `index_built` tells whether the index had to be built in memory.
  static std::unique_ptr<LogFile> Open(const std::string& path, bool* index_built);

  uint32_t count() const { return layout_.header.count; }

  // True once the log or its mapped index was cut short beneath the
  // mapping by another program (see MappedFile): every read fails then.
  bool damaged() const { return data_.damaged() || index_file_.damaged(); }

  // The 72-byte table entry of record n (1..count), or nullptr.
  const uint8_t* Record(int64_t n) const {
    if (n < 1 || n > static_cast<int64_t>(count())) return nullptr;
    return layout_.table + static_cast<size_t>(n - 1) * format::kRecordSize;
  }
  // The texts of a record entry, checked to lie within the heap and to be
  // no longer than a text area.
  bool Texts(const uint8_t* rec, const uint8_t** texts, size_t* length) const {
    return RecordTexts(layout_, rec, texts, length);
  }

  // The end of the mapped log: bytes before it may be read (a text lies
  // before it, and so may a read of a few bytes beyond the text).
  const uint8_t* data_end() const { return data_.data() + data_.size(); }

  uint32_t index_count() const { return index_count_; }
  // Index entry i (below index_count()): its key slot and its record number.
  // Read as bytes: a mapped index need not be aligned.
  const uint8_t* IndexKey(uint32_t i) const {
    return index_ + static_cast<size_t>(i) * format::kLogIndexEntrySize;
  }
  uint32_t IndexRecord(uint32_t i) const { return format::Get32(IndexKey(i) + format::kKeySize); }
  // The cover entry of index position i (below index_count()), or nullptr
  // when the index has no cover table.
  const uint8_t* Cover(uint32_t i) const {
    return cover_ ? cover_ + static_cast<size_t>(i) * format::kCoverSize : nullptr;
  }
  // The first index position whose key is not less than `key` cut to 19
  // bytes (at a character boundary, as the keys are).
  uint32_t LowerBound(const char* key) const;
  // The same for a key already cut (zero-padded), taken byte for byte.
  uint32_t LowerBoundOfCut(const uint8_t (&cut)[format::kKeySize + 1]) const;

  // idx_search for n >= 1: moves the index position to the lower bound of
  // `key` and tells whether the key there agrees with `key` over n
  // characters.
  bool IndexSearch(const char* key, size_t n);

  // Position of idx_search / idx_next (-1: none yet; index_count: the end).
  // A search that the key table answered with "no such call sign" leaves it
  // to be found when it is first asked for.
  int64_t index_pos() {
    if (index_pos_pending_) {
      index_pos_ = LowerBoundOfCut(pending_key_);
      index_pos_pending_ = false;
    }
    return index_pos_;
  }
  void set_index_pos(int64_t pos) {
    index_pos_ = pos;
    index_pos_pending_ = false;
  }
  // Position of ZNW_seek / ZNW_skip in the same order.
  int64_t record_pos = -1;

 private:
  MappedFile data_, index_file_;
  LogLayout layout_;
  std::vector<LogIndexEntry> built_;
  // The first 8 key bytes, big-endian (so that integer order is key order),
  // of every kSampleStride-th index entry, made at the first search of a
  // large index.  A search looks there first, in memory that stays in the
  // cache, and then only within one stretch of entries of the index.
  static constexpr uint32_t kSampleStride = 32;
  static constexpr uint32_t kMinSampled = 4096;  // smaller indexes: no samples
  // Narrows [*lo, *hi) to the stretch that holds the lower bound of the key
  // whose first 8 bytes are `head`; false when there are no samples.
  bool NarrowBySamples(uint64_t head, uint32_t* lo, uint32_t* hi) const;
  mutable std::vector<uint64_t> samples_;
  mutable int8_t samples_state_ = 0;  // 0: not tried yet, 1: made, -1: none

  // The key table: from the key of a call sign (its first 6 bytes as a
  // number, format::CallKey6) to the first index position of the call signs
  // with that key, which is the lower bound of every search key of up to 6
  // characters with that key.  Made by idx_search of a large index once it
  // has searched often (one pass over the index), and only when the index is
  // in key order; otherwise the searches stay binary.  A small filter (a few
  // bits per key) answers most keys that are not there without a probe.
  enum class Key6 { kFound, kAbsent, kUnknown };
  Key6 FindKey6(uint64_t key, uint32_t* pos);
  bool BuildKey6Table();
  int8_t key6_state_ = 0;  // 0: not tried yet, 1: made, -1: none
  // The table is made at the (index_count / kSearchesPerTable)-th search.
  static constexpr uint32_t kSearchesPerTable = 8;
  uint32_t searches_ = 0;
  // What the table knows of one key, in one 24-byte slot (a probe touches
  // one cache line or two): where its entries start, how many there are,
  // how many of them at the start hold the key's text and nothing else, and
  // the text of the entry behind them when that is a key of up to 6 bytes.
  // So a walk over a call sign's entries (idx_next, Idx_KeyRead) can take
  // most keys without reading the index.
  struct Key6Slot {
    uint64_t key_run;  // the key in bits 0-47, the run of plain keys (at most 0xFFFF) above
    uint32_t pos;      // position + 1; 0: empty slot
    uint32_t group;    // entries with this key
    uint64_t next;     // the next entry's key, with bit 63, when it is a plain key; else 0
  };
  static constexpr uint64_t kKey6Mask = 0x0000FFFFFFFFFFFFull;
  static constexpr uint64_t kNextPlain = uint64_t{1} << 63;
  std::vector<Key6Slot> key6_slots_;
  // The keys of index positions that the last search answered from the
  // table found: [known_lo_, known_hi_) hold known_key_ (zero-padded), and
  // known_next_pos_ holds known_next_key_ when that has kNextPlain.
  uint32_t known_lo_ = 0, known_hi_ = 0, known_next_pos_ = 0;
  uint64_t known_key_ = 0, known_next_key_ = 0;

 public:
  // Writes the key slot of index position `pos` (below index_count()) into
  // `out` when the table already knows it; false otherwise.
  bool KnownKey(uint32_t pos, uint8_t out[format::kKeySize]) const {
    uint64_t key;
    if (pos - known_lo_ < known_hi_ - known_lo_) {
      key = known_key_;
    } else if (pos == known_next_pos_ && (known_next_key_ & kNextPlain) != 0) {
      key = known_next_key_ & kKey6Mask;
    } else {
      return false;
    }
    format::Put64(out, key);
    std::memset(out + 8, 0, format::kKeySize - 8);
    return true;
  }

 private:
  std::vector<uint64_t> key6_filter_;
  int key6_shift_ = 64, filter_shift_ = 64;

  int64_t index_pos_ = -1;
  bool index_pos_pending_ = false;
  uint8_t pending_key_[format::kKeySize + 1] = {};
  const uint8_t* index_ = nullptr;
  const uint8_t* cover_ = nullptr;
  uint32_t index_count_ = 0;
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_LOG_FILE_H_
