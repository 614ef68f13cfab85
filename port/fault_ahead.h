// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fault_ahead.h - sets up the pages of large arrays on a thread of its own,
// ahead of the thread that fills them.
//
// A writer that fills arrays of hundreds of megabytes spends much of its
// time in the kernel, which sets up each fresh page at its first touch.
// FaultAhead takes that work off the writer: the writer names the ranges it
// will fill next, and the helper thread asks the kernel to set their pages
// up (madvise MADV_POPULATE_WRITE), which leaves every byte as it is.  A
// range is only ever set up, never written, so a request for memory that
// is given back or reused meanwhile changes nothing; the kernel refuses a
// range that is no longer mapped, and the request is dropped.  Requests are
// taken in order; without the system call (or without a thread) nothing
// is done and the pages are set up at their first touch as before.
#ifndef PEMRICK_PORT_FAULT_AHEAD_H_
#define PEMRICK_PORT_FAULT_AHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace port {

class FaultAhead {
 public:
  // Served by up to `threads` threads (at least one), started as the
  // requests come: the kernel sets up pages for several at once.
  explicit FaultAhead(int threads = 1) : wanted_threads_(threads < 1 ? 1 : threads) {}
  // Waits for the request being served, drops the others.
  ~FaultAhead() { Stop(); }
  FaultAhead(const FaultAhead&) = delete;
  FaultAhead& operator=(const FaultAhead&) = delete;

  // Asks for the pages of [begin, begin + bytes) to be set up; a thread
  // starts with each of the first requests.  Never throws: a request that cannot be
  // queued is dropped.
  void Request(const void* begin, size_t bytes) noexcept;
  // Drops the requests not yet served and ends the threads; Request after
  // Stop does nothing.
  void Stop() noexcept;
  // Waits until every request so far is served (for tests).
  void Drain();

 private:
  void Serve();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::pair<const void*, size_t>> queue_;
  std::vector<std::thread> threads_;
  int wanted_threads_;
  int busy_ = 0;  // threads serving a request
  bool stopped_ = false;
};

}  // namespace port

#endif  // PEMRICK_PORT_FAULT_AHEAD_H_
