// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// large_allocator.h - an allocator for the large arrays a log is written
// from: its record table, its index entries and the tables behind them.
//
// A block of 2 MiB or more is a mapping of its own in ordinary pages, so
// that giving it back returns its memory to the system at once.  It is
// not offered for transparent huge pages: on a machine whose free memory
// is handed back to its host, a fresh huge page can take many times as
// long to set up as the same memory in small pages, and a writer's fresh
// memory is set up ahead of use instead (port/fault_ahead.h).  Smaller
// blocks come from operator new.  Blocks are zero when they come from a
// mapping, but callers must not rely on it.
#ifndef PEMRICK_PORT_LARGE_ALLOCATOR_H_
#define PEMRICK_PORT_LARGE_ALLOCATOR_H_

#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace port {

// `bytes` of memory aligned for any object; throws std::bad_alloc.
void* AllocateLarge(size_t bytes);
// Gives back a block of AllocateLarge, with the size it was asked for.
void FreeLarge(void* block, size_t bytes) noexcept;
// Whether large blocks are mappings of their own: not under
// AddressSanitizer, where every block comes from operator new so that the
// large arrays keep its checks.
bool LargeBlocksAreMapped();

template <class T>
struct LargeAllocator {
  using value_type = T;

  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateLarge(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { FreeLarge(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

// A block of AllocateLarge and the size it was asked for.
struct LargeBlock {
  void* data = nullptr;
  size_t bytes = 0;
};
template <class T>
LargeBlock BlockOf(const LargeVector<T>& v) {
  return {const_cast<T*>(v.data()), v.capacity() * sizeof(T)};
}

// Gives the memory of `blocks`, whose contents are no longer wanted, back
// to the system on up to `threads` threads at once (the caller's among
// them): the blocks stay theirs, reading as zero, and freeing them is then
// quick.  The pages of one mapping can be given back by several threads
// together, where its unmapping is the work of one.  Blocks that are not
// mappings of their own are left as they are.
void DiscardLarge(const std::vector<LargeBlock>& blocks, int threads);

// Sets up the pages of `blocks` (their whole room) on up to `threads`
// threads at once, their contents unchanged: for fresh blocks about to be
// filled, whose first touch would otherwise set each page up in turn.
// A hint: blocks that are not mappings of their own are left as they are.
void PopulateLarge(const std::vector<LargeBlock>& blocks, int threads);

}  // namespace port

#endif  // PEMRICK_PORT_LARGE_ALLOCATOR_H_
