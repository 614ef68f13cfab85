// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// sampled_search.h - the lower bound of a key in a log index, started in a
// sample of the index's keys.
//
// A plain binary search of a large index touches a new cache line (and
// often a new page) at nearly every step.  The sample holds the first 8 key
// bytes of every kStride-th entry, big-endian, in 8 bytes each: it stays in
// the cache, a search decides there which stretch of kStride entries holds
// the bound, and only that stretch is read from the index.
//
// Invariants, for the sample of an index in key order: sample j is
// KeyHead(entry j * kStride); if sample j is below a key's head, every entry
// up to j * kStride is below the key; if sample u is above it, so is every
// entry from u * kStride on.  So the bound lies within the stretch, and the
// answer is the one a binary search of the whole index gives.  For an index
// out of order (a damaged file) the answer is some position, as it is for
// a binary search: never one beyond the index.
#ifndef ZARNEL50_SRC_SAMPLED_SEARCH_H_
#define ZARNEL50_SRC_SAMPLED_SEARCH_H_

#include <cstdint>
#include <vector>

#include "zarnel50/src/format.h"
#include "zarnel50/src/log_index.h"

namespace zarnel50 {

class SampledSearch {
 public:
  // Every kStride-th entry is sampled, and only indexes of kMinSampled
  // entries or more are (a smaller one stays in the cache as it is).
  static constexpr uint32_t kStride = 32;
  static constexpr uint32_t kMinSampled = 4096;
  static constexpr uint32_t kSearchesBeforeSample = 64;

  SampledSearch() = default;
  explicit SampledSearch(const LogIndexView& index) : index_(index) {}

  // The first index position whose key is not below `cut` (a key cut and
  // zero-padded as the index keys are, one byte more so that a comparison
  // never reads past it), or count() when there is none.  The first
  // kSearchesBeforeSample searches are binary searches of the whole index;
  // the one after them makes the sample (making it reads every kStride-th
  // entry, a page of the index each, which only many searches repay:
  // docs/benchmarks.md, "The search tables and the PDF module").  When
  // memory for it is short, every search stays a binary search of the whole
  // index.
  uint32_t LowerBound(const uint8_t (&cut)[format::kKeySize + 1]);

  // Whether the searches start in the sample (known once it is made).
  bool sampled() const { return state_ > 0; }

 private:
  // Makes the sample when the index is large enough; false otherwise.
  bool MakeSample();
  // Narrows [*lo, *hi) (the whole index) to the stretch that holds the
  // lower bound of a key whose first 8 bytes are `head` (KeyHead).
  void Narrow(uint64_t head, uint32_t* lo, uint32_t* hi) const;

  LogIndexView index_;
  std::vector<uint64_t> heads_;  // KeyHead of entries 0, kStride, 2 kStride, ...
  int8_t state_ = 0;             // 0: not tried yet, 1: made, -1: none
  uint32_t searches_ = 0;        // searches made while state_ is 0
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_SAMPLED_SEARCH_H_
