// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Large arrays: contents kept as they grow past the size from which blocks
// are mappings of their own, and a request no system can meet fails as
// operator new fails.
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

}  // namespace
