// log_file.cc - opening a log and its call-sign index.
#include "zarnel50/src/log_file.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace zarnel50 {
namespace {

using namespace format;

// Big-endian view of the first 8 key bytes: one integer compare decides most
// pairs of call signs.
inline uint64_t KeyHead(const uint8_t* key) { return __builtin_bswap64(Get64(key)); }

inline bool EntryLess(const LogIndexEntry& a, const LogIndexEntry& b) {
  uint64_t ha = KeyHead(a.key), hb = KeyHead(b.key);
  if (ha != hb) return ha < hb;
  // The rest as integers too (no call of memcmp): 8 more bytes, then 4.
  static_assert(kKeySize == 20);
  uint64_t ma = __builtin_bswap64(Get64(a.key + 8)), mb = __builtin_bswap64(Get64(b.key + 8));
  if (ma != mb) return ma < mb;
  uint32_t ta = __builtin_bswap32(Get32(a.key + 16)), tb = __builtin_bswap32(Get32(b.key + 16));
  if (ta != tb) return ta < tb;
  return a.record < b.record;
}

}  // namespace

void SortLogIndex(std::vector<LogIndexEntry>* entries) {
  // A lambda, so that the comparison is inlined into the sort.
  std::sort(entries->begin(), entries->end(),
            [](const LogIndexEntry& a, const LogIndexEntry& b) { return EntryLess(a, b); });
}

std::vector<LogIndexEntry> BuildLogIndex(const uint8_t* table, uint32_t count) {
  std::vector<LogIndexEntry> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    MakeLogKey(table + static_cast<size_t>(i) * kRecordSize + kCall.pos, kCall.width,
               entries[i].key);
    entries[i].record = i + 1;
  }
  SortLogIndex(&entries);
  return entries;
}

bool ParseLog(const uint8_t* data, size_t size, LogLayout* layout) {
  return ParseDataFile(data, size, kLogMagic, kRecordSize, layout);
}

bool ParseLogIndex(const uint8_t* data, size_t size, const LogLayout& log, const uint8_t** entries,
                   const uint8_t** cover) {
  return ParseIndexFile(data, size, kLogIndexMagic, kLogIndexEntrySize, log, entries, cover);
}

std::vector<CoverText> LogCoverTexts(const LogLayout& log) {
  std::vector<CoverText> texts(log.header.count);
  const uint8_t* heap_end = log.heap + log.heap_size;
  for (uint32_t i = 0; i < log.header.count; ++i) {
    const uint8_t* rec = log.table + static_cast<size_t>(i) * kRecordSize;
    const uint8_t* all;
    size_t length;
    FreqMode f;
    if (!RecordTexts(log, rec, &all, &length) || !LocateFreqMode(rec, all, length, heap_end, &f)) {
      continue;
    }
    texts[i] =
        MakeCoverText(f.freq, f.freq_end - f.freq, f.freq_end + 1, f.mode_end - f.freq_end - 1);
  }
  return texts;
}

std::vector<uint8_t> BuildLogCover(const uint8_t* table, const CoverText* texts,
                                   const std::vector<LogIndexEntry>& entries) {
  std::vector<uint8_t> cover(entries.size() * kCoverSize);
  // The records lie anywhere in the table: ask for those a few entries on
  // while this one is copied.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i + kAhead < entries.size()) {
      size_t r = entries[i + kAhead].record - 1;
      __builtin_prefetch(table + r * kRecordSize);
      __builtin_prefetch(&texts[r]);
    }
    size_t r = entries[i].record - 1;
    uint8_t* out = cover.data() + i * kCoverSize;
    std::memcpy(out, table + r * kRecordSize, kFixedSize);
    std::memcpy(out + kFixedSize, texts[r].bytes, sizeof(texts[r].bytes));
  }
  return cover;
}

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, bool* index_built) {
  auto log = std::make_unique<LogFile>();
  if (!log->data_.Open(path)) return nullptr;
  if (!ParseLog(log->data_.data(), log->data_.size(), &log->layout_)) return nullptr;
  log->index_count_ = log->count();
  const uint8_t* entries = nullptr;
  const uint8_t* cover = nullptr;
  if (log->index_file_.Open(IndexPathOf(path, ".ndx")) &&
      ParseLogIndex(log->index_file_.data(), log->index_file_.size(), log->layout_, &entries,
                    &cover)) {
    log->index_ = entries;
    log->cover_ = cover;
    *index_built = false;
  } else {
    // Missing, damaged or stale: the one case in which opening reads every
    // record, so that every search stays exact.
    log->index_file_.Reset();
    log->built_ = BuildLogIndex(log->layout_.table, log->count());
    log->index_ = reinterpret_cast<const uint8_t*>(log->built_.data());
    *index_built = true;
  }
  if (log->damaged()) return nullptr;  // cut short while it was being opened
  return log;
}

