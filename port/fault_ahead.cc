// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/fault_ahead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

namespace port {
namespace {

// Sets up the whole pages within [begin, begin + bytes).
void Populate(const void* begin, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(begin);
  // madvise wants a page-aligned start, so the range shrinks inwards: with 4096-byte pages, start
  // 5000 and 10000 bytes give 8192 to 12288, one page. A range holding no whole page gives end <=
  // first and is skipped.
  const uintptr_t first = (start + page - 1) & ~(page - 1);
  const uintptr_t end = (start + bytes) & ~(page - 1);
  if (end > first) {
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
  }
#else
  (void)begin;
  (void)bytes;
#endif
}

}  // namespace

void FaultAhead::Request(const void* begin, size_t bytes) noexcept {
  if (bytes == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopped_) return;
  try {
    queue_.emplace_back(begin, bytes);
    if (static_cast<int>(threads_.size()) < wanted_threads_) {
      threads_.reserve(wanted_threads_);
      // The new thread first waits for mutex_, held here, and then finds the request already
      // queued.
      threads_.emplace_back([this] { Serve(); });
    }
  } catch (const std::bad_alloc&) {
    return;
  } catch (const std::system_error&) {
    // No further thread: those started serve on; without any the pages
    // are set up at their first touch.
    wanted_threads_ = static_cast<int>(threads_.size());
    // With no thread to empty it the queue would only grow, so it is closed as Stop would close
    // it.
    if (threads_.empty()) {
      stopped_ = true;
      queue_.clear();
      return;
    }
  }
  wake_.notify_one();
}

void FaultAhead::Stop() noexcept {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Joined without the lock, which Serve needs in order to leave. Request no longer touches
  // threads_ once stopped_ is set, and a second Stop finds the list empty.
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void FaultAhead::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  // An empty queue is not enough: a request already taken off it may still be in Populate, which
  // busy_ counts.
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void FaultAhead::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
    if (stopped_) break;
    const auto [begin, bytes] = queue_.front();
    queue_.pop_front();
    ++busy_;
    // Released during the system call, so that Request does not wait for the kernel.
    lock.unlock();
    Populate(begin, bytes);
    lock.lock();
    --busy_;
    if (queue_.empty() && busy_ == 0) idle_.notify_all();
  }
  // Stop may have emptied the queue while no request was being served, so those waiting in Drain
  // are woken here as well.
  idle_.notify_all();
}

}  // namespace port
