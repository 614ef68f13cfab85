// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// call_key_filter.h - a small set of call keys (format::CallKey6) that
// tells most keys it was never given at once, without a probe of the table
// behind it.
//
// A blocked Bloom filter: every key sets two bits of one 64-bit word, so
// an answer reads one word.  At 8 bits per key about one key in 17 that
// was never added is let through, at 16 one in 60.
//
// Invariant: MayHold(k) is true for every key k added since the last
// Reset.  A false answer is certain; a true one is only likely.
#ifndef ZARNEL50_SRC_CALL_KEY_FILTER_H_
#define ZARNEL50_SRC_CALL_KEY_FILTER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarnel50 {

class CallKeyFilter {
 public:
  // Empties the filter and sizes it for `keys` keys: a power of two of
  // bits, at least `bits_per_key` per key and at least two words.  False
  // when memory is short; the filter is then empty and must not be asked.
  bool Reset(size_t keys, size_t bits_per_key = 8);
  // Frees the filter's memory; it must not be asked until the next Reset.
  void Release();

  // Adds a key.  Only after a successful Reset.
  void Add(uint64_t key) { words_[Word(key)] |= Bits(key); }
  // False when `key` was certainly never added.  Only after a successful
  // Reset.
  bool MayHold(uint64_t key) const {
    const uint64_t bits = Bits(key);
    return (words_[Word(key)] & bits) == bits;
  }

  // Asks for the word of `key` ahead of MayHold.
  void Prefetch(uint64_t key) const { __builtin_prefetch(&words_[Word(key)]); }

  size_t bytes() const { return words_.size() * sizeof(uint64_t); }

 private:
  // Two independent multiplicative hashes: one picks the word, one the two
  // bits (bits 58-63 and 52-57 of its product, each a bit number 0-63).
  size_t Word(uint64_t key) const {
    return static_cast<size_t>((key * 0xC2B2AE3D27D4EB4Full) >> shift_);
  }
  static uint64_t Bits(uint64_t key) {
    uint64_t h = key * 0x165667B19E3779F9ull;
    return uint64_t{1} << (h >> 58) | uint64_t{1} << (h >> 52 & 63);
  }

  std::vector<uint64_t> words_;  // a power of two of them, at least 2
  int shift_ = 63;               // 64 - log2(words_.size())
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_CALL_KEY_FILTER_H_
