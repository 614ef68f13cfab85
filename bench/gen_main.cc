// pemrick_bench_gen - writes the benchmark's data set.
//
//   pemrick_bench_gen DIR [RECORDS...]   (default: 10000 100000 1000000)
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
  if (argc < 2) {
    std::fprintf(stderr, "usage: pemrick_bench_gen DIR [RECORDS...]\n");
    return 2;
  }
  std::string dir = argv[1];
  std::vector<int32_t> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes.assign(std::begin(bench::kSizes), std::end(bench::kSizes));
  for (int32_t n : sizes) {
    if (n < 1) {
      std::fprintf(stderr, "pemrick_bench_gen: bad size %d\n", n);
      return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    std::string summary;
    zarnel50::Status s = bench::WriteDataset(dir, n, &summary);
    if (!s.ok()) {
      std::fprintf(stderr, "pemrick_bench_gen: %s\n", s.ToString().c_str());
      return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s (%.1f s)\n", summary.c_str(), secs);
  }
  return 0;
}
