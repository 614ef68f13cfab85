// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Large arrays: contents kept as they grow past the size from which blocks
// are mappings of their own, a request no system can meet fails as
// operator new fails, and memory given back leaves the blocks usable.
#include "port/large_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

namespace {

TEST(LargeVectorTest, KeepsItsContentsAsItGrowsAndShrinks) {
  port::LargeVector<uint32_t> v;
  for (uint32_t i = 0; i < (3u << 20); ++i) v.push_back(i * 2654435761u);  // 12 MiB
  for (uint32_t i = 0; i < v.size(); i += 4099) ASSERT_EQ(v[i], i * 2654435761u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v.data()) % alignof(uint32_t), 0u);
  v.resize(100);
  v.shrink_to_fit();  // from a mapping back to operator new
  EXPECT_EQ(v[99], 99u * 2654435761u);
  port::LargeVector<uint32_t> copy = v;
  EXPECT_EQ(copy, v);
}

TEST(LargeVectorTest, ARequestTooLargeThrowsBadAlloc) {
  // Otherwise blocks come from operator new, which AddressSanitizer ends
  // the process in rather than throwing.
  if (!port::LargeBlocksAreMapped()) GTEST_SKIP() << "operator new under AddressSanitizer";
  port::LargeAllocator<uint8_t> a;
  EXPECT_THROW(a.allocate(SIZE_MAX - 1), std::bad_alloc);
  EXPECT_THROW(a.allocate(size_t{1} << 62), std::bad_alloc);
  port::LargeAllocator<uint64_t> b;
  EXPECT_THROW(b.allocate(SIZE_MAX / 4), std::bad_alloc);  // overflows as bytes
  uint8_t* none = a.allocate(0);
  a.deallocate(none, 0);
}

// Discarded on several threads: a mapping's every page reads as zero and
// takes new bytes; a small block (from operator new) keeps its bytes.
TEST(LargeVectorTest, DiscardedBlocksReadAsZeroAndStayUsable) {
  port::LargeVector<uint8_t> large(size_t{21} << 20, 0xA5), other((size_t{3} << 20) + 5, 0x5A),
      small(1000, 0x33);
  port::DiscardLarge({port::BlockOf(large), port::BlockOf(other), port::BlockOf(small), {}}, 3);
  const uint8_t gone = port::LargeBlocksAreMapped() ? 0 : 0xA5;
  for (size_t i = 0; i < large.size(); i += 4093) ASSERT_EQ(large[i], gone) << i;
  EXPECT_EQ(large.back(), gone);
  EXPECT_EQ(other.back(), port::LargeBlocksAreMapped() ? 0 : 0x5A);
  for (uint8_t b : small) ASSERT_EQ(b, 0x33);
  large[12345] = 7;
  EXPECT_EQ(large[12345], 7);
}

}  // namespace
