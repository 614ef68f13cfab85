// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// zn_bench - measures the library on a large log made by its own writer:
// the import (Add + Commit), the open with and without its index, and the
// cost of the operations the full scans call.
//
//   zn_bench [FOLDER [RECORDS]]     (defaults: a temporary folder, 1000000)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "zarnel50.h"
#include "zarnel50_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Callers scale the result for print: by 1e6 for microseconds, by 1e3 for milliseconds, by 1e9
// over a count for nanoseconds per call.
double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// A call sign like the ones of a Japanese log: prefix, digit, suffix, now
// and then a portable area.
std::string MakeCall(std::mt19937& rng, uint32_t station) {
  static const char* kPrefixes[] = {"JA", "JH", "JR", "JE", "JF", "JG", "JI", "JJ", "JK", "JL",
                                    "JM", "JN", "JO", "JP", "JQ", "JS", "7K", "7L", "7M", "7N"};
  // The station number alone fixes the six characters before any suffix. Station 12345 gives
  // prefix 5 (JG), digit 617 % 10 = 7, then 12345 / 200 = 61, whose base-26 digits from the lowest
  // up are J, C, A: "JG7JCA".
  std::string call = kPrefixes[station % 20];
  call += static_cast<char>('0' + (station / 20) % 10);
  uint32_t s = station / 200;
  for (int i = 0; i < 3; ++i, s /= 26) call += static_cast<char>('A' + s % 26);
  // About one call in ten gets a suffix. It starts at the seventh character, so the first six
  // still identify the station.
  if (rng() % 10 == 0) call += "/" + std::to_string(rng() % 10);
  return call;
}

}  // namespace

