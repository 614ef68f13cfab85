// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The sampled search: every lower bound it gives is the one a binary search
// of the whole index gives, for indexes too small to be sampled and for
// sampled ones of every length around a stride, with long runs of one key
// (equal samples), keys sharing their first 8 bytes (the sample cannot
// tell them apart) and bytes above 0x7F (compared unsigned).
#include "zarnel50/src/sampled_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/zarnel50/index_fixture.h"

namespace {

using zarnel50::LogIndexView;
using zarnel50::SampledSearch;
namespace fmt = zarnel50::format;

uint32_t PlainLowerBound(const LogIndexView& index, const uint8_t* cut) {
  uint32_t lo = 0, hi = index.count();
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (fmt::CompareSlot(index.Key(mid), fmt::kKeySize, reinterpret_cast<const char*>(cut)) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

std::vector<std::string> Keys(size_t n) {
  std::mt19937 rng(11);
  std::vector<std::string> keys;
  while (keys.size() < n) {
    uint32_t r = rng();
    switch (r % 8) {
      case 0:
        keys.push_back("JA1ZZZ");  // a run many strides long
        break;
      case 1:
        keys.push_back("JA1ABCDE" + std::to_string(rng() % 40));  // equal first 8 bytes
        break;
      case 2:
        keys.push_back(std::string("\x83\x65") + static_cast<char>('A' + rng() % 4));
        break;
      default: {
        std::string k = "J";
        int letters = 2 + static_cast<int>(rng() % 5);
        for (int i = 0; i < letters; ++i) k += static_cast<char>('A' + rng() % 5);
        keys.push_back(k);
      }
    }
  }
  return keys;
}

// Search keys: every key, each with its last byte one lower and one higher,
// its first 1 to 8 bytes, and keys before and behind all.
std::vector<std::string> Probes(const std::vector<std::string>& keys) {
  std::vector<std::string> probes = {"", "\x01", std::string(19, '\xFF'), "JA1ZZZ", "JA1ZZZ0"};
  for (const std::string& k : keys) {
    probes.push_back(k);
    for (int d : {-1, 1}) {
      std::string p = k;
      p.back() = static_cast<char>(static_cast<uint8_t>(p.back()) + d);
      if (p.back() != 0) probes.push_back(p);
    }
    for (size_t len = 1; len < k.size() && len <= 8; ++len) probes.push_back(k.substr(0, len));
  }
  return probes;
}

void CutOf(const std::string& probe, uint8_t (&cut)[fmt::kKeySize + 1]) {
  std::memset(cut, 0, sizeof cut);
  std::memcpy(cut, probe.data(), std::min(probe.size(), fmt::kKeySize - 1));
}

class SampledSearchTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SampledSearchTest, GivesTheLowerBoundOfAPlainBinarySearch) {
  const uint32_t n = GetParam();
  const std::vector<std::string> keys = Keys(n);
  const auto entries = zntest::IndexOf(keys);
  const LogIndexView index = zntest::ViewOf(entries);
  SampledSearch search(index);
  uint8_t cut[fmt::kKeySize + 1];
  for (const std::string& probe : Probes(keys)) {
    CutOf(probe, cut);
    ASSERT_EQ(search.LowerBound(cut), PlainLowerBound(index, cut)) << "\"" << probe << "\"";
  }
  EXPECT_EQ(search.sampled(), n >= SampledSearch::kMinSampled);
}

// No entries, one, below the sampled size, and sampled sizes that end just
// before, at and just behind a stride.
INSTANTIATE_TEST_SUITE_P(Sizes, SampledSearchTest,
                         ::testing::Values(0, 1, 100, 4095, 4096, 4097, 4096 + 31, 4096 + 33,
                                           32 * 300, 20000));

// An index out of key order (a damaged file) gives some position, but never
// one behind the index.
TEST(SampledSearchDamaged, APositionWithinTheIndex) {
  const std::vector<std::string> keys = Keys(5000);
  const auto entries = zntest::IndexOf(keys, /*sort=*/false);
  SampledSearch search(zntest::ViewOf(entries));
  uint8_t cut[fmt::kKeySize + 1];
  for (const std::string& probe :
       Probes(std::vector<std::string>(keys.begin(), keys.begin() + 500))) {
    CutOf(probe, cut);
    ASSERT_LE(search.LowerBound(cut), entries.size());
  }
}

}  // namespace
