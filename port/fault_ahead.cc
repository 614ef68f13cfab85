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
    if (!thread_.joinable()) thread_ = std::thread([this] { Serve(); });
    queue_.emplace_back(begin, bytes);
  } catch (const std::bad_alloc&) {
    return;
  } catch (const std::system_error&) {
    stopped_ = true;  // no thread: the pages are set up at their first touch
    return;
  }
  wake_.notify_one();
}

void FaultAhead::Stop() noexcept {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    queue_.clear();
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void FaultAhead::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void FaultAhead::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
    if (stopped_) break;
    const auto [begin, bytes] = queue_.front();
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    Populate(begin, bytes);
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

}  // namespace port
