// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The call-key filter: it never turns away a key it was given (a miss there
// would make a listed station or a logged call sign vanish), and lets few
// others through, also among keys as alike as the call signs of one
// prefix.
#include "zarnel50/src/call_key_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "zarnel50/src/format.h"

namespace {

using zarnel50::CallKeyFilter;
using zarnel50::format::CallKey6;

// Keys as call signs make them: "JA" + a digit + three letters, so that the
// keys differ in a few bits of their upper bytes only.
std::vector<uint64_t> CallKeys(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint64_t> keys;
  for (size_t i = 0; i < n; ++i) {
    std::string c = "JA";
    c += static_cast<char>('0' + rng() % 10);
    for (int j = 0; j < 3; ++j) c += static_cast<char>('A' + rng() % 26);
    keys.push_back(CallKey6(c));
  }
  return keys;
}

TEST(CallKeyFilter, HoldsEveryKeyItWasGiven) {
  for (size_t n : {size_t{0}, size_t{1}, size_t{16}, size_t{1000}, size_t{50000}}) {
    SCOPED_TRACE(n);
    CallKeyFilter filter;
    ASSERT_TRUE(filter.Reset(n));
    std::vector<uint64_t> keys = CallKeys(n, 1);
    keys.push_back(0);  // the key of an empty call sign is a key like any other
    keys.push_back(0x0000FFFFFFFFFFFFull);
    for (uint64_t k : keys) filter.Add(k);
    for (uint64_t k : keys) ASSERT_TRUE(filter.MayHold(k)) << k;
  }
}

TEST(CallKeyFilter, LetsFewOtherKeysThrough) {
  // Exactly 8 and 16 bits per key (a power of two of bits): the fullest
  // filters Reset makes.  The bounds leave a little room above what two
  // bits of one word let through on these keys (docs/benchmarks.md); one
  // bit per key, or a hash that ignores the upper bytes, fails them.
  const struct {
    size_t bits_per_key;
    double most;
  } cases[] = {{8, 0.07}, {16, 0.02}};
  const size_t n = 1 << 14;
  std::vector<uint64_t> keys = CallKeys(n, 2);
  std::sort(keys.begin(), keys.end());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits_per_key);
    CallKeyFilter filter;
    ASSERT_TRUE(filter.Reset(n, c.bits_per_key));
    ASSERT_EQ(filter.bytes() * 8, n * c.bits_per_key);
    for (uint64_t k : keys) filter.Add(k);
    size_t asked = 0, through = 0;
    for (uint64_t k : CallKeys(4 * n, 3)) {
      if (std::binary_search(keys.begin(), keys.end(), k)) continue;
      ++asked;
      through += filter.MayHold(k);
    }
    EXPECT_LT(static_cast<double>(through) / asked, c.most) << through << " of " << asked;
  }
}

TEST(CallKeyFilter, ResetForgetsEveryKey) {
  CallKeyFilter filter;
  ASSERT_TRUE(filter.Reset(100));
  for (uint64_t k : CallKeys(100, 4)) filter.Add(k);
  ASSERT_TRUE(filter.Reset(100));
  for (uint64_t k : CallKeys(100, 4)) EXPECT_FALSE(filter.MayHold(k));
}

}  // namespace
