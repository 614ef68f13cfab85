// log_index.cc - building and sorting a log's call-sign index.
#include "zarnel50/src/log_index.h"

#include <algorithm>

namespace zarnel50 {
namespace {

using namespace format;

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

bool ParseLogIndex(const uint8_t* data, size_t size, const DataLayout& log, const uint8_t** entries,
                   const uint8_t** cover, const uint8_t** tally, size_t* tally_size) {
  return ParseIndexFile(data, size, kLogIndexMagic, kLogIndexEntrySize, log, entries, cover, tally,
                        tally_size);
}

}  // namespace zarnel50