// The steps build on each other: the reads need the log left open by the last timed open, the
// seeks reuse the search keys, and the user scan subtracts the time of the plain read loop.
int main(int argc, char** argv) {
  std::string folder;
  if (argc > 1) {
    folder = argv[1];
  } else {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char templ[] = "/tmp/zn-bench-XXXXXX";
    if (mkdtemp(templ) == nullptr) return 1;
    folder = templ;
  }
  const int32_t records = argc > 2 ? std::atoi(argv[2]) : 1000000;
  const uint32_t stations = 50000;
  const std::string mst = folder + "/bench.mst", usr = folder + "/UserList.usr";
  static const char* kFreqs[] = {"1.910",  "3.525",  "7.025",  "10.120", "14.074",
                                 "18.100", "21.200", "24.940", "28.500", "50.150",
                                 "144.20", "430.00", "1295.0", "2400.1", "5760.0"};
  static const char* kModes[] = {"CW", "SSB", "FT8", "FM", "RTTY", "AM", "PSK31"};

  // A fixed seed makes runs with the same record count build the same calls, frequencies, modes
  // and search keys, so their timings can be compared.
  std::mt19937 rng(1);
  zarnel50::WriteOptions options;
  options.replace_existing = true;
  // The import time starts before Create and includes making the random records, not just the
  // library's work.
  auto t0 = Clock::now();
  std::unique_ptr<zarnel50::LogWriter> writer;
  zarnel50::Status s = zarnel50::LogWriter::Create(mst, options, &writer);
  std::string call;
  // A failed Create ends the loop before the writer is touched, and a failed Add stops it and
  // skips the Commit.
  for (int32_t i = 0; i < records && s.ok(); ++i) {
    call = MakeCall(rng, rng() % stations);
    zarnel50::LogRecord r;
    r.call = call;
    r.date = "24/05/01";
    r.time = "1234";
    r.code = "100110";
    r.grid_loc = "PM95";
    r.qsl = "J";
    r.his = "599";
    r.my = "599";
    // The 15 here and the 7 below are the lengths of the two tables and must change with them.
    r.freq = kFreqs[rng() % 15];
    r.mode = kModes[rng() % 7];
    r.name = "Taro";
    r.qth = "Tokyo";
    r.remarks1 = "thanks for the contact";
    s = writer->Add(r);
  }
  if (s.ok()) s = writer->Commit();
  if (!s.ok()) {
    std::fprintf(stderr, "zn_bench: %s\n", s.ToString().c_str());
    return 1;
  }
  double import_s = Seconds(t0);
  std::printf("import of %d records (Add + Commit, synced): %.3f s\n", records, import_s);
  std::printf("files: %s %.1f MB, index %.1f MB\n", mst.c_str(),
              std::filesystem::file_size(mst) / 1e6,
              std::filesystem::file_size(zarnel50::LogIndexPath(mst)) / 1e6);

  std::unique_ptr<zarnel50::UserListWriter> users;
  s = zarnel50::UserListWriter::Create(usr, options, &users);
  for (uint32_t i = 0; i < 10000 && s.ok(); ++i) {
    // 7919 shares no factor with 50000, so the 10000 users are different stations, spread over the
    // range the log draws from. For example, i = 7 gives 55433 % 50000 = 5433.
    call = MakeCall(rng, (i * 7919) % stations);
    s = users->Add({call, "Name"});
  }
  if (s.ok()) s = users->Commit();
  if (!s.ok()) return 1;

  auto block = std::make_unique<LogBlock>();
  std::memset(block.get(), 0, sizeof(LogBlock));
  // Open time: the median of 21 opens.
  std::vector<double> opens;
  // The close is outside the timed part. The last open is not closed, because the measurements
  // below read through this block. With 21 sorted times, opens[10] is the median.
  for (int i = 0; i < 21; ++i) {
    auto t = Clock::now();
    if (ZarnelOpen(0, block.get(), mst.c_str(), 0) != 0) return 1;
    opens.push_back(Seconds(t));
    if (i < 20) ZarnelClose(block.get(), 0);
  }
  std::sort(opens.begin(), opens.end());
  std::printf("ZarnelOpen with its index: median %.1f us (min %.1f, max %.1f)\n", opens[10] * 1e6,
              opens[0] * 1e6, opens[20] * 1e6);

  const int32_t count = block->RecordCount;
  auto t = Clock::now();
  long sum = 0;
  // Record numbers start at 1, and the first nonzero return ends the loop. The bytes added to sum
  // reach the exit code, which makes the reads count as used.
  for (int32_t n = 1; ZNW_read(block.get(), n, ZN_READ_MODE) == 0; ++n) {
    sum += block->ReadCall[0] + block->Current.Freq[0] + block->Current.Mode[0];
  }
  double read_s = Seconds(t);
  std::printf("ZNW_read over all %d records: %.3f s, %.1f ns each\n", count, read_s,
              read_s / count * 1e9);

  QsoView view;
  t = Clock::now();
  for (int32_t n = 1; n <= count; ++n) {
    if (ZNW_readv(block.get(), n, &view) != 0) return 1;
    sum += view.Remarks1[0];
  }
  double readv_s = Seconds(t);
  std::printf("ZNW_readv over all records: %.3f s, %.1f ns each\n", readv_s, readv_s / count * 1e9);

  std::vector<std::string> keys;
  // The keys are made before the clock starts. Cutting them to six characters drops a portable
  // suffix, so a key names the station and can match several records.
  for (int i = 0; i < 100000; ++i) keys.push_back(MakeCall(rng, rng() % stations).substr(0, 6));
  t = Clock::now();
  long found = 0;
  for (const std::string& k : keys) found += idx_search(&block->CallIndex, k.c_str(), 6) != 0;
  double search_s = Seconds(t);
  std::printf("idx_search, 100000 random keys (%ld found): %.1f ns each\n", found,
              search_s / keys.size() * 1e9);

  t = Clock::now();
  long visited = 0;
  for (int i = 0; i < 10000; ++i) {
    if (ZNW_seek(block.get(), keys[i].c_str(), ZN_ORDER_CALL) != 0) continue;
    // The record the seek landed on is counted first, then each one skipped to, including the one
    // that ends the match. Three records with the key therefore count as four, unless the order
    // ends there.
    do ++visited;
    while (std::strncmp(block->Current.Call, keys[i].c_str(), 6) == 0 &&
           ZNW_skip(block.get(), 1, ZN_ORDER_CALL) == 0);
  }
  double seek_s = Seconds(t);
  // The divisor adds the 10000 seeks to the visited records, so the figure is one average over
  // seeks and skips together.
  std::printf("ZNW_seek + ZNW_skip, 10000 keys, %ld records visited: %.1f ns per call\n", visited,
              seek_s / (10000 + visited) * 1e9);

  UserListBlock ub;
  std::memset(&ub, 0, sizeof(ub));
  // This has to follow the memset, which would clear it, and come before User_open.
  ub.AccessValue = ZN_ACCESS_VALUE;
  t = Clock::now();
  if (User_open(0, 0, &ub, usr.c_str()) != 0) return 1;
  double uopen_s = Seconds(t);
  char key[7];
  long listed = 0;
  t = Clock::now();
  for (int32_t n = 1; ZNW_read(block.get(), n, ZN_READ_MODE) == 0; ++n) {
    std::strncpy(key, block->ReadCall, 6);
    // strncpy leaves no terminator when the call has six or more characters, so the seventh byte
    // is set here. "JG7JCA/3" is looked up as "JG7JCA".
    key[6] = 0;
    listed += User_Seek(&ub, key) > 0;
  }
  double scan_s = Seconds(t);
  std::printf("User_open of 10000 users: %.1f us\n", uopen_s * 1e6);
  // Taking off the earlier read time leaves the seek and the key copy. A scan of 0.30 s against
  // reads of 0.10 s over 1000000 records gives 200 ns.
  std::printf(
      "contact list scan (ZNW_read + User_Seek per record, %ld listed): %.3f s, "
      "%.1f ns per User_Seek\n",
      listed, scan_s, (scan_s - read_s) / count * 1e9);
  ZarnelClose(block.get(), 0);

  // Without its index the log opens with an index built in memory.
  std::string saved = zarnel50::LogIndexPath(mst) + ".saved";
  // The index is moved out of the way after the log is closed, and the renamed copy is deleted
  // once RebuildIndex has been timed.
  std::rename(zarnel50::LogIndexPath(mst).c_str(), saved.c_str());
  t = Clock::now();
  if (ZarnelOpen(0, block.get(), mst.c_str(), 0) != 0) return 1;
  std::printf("ZarnelOpen without its index (built in memory): %.1f ms\n", Seconds(t) * 1e3);
  ZarnelClose(block.get(), 0);
  t = Clock::now();
  s = zarnel50::RebuildIndex(mst);
  std::printf("RebuildIndex: %.1f ms (%s)\n", Seconds(t) * 1e3, s.ToString().c_str());
  std::remove(saved.c_str());
  User_close(&ub);
  // Just the temporary folder made above is removed; a FOLDER named on the command line keeps its
  // log and user list.
  if (argc <= 1) std::filesystem::remove_all(folder);
  return sum == 42 ? 2 : 0;  // keeps the reads from being optimised away
}