bool LogFile::NarrowBySamples(uint64_t head, uint32_t* lo, uint32_t* hi) const {
  if (samples_state_ == 0) {
    samples_state_ = -1;
    if (index_count_ >= kMinSampled) {
      try {
        samples_.resize((index_count_ + kSampleStride - 1) / kSampleStride);
        for (size_t i = 0; i < samples_.size(); ++i) {
          samples_[i] = KeyHead(IndexKey(static_cast<uint32_t>(i * kSampleStride)));
        }
        samples_state_ = 1;
      } catch (const std::bad_alloc&) {
        samples_ = std::vector<uint64_t>();
      }
    }
  }
  if (samples_state_ < 0) return false;
  // j: the first sample not below head (branch-free lower bound).
  const uint64_t* base = samples_.data();
  size_t n = samples_.size();
  while (n > 1) {
    size_t half = n / 2;
    // By arithmetic, not a branch: the outcome is a coin toss.
    base += half & (size_t{0} - static_cast<size_t>(base[half - 1] < head));
    n -= half;
  }
  size_t j = static_cast<size_t>(base - samples_.data()) + (*base < head ? 1 : 0);
  // u: the first sample above head (usually j: a sample equal to head is
  // rare but for a call sign worked very often).
  size_t u = j;
  while (u < samples_.size() && samples_[u] == head) ++u;
  // Entry (j-1)*stride is below the key, entry u*stride above it.
  *lo = j == 0 ? 0 : static_cast<uint32_t>((j - 1) * kSampleStride + 1);
  *hi = u >= samples_.size() ? index_count_ : static_cast<uint32_t>(u * kSampleStride);
  // Ask for the stretch's cache lines at once rather than one by one as the
  // search halves it.
  const uint8_t* first = IndexKey(*lo);
  const uint8_t* last = IndexKey(std::min(*hi, *lo + kSampleStride));
  for (const uint8_t* p = first; p < last; p += 64) __builtin_prefetch(p);
  return true;
}

uint32_t LogFile::LowerBound(const char* key) const {
  // Cut like the keys themselves, so that a whole logged call sign longer
  // than a key still finds its records.
  uint8_t cut[kKeySize + 1] = {};  // one more: a comparison never reads past it
  MakeLogKey(reinterpret_cast<const uint8_t*>(key), SIZE_MAX, cut);
  return LowerBoundOfCut(cut);
}

