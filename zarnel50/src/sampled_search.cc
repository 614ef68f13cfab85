// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// sampled_search.cc - the lower bound in a log index, from its sample.
#include "zarnel50/src/sampled_search.h"

#include <algorithm>
#include <new>

namespace zarnel50 {

using namespace format;

bool SampledSearch::MakeSample() {
  const uint32_t count = index_.count();
  if (count < kMinSampled) return false;
  try {
    heads_.resize((count + kStride - 1) / kStride);
  } catch (const std::bad_alloc&) {
    heads_ = std::vector<uint64_t>();
    return false;
  }
  for (size_t i = 0; i < heads_.size(); ++i) {
    heads_[i] = KeyHead(index_.Key(static_cast<uint32_t>(i * kStride)));
  }
  return true;
}

void SampledSearch::Narrow(uint64_t head, uint32_t* lo, uint32_t* hi) const {
  // j: the first sample not below head (branch-free lower bound).
  const uint64_t* base = heads_.data();
  size_t n = heads_.size();
  while (n > 1) {
    size_t half = n / 2;
    // By arithmetic, not a branch: the outcome is a coin toss.
    base += half & (size_t{0} - static_cast<size_t>(base[half - 1] < head));
    n -= half;
  }
  size_t j = static_cast<size_t>(base - heads_.data()) + (*base < head ? 1 : 0);
  // u: the first sample above head (usually j: a sample equal to head is
  // rare but for a call sign worked very often).
  size_t u = j;
  while (u < heads_.size() && heads_[u] == head) ++u;
  // Entry (j-1)*stride is below the key, entry u*stride above it.
  *lo = j == 0 ? 0 : static_cast<uint32_t>((j - 1) * kStride + 1);
  *hi = u >= heads_.size() ? index_.count() : static_cast<uint32_t>(u * kStride);
  // Ask for the stretch's cache lines at once rather than one by one as the
  // search halves it.
  const uint8_t* first = index_.Key(*lo);
  const uint8_t* last = index_.Key(std::min(*hi, *lo + kStride));
  for (const uint8_t* p = first; p < last; p += 64) __builtin_prefetch(p);
}

uint32_t SampledSearch::LowerBound(const uint8_t (&cut)[kKeySize + 1]) {
  if (state_ == 0 && searches_++ >= kSearchesBeforeSample) state_ = MakeSample() ? 1 : -1;
  const char* target = reinterpret_cast<const char*>(cut);
  const uint64_t head = KeyHead(cut);
  uint32_t lo = 0, hi = index_.count();
  if (state_ > 0) Narrow(head, &lo, &hi);
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    // The first 8 bytes as one number decide most comparisons.
    uint64_t mid_head = KeyHead(index_.Key(mid));
    bool below =
        mid_head != head ? mid_head < head : CompareSlot(index_.Key(mid), kKeySize, target) < 0;
    if (below) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace zarnel50
