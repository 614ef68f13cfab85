// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// cover_table.cc - the cover table of a log index, from the records.
#include "zarnel50/src/cover_table.h"

#include <cstring>

namespace zarnel50 {

using namespace format;

port::LargeVector<CoverText> LogCoverTexts(const LogLayout& log) {
  port::LargeVector<CoverText> texts(log.header.count);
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

port::LargeVector<uint8_t> BuildLogCover(const uint8_t* table, const CoverText* texts,
                                         const LogIndexEntries& entries) {
  port::LargeVector<uint8_t> cover(entries.size() * kCoverSize);
  GatherLogCover(table, texts, entries.data(), entries.size(), cover.data());
  return cover;
}

void GatherLogCover(const uint8_t* table, const CoverText* texts, const LogIndexEntry* entries,
                    size_t n, uint8_t* out) {
  // The records lie anywhere in the table: ask for those a few entries on
  // while this one is copied.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      size_t r = entries[i + kAhead].record - 1;
      __builtin_prefetch(table + r * kRecordSize);
      __builtin_prefetch(&texts[r]);
    }
    size_t r = entries[i].record - 1;
    uint8_t* at = out + i * kCoverSize;
    std::memcpy(at, table + r * kRecordSize, kFixedSize);
    std::memcpy(at + kFixedSize, texts[r].bytes, sizeof(texts[r].bytes));
  }
}

}  // namespace zarnel50
