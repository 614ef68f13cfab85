// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// dataset.h - the benchmark's data set: an operator's log and a club's user
// list, made the same way on every machine from a fixed seed.
//
// The log of N records (at most kMaxRecords) works N / 5 distinct stations.  Every station is
// worked at least once; the other contacts go to stations drawn from a
// Zipf-like distribution (a few stations are worked very often, most a
// handful of times).  About 5 % of the contacts carry a portable suffix
// ("/1", "/P", ...).  Contacts spread over the 16 bands and a dozen modes,
// in date order.  The user list has 50,000 users in the order they joined:
// one in twelve of the 200,000 stations of the largest log is a user (so a
// third of the users are in the million-record log, fewer in the smaller
// logs), the others never appear in a log.
//
// The log is written as ADIF (UTF-8, Japanese names and places for many
// contacts) and turned into a ".mst" by the importer, so the benchmark's log
// is exactly what an operator would import; the user list is written by the
// library's writer.
#ifndef PEMRICK_BENCH_DATASET_H_
#define PEMRICK_BENCH_DATASET_H_

#include <cstdint>
#include <string>
#include <vector>

#include "zarnel50_writer.h"

namespace bench {

// The sizes the benchmark measures, smallest first.
inline constexpr int32_t kSizes[] = {10000, 100000, 1000000};
inline constexpr int32_t kUsers = 50000;
// The stations of the million-record log; a larger log of N records works
// N / 5 stations too, the first 200,000 of them these.
inline constexpr int32_t kStationsOfLargest = 200000;
// The largest log that can be made: its 4,000,000 stations are about half
// of the call signs the generator makes, so drawing them stays quick.
inline constexpr int32_t kMaxRecords = 20000000;

// The files of one size under DIR/N/.
struct DatasetFiles {
  std::string dir;     // DIR/N
  std::string adif;    // DIR/N/log.adi
  std::string log;     // DIR/N/log.mst (+ log.ndx)
  std::string users;   // DIR/N/UserList.usr (+ UserList.udx)
  std::string sqlite;  // DIR/N/log.sqlite (made by the benchmark)
};
DatasetFiles FilesFor(const std::string& dir, int32_t records);

// The mix of the log.
enum class Mix {
  // A third of the users are among the largest log's stations; about 8 % of
  // the contacts are with users.
  kToday,
  // An active club member's log: 49,000 of the 50,000 users are among the
  // largest log's stations (in proportion in the smaller logs), and about
  // half of all contacts (47.5 %) are with users.
  kClub,
};
// "today" or "club"; false for anything else.
bool ParseMix(const std::string& text, Mix* mix);

// Writes DIR/N/log.adi, DIR/N/log.mst and DIR/N/UserList.usr for `records`
// contacts of the given mix.  Files are replaced.
zarnel50::Status WriteDataset(const std::string& dir, int32_t records, std::string* summary,
                              Mix mix = Mix::kToday);

// The call sign the benchmark asks the award for (the holder): a user.
inline constexpr char kHolderCall[] = "JA1ZZZ";

// The condition of the "band and mode" questions: the 7 MHz band in CW.
inline constexpr char kBenchFreq[] = "7";
inline constexpr char kBenchMode[] = "CW";

}  // namespace bench

#endif  // PEMRICK_BENCH_DATASET_H_
