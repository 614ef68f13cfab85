// log_file.cc - opening a log and its call-sign index.
#include "zarnel50/src/log_file.h"

#include <algorithm>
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
  int c = std::memcmp(a.key + 8, b.key + 8, kKeySize - 8);
  if (c != 0) return c < 0;
  return a.record < b.record;
}

}  // namespace

void SortLogIndex(std::vector<LogIndexEntry>* entries) {
  std::sort(entries->begin(), entries->end(), EntryLess);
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
  Header& h = layout->header;
  if (!DecodeHeader(data, size, kLogMagic, &h)) return false;
  if (h.entry_size != kRecordSize || h.count > INT32_MAX) return false;
  uint64_t table_size = uint64_t{h.count} * kRecordSize;  // below 2^38
  if (!RangeWithin(h.table_offset, table_size, kHeaderSize, size)) return false;
  if (!RangeWithin(h.heap_offset, h.heap_size, kHeaderSize, size)) return false;
  uint64_t table_end = h.table_offset + table_size;
  uint64_t heap_end = h.heap_offset + h.heap_size;
  if (table_end > h.heap_offset && heap_end > h.table_offset && table_size != 0 &&
      h.heap_size != 0) {
    return false;  // the sections overlap
  }
  if (std::max(table_end, heap_end) != size) return false;  // cut or extended
  layout->table = data + h.table_offset;
  layout->heap = data + h.heap_offset;
  layout->heap_size = h.heap_size;
  layout->file_size = size;
  return true;
}

bool ParseLogIndex(const uint8_t* data, size_t size, const LogLayout& log,
                   const uint8_t** entries) {
  Header h;
  if (!DecodeHeader(data, size, kLogIndexMagic, &h)) return false;
  if (h.entry_size != kLogIndexEntrySize || h.heap_size != 0) return false;
  // It must have been written for this very log.
  if (h.file_id != log.header.file_id || h.count != log.header.count ||
      h.heap_offset != log.file_size) {
    return false;
  }
  uint64_t table_size = uint64_t{h.count} * kLogIndexEntrySize;
  if (!RangeWithin(h.table_offset, table_size, kHeaderSize, size)) return false;
  if (h.table_offset + table_size != size) return false;
  *entries = data + h.table_offset;
  return true;
}

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, bool* index_built) {
  auto log = std::make_unique<LogFile>();
  if (!log->data_.Open(path)) return nullptr;
  if (!ParseLog(log->data_.data(), log->data_.size(), &log->layout_)) return nullptr;
  log->index_count_ = log->count();
  const uint8_t* entries = nullptr;
  if (log->index_file_.Open(IndexPathOf(path, ".ndx")) &&
      ParseLogIndex(log->index_file_.data(), log->index_file_.size(), log->layout_, &entries)) {
    log->index_ = entries;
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
    base = base[half - 1] < head ? base + half : base;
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

}  // namespace zarnel50
