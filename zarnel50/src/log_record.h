// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_record.h - reading the texts of one record of a checked log: where
// they lie in the heap, and where its frequency and mode stand among them.
//
// A record entry comes from a file that only its header vouches for, so
// every offset and length is checked before a byte behind it is read.
#ifndef ZARNEL50_SRC_LOG_RECORD_H_
#define ZARNEL50_SRC_LOG_RECORD_H_

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zarnel50/src/format.h"

namespace zarnel50 {

// The sections of a checked ".mst" (its table: count records of 72 bytes).
using LogLayout = format::DataLayout;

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

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_LOG_RECORD_H_
