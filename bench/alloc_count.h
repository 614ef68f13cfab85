// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// alloc_count.h - counts the bytes the benchmark's process holds on the heap
// through operator new (alloc_count.cc replaces the global operators).
#ifndef PEMRICK_BENCH_ALLOC_COUNT_H_
#define PEMRICK_BENCH_ALLOC_COUNT_H_

#include <cstdint>

namespace bench {

// Bytes live now, and the most that were live since the last ResetPeak.
int64_t HeapLiveBytes();
int64_t HeapPeakBytes();
void ResetHeapPeak();  // the peak becomes the bytes live now

}  // namespace bench

#endif  // PEMRICK_BENCH_ALLOC_COUNT_H_
