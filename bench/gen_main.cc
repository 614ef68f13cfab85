// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick_bench_gen - writes the benchmark's data set.
//
//   pemrick_bench_gen [--mix today|club] DIR [RECORDS...]
//                                        (default: today; 10000 100000 1000000)
//
// For each size: DIR/N/log.adi (ADIF), DIR/N/log.mst with its index (the
// ADIF imported by the importer) and DIR/N/UserList.usr with its index.  The
// same bytes on every run (the log's file id aside).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/dataset.h"

int main(int argc, char** argv) {
  bench::Mix mix = bench::Mix::kToday;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--mix") {
    if (!bench::ParseMix(argv[2], &mix)) {
      std::fprintf(stderr, "pemrick_bench_gen: the mix is today or club\n");
      return 2;
    }
    first = 3;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: pemrick_bench_gen [--mix today|club] DIR [RECORDS...]\n");
    return 2;
  }
  std::string dir = argv[first];
  std::vector<int32_t> sizes;
  for (int i = first + 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes.assign(std::begin(bench::kSizes), std::end(bench::kSizes));
  for (int32_t n : sizes) {
    if (n < 1) {
      std::fprintf(stderr, "pemrick_bench_gen: bad size %d\n", n);
      return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    std::string summary;
    zarnel50::Status s = bench::WriteDataset(dir, n, &summary, mix);
    if (!s.ok()) {
      std::fprintf(stderr, "pemrick_bench_gen: %s\n", s.ToString().c_str());
      return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s (%.1f s)\n", summary.c_str(), secs);
  }
  return 0;
}