uint32_t LogFile::LowerBoundOfCut(const uint8_t (&cut)[kKeySize + 1]) const {
  const char* target = reinterpret_cast<const char*>(cut);
  const uint64_t head = KeyHead(cut);
  uint32_t lo = 0, hi = index_count_;
  NarrowBySamples(head, &lo, &hi);
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    // The first 8 bytes as one number decide most comparisons.
    uint64_t mid_head = KeyHead(IndexKey(mid));
    bool below =
        mid_head != head ? mid_head < head : CompareSlot(IndexKey(mid), kKeySize, target) < 0;
    if (below) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

namespace {

inline size_t Key6Hash(uint64_t key, int shift) {
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
}
inline size_t Key6FilterBit(uint64_t key, int shift) {
  return static_cast<size_t>((key * 0xC2B2AE3D27D4EB4Full) >> shift);
}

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

// The cut search key when it has at most 6 characters and the cut left it
// whole (so the key table can answer for it); false otherwise.
bool ShortKey(const char* key, const uint8_t (&cut)[kKeySize + 1]) {
  size_t n = 0;
  while (n < 7 && cut[n] != 0) ++n;
  return n <= 6 && key[n] == 0;
}

}  // namespace

bool LogFile::BuildKey6Table() {
  if (index_count_ < kMinSampled) return false;
  try {
    // Room for a call sign per four records at first (a log repeats its
    // stations); it grows when there are more.  Kept at most 4/5 full: a
    // smaller table stays in the cache and its pages in the TLB, which gains
    // more than the longer probes cost (a million records, 200,000 call
    // signs: 6 MB instead of 12 MB, the contact award 6.2 -> 5.7 ms).
    int bits = 16;
    while ((size_t{1} << bits) < index_count_ / 4) ++bits;
    key6_slots_.assign(size_t{1} << bits, Key6Slot{0, 0, 0, 0});
    key6_shift_ = 64 - bits;
    auto probe = [this](uint64_t key) {
      const size_t mask = key6_slots_.size() - 1;
      size_t s = Key6Hash(key, key6_shift_);
      while (key6_slots_[s].pos != 0 && (key6_slots_[s].key_run & kKey6Mask) != key) {
        s = (s + 1) & mask;
      }
      return s;
    };
    // A plain key: the key's text of up to 6 bytes and zeros behind it.
    auto plain = [this](uint32_t i, uint64_t key) {
      const uint8_t* slot = IndexKey(i);
      uint8_t text[kKeySize] = {};
      Put64(text, key);
      return std::memcmp(slot, text, kKeySize) == 0;
    };
    // Completes the slot of the key whose entries are [start, end).
    auto finish = [&](uint64_t key, uint32_t start, uint32_t run, uint32_t end) {
      Key6Slot& slot = key6_slots_[probe(key)];
      slot.key_run = key | uint64_t{std::min<uint32_t>(run, 0xFFFF)} << 48;
      slot.group = end - start;
      slot.next = 0;
      if (end < index_count_) {
        uint64_t next = SlotKey6(IndexKey(end));
        if (plain(end, next)) slot.next = next | kNextPlain;
      }
    };
    size_t used = 0;
    uint64_t prev_key = 0;
    uint32_t start = 0, run = 0;
    bool in_run = false;
    for (uint32_t i = 0; i < index_count_; ++i) {
      const uint8_t* slot = IndexKey(i);
      if (i > 0) {
        // In key order, as the binary search takes it (a slot ends at its
        // first zero byte).
        // (The first 8 bytes as a number put two keys in that order unless
        // a key holds something behind its end, which makes the table be
        // refused rather than wrong.)
        const uint8_t* prev = IndexKey(i - 1);
        uint64_t a = KeyHead(prev), b = KeyHead(slot);
        if (a > b) return false;
        if (a == b) {
          uint8_t text[kKeySize + 1] = {};
          std::memcpy(text, slot, kKeySize);
          if (CompareSlot(prev, kKeySize, reinterpret_cast<const char*>(text)) > 0) return false;
        }
      }
      uint64_t key = SlotKey6(slot);
      if (i > 0 && key == prev_key) {
        if (in_run && plain(i, key)) {
          ++run;
        } else {
          in_run = false;
        }
        continue;
      }
      if (i > 0) finish(prev_key, start, run, i);
      prev_key = key;
      start = i;
      in_run = plain(i, key);
      run = in_run ? 1 : 0;
      if ((used + 1) * 5 > key6_slots_.size() * 4) {  // grow to keep it at most 4/5 full
        std::vector<Key6Slot> grown(key6_slots_.size() * 2, Key6Slot{0, 0, 0, 0});
        int shift = key6_shift_ - 1;
        const size_t mask = grown.size() - 1;
        for (const Key6Slot& old : key6_slots_) {
          if (old.pos == 0) continue;
          size_t t = Key6Hash(old.key_run & kKey6Mask, shift);
          while (grown[t].pos != 0) t = (t + 1) & mask;
          grown[t] = old;
        }
        key6_slots_.swap(grown);
        key6_shift_ = shift;
      }
      size_t s = probe(key);
      if (key6_slots_[s].pos != 0) return false;  // the same key in two places
      key6_slots_[s] = Key6Slot{key, i + 1, 0, 0};
      ++used;
    }
    if (index_count_ > 0) finish(prev_key, start, run, index_count_);
    // The filter: at least 8 bits per key.
    int filter_bits = 6;
    while ((size_t{1} << filter_bits) < used * 8) ++filter_bits;
    key6_filter_.assign((size_t{1} << filter_bits) / 64, 0);
    filter_shift_ = 64 - filter_bits;
    for (const Key6Slot& slot : key6_slots_) {
      if (slot.pos == 0) continue;
      size_t bit = Key6FilterBit(slot.key_run & kKey6Mask, filter_shift_);
      key6_filter_[bit / 64] |= uint64_t{1} << (bit % 64);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return !damaged();
}

LogFile::Key6 LogFile::FindKey6(uint64_t key, uint32_t* pos) {
  if (key6_state_ <= 0) return Key6::kUnknown;
  size_t bit = Key6FilterBit(key, filter_shift_);
  if ((key6_filter_[bit / 64] >> (bit % 64) & 1) == 0) return Key6::kAbsent;
  const size_t mask = key6_slots_.size() - 1;
  for (size_t s = Key6Hash(key, key6_shift_);; s = (s + 1) & mask) {
    const Key6Slot& slot = key6_slots_[s];
    if (slot.pos == 0) return Key6::kAbsent;
    if ((slot.key_run & kKey6Mask) == key) {
      uint32_t p = slot.pos - 1;
      *pos = p;
      known_lo_ = p;
      known_hi_ = p + static_cast<uint32_t>(slot.key_run >> 48);
      known_key_ = key;
      known_next_pos_ = p + slot.group;
      known_next_key_ = slot.next;
      // The first entry a walk over the key's entries has to read from the
      // index, unless it ends at a known one: ask for it now, while the walk
      // takes the known ones.
      bool walk_known = (slot.next & kNextPlain) != 0 && known_hi_ == known_next_pos_;
      if (!walk_known && known_hi_ < index_count_) {
        const uint8_t* e = IndexKey(known_hi_);
        __builtin_prefetch(e);
        __builtin_prefetch(e + kKeySize - 1);
      }
      return Key6::kFound;
    }
  }
}

bool LogFile::IndexSearch(const char* key, size_t n) {
  uint8_t cut[kKeySize + 1] = {};
  // The first key that agrees with a longer key over n characters is the
  // lower bound of the key's first n bytes, not of the whole key: the
  // search takes those bytes as they are (the n-th may end inside a
  // character, and so may the keys that agree).
  std::string first_n;
  if (std::strlen(key) > n) {
    first_n.assign(key, n);
    key = first_n.c_str();
  }
  if (!first_n.empty() && n < kKeySize) {
    std::memcpy(cut, key, n);
  } else {
    MakeLogKey(reinterpret_cast<const uint8_t*>(key), SIZE_MAX, cut);
  }
  if (n >= 6 && ShortKey(key, cut)) {
    // The table costs a pass over the index: it is made once the searches
    // since the open have cost about as much as that pass, so that a single
    // walk over a user list never pays for it, and the walks after it gain.
    if (key6_state_ == 0 && ++searches_ >= index_count_ / kSearchesPerTable) {
      key6_state_ = BuildKey6Table() ? 1 : -1;
      if (key6_state_ < 0) {
        key6_slots_ = std::vector<Key6Slot>();
        known_lo_ = known_hi_ = 0;
        key6_filter_ = std::vector<uint64_t>();
      }
    }
    uint32_t pos = 0;
    switch (FindKey6(CallKey6(reinterpret_cast<const char*>(cut)), &pos)) {
      case Key6::kFound:
        set_index_pos(pos);
        // The keys there begin with the search key's up to 6 characters (and
        // end after them when it is shorter): only beyond 6 characters of a
        // 6-character key is there anything to compare.
        if (n == 6 || cut[5] == 0) return true;
        return AgreeSlot(IndexKey(pos), kKeySize, key, n);
      case Key6::kAbsent:
        // No key there agrees over 6 characters; where the position lies is
        // found only if it is asked for.
        std::memcpy(pending_key_, cut, sizeof(pending_key_));
        index_pos_pending_ = true;
        return false;
      case Key6::kUnknown:
        break;
    }
  }
  uint32_t pos = LowerBoundOfCut(cut);
  set_index_pos(pos);
  if (pos >= index_count_) return false;
  return AgreeSlot(IndexKey(pos), kKeySize, key, n);
}

}  // namespace zarnel50
