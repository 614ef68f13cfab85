// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/large_allocator.h"

#include <sys/mman.h>

#include <cstdint>

namespace port {
namespace {

// Blocks from this size on are mappings of their own, in whole steps of it.
constexpr size_t kLargeBlock = size_t{2} << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLargeBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif
#else
constexpr bool kMapLargeBlocks = true;
#endif

size_t RoundUp(size_t bytes) { return (bytes + kLargeBlock - 1) & ~(kLargeBlock - 1); }

}  // namespace

bool LargeBlocksAreMapped() { return kMapLargeBlocks; }

void* AllocateLarge(size_t bytes) {
  if (!kMapLargeBlocks || bytes < kLargeBlock) return ::operator new(bytes == 0 ? 1 : bytes);
  if (bytes > SIZE_MAX - kLargeBlock) throw std::bad_alloc();
  void* block =
      ::mmap(nullptr, RoundUp(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  return block;
}

void FreeLarge(void* block, size_t bytes) noexcept {
  if (block == nullptr) return;
  if (!kMapLargeBlocks || bytes < kLargeBlock) {
    ::operator delete(block);
    return;
  }
  ::munmap(block, RoundUp(bytes));
}

}  // namespace port
