// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// on_threads.h - one piece of work split over a few threads.
#ifndef PEMRICK_PORT_ON_THREADS_H_
#define PEMRICK_PORT_ON_THREADS_H_

#include <system_error>
#include <thread>
#include <vector>

namespace port {

// Runs work(t) for every t below `threads`, each on a thread of its own but
// t = 0, which runs on the caller's; a t whose thread cannot be started
// runs on the caller's too.  Returns when all have ended.
template <class Work>
void OnThreads(int threads, const Work& work) {
  std::vector<std::thread> others;
  others.reserve(static_cast<size_t>(threads));
  int t = 1;
  try {
    for (; t < threads; ++t) others.emplace_back(work, t);
  } catch (const std::system_error&) {
  }
  for (int rest = t; rest < threads; ++rest) work(rest);
  work(0);
  for (std::thread& other : others) other.join();
}

}  // namespace port

#endif  // PEMRICK_PORT_ON_THREADS_H_
