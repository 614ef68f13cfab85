// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/large_allocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

namespace port {
namespace {

// Blocks from this size on are mappings of their own, in whole steps of it.
constexpr size_t kLargeBlock = size_t{2} << 20;

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer by this macro, Clang by __has_feature below.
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

// Works because kLargeBlock is a power of two: 3 MiB becomes 4 MiB, while 2 MiB stays as it is.
size_t RoundUp(size_t bytes) { return (bytes + kLargeBlock - 1) & ~(kLargeBlock - 1); }

}  // namespace

bool LargeBlocksAreMapped() { return kMapLargeBlocks; }

void* AllocateLarge(size_t bytes) {
  if (!kMapLargeBlocks || bytes < kLargeBlock) return ::operator new(bytes == 0 ? 1 : bytes);
  // Beyond this size the addition in RoundUp could wrap around to a small mapping.
  if (bytes > SIZE_MAX - kLargeBlock) throw std::bad_alloc();
  void* block =
      ::mmap(nullptr, RoundUp(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  return block;
}

void FreeLarge(void* block, size_t bytes) noexcept {
  if (block == nullptr) return;
  // The same test as in AllocateLarge, so bytes must be the size asked for there: it decides both
  // how the block is given back and how much is unmapped.
  if (!kMapLargeBlocks || bytes < kLargeBlock) {
    ::operator delete(block);
    return;
  }
  ::munmap(block, RoundUp(bytes));
}

namespace {

// madvise(advice) over the blocks that are mappings of their own, in
// pieces of a few MiB taken by up to `threads` threads as they come free.
void AdviseInPieces(const std::vector<LargeBlock>& blocks, int threads, int advice) {
  if (!kMapLargeBlocks) return;
  constexpr size_t kPiece = size_t{8} << 20;
  std::vector<LargeBlock> pieces;
  for (const LargeBlock& b : blocks) {
    if (b.data == nullptr || b.bytes < kLargeBlock) continue;
    auto* at = static_cast<uint8_t*>(b.data);
    // Runs over the rounded size, the whole mapping: a block of 19 MiB counts as 20 and gives
    // pieces of 8, 8 and 4 MiB.
    for (size_t done = 0, size = RoundUp(b.bytes); done < size; done += kPiece) {
      pieces.push_back({at + done, std::min(kPiece, size - done)});
    }
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    // fetch_add hands each index to one thread. Relaxed order is enough, since pieces is complete
    // before the threads start and they share no other data that changes.
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < pieces.size();) {
      ::madvise(pieces[k].data, pieces[k].bytes, advice);
    }
  };
  std::vector<std::thread> others;
  // No more threads than pieces; with no pieces none is started and work returns at once.
  const size_t wanted = std::min(pieces.size(), static_cast<size_t>(std::max(threads, 1)));
  others.reserve(wanted);
  try {
    // Counts from 1 because the caller is one of the threads. If one cannot be started, the shared
    // counter leaves its pieces to those running, at the least to the caller.
    for (size_t t = 1; t < wanted; ++t) others.emplace_back(work);
  } catch (const std::system_error&) {
  }
  work();
  // The threads use pieces and next by reference, so they must end before this function returns.
  for (std::thread& t : others) t.join();
}

}  // namespace

void DiscardLarge(const std::vector<LargeBlock>& blocks, int threads) {
  AdviseInPieces(blocks, threads, MADV_DONTNEED);
}

void PopulateLarge(const std::vector<LargeBlock>& blocks, int threads) {
#ifdef MADV_POPULATE_WRITE
  AdviseInPieces(blocks, threads, MADV_POPULATE_WRITE);
#else
  (void)blocks;
  (void)threads;
#endif
}

}  // namespace port
