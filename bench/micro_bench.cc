// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// pemrick_micro_bench - the cost of the single library operations the award
// count, the list scan and the grid call, and of the routines built on the
// award count (its table by band and mode, the users still missing), on the
// benchmark's data set (Google Benchmark).
//
//   PEMRICK_BENCH_DATA=DIR [PEMRICK_BENCH_RECORDS=N] pemrick_micro_bench
//
// DIR is the folder pemrick_bench_gen wrote; N one of its sizes (default
// 1000000).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/dataset.h"
#include "bench/sides.h"
#include "import/import_service.h"
#include "logaccess/qso_field_text.h"
#include "logaccess/zn_ops.h"
#include "query/conditions.h"
#include "query/questions.h"

namespace {

// The files of the data set PEMRICK_BENCH_DATA and PEMRICK_BENCH_RECORDS
// name.
bench::DatasetFiles DataFiles() {
  const char* dir = std::getenv("PEMRICK_BENCH_DATA");
  const char* n = std::getenv("PEMRICK_BENCH_RECORDS");
  return bench::FilesFor(dir ? dir : "build/bench-data", n ? std::atoi(n) : 1000000);
}

bench::OurSide* Files() {
  static bench::OurSide* side = [] {
    const bench::DatasetFiles files = DataFiles();
    auto* s = new bench::OurSide();
    std::string error;
    if (!s->Open(files.users, files.log, &error)) {
      std::fprintf(stderr, "pemrick_micro_bench: %s\n", error.c_str());
      std::exit(1);
    }
    return s;
  }();
  return side;
}

// The users' call keys (cut to 6) in user-list order, as the award asks.
const std::vector<std::string>& UserKeys() {
  static std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const bench::LoadedUser& u : Files()->Users()) k.push_back(u.call.substr(0, 6));
    return k;
  }();
  return keys;
}

// The call keys of the log's records in record order, as the list asks.
const std::vector<std::string>& RecordKeys() {
  static std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    LogBlock* log = Files()->log();
    for (int32_t n = 1; ZNW_read(log, n, ZN_READ_MODE) == 0; ++n) {
      k.push_back(std::string(log->ReadCall).substr(0, 6));
    }
    return k;
  }();
  return keys;
}

void BM_UserRead(benchmark::State& state) {
  UserListBlock* users = Files()->users();
  int32_t n = 0;
  for (auto _ : state) {
    n = n % users->UserCount + 1;
    benchmark::DoNotOptimize(Zn().User_Read(ZN_USER_READ_MODE, n, users));
  }
}
BENCHMARK(BM_UserRead);

void BM_IdxSearch(benchmark::State& state) {
  LogBlock* log = Files()->log();
  const auto& keys = UserKeys();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Zn().idx_search(&log->CallIndex, keys[i].c_str(), 6));
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_IdxSearch);

void BM_ZnwSeek(benchmark::State& state) {
  LogBlock* log = Files()->log();
  const auto& keys = UserKeys();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Zn().ZNW_seek(log, keys[i].c_str(), ZN_ORDER_CALL));
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_ZnwSeek);

void BM_UserSeek(benchmark::State& state) {
  UserListBlock* users = Files()->users();
  const auto& keys = RecordKeys();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Zn().User_Seek(users, keys[i].c_str()));
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_UserSeek);

void BM_ZnwRead(benchmark::State& state) {
  LogBlock* log = Files()->log();
  int32_t n = 0;
  for (auto _ : state) {
    n = n % log->RecordCount + 1;
    benchmark::DoNotOptimize(Zn().ZNW_read(log, n, ZN_READ_MODE));
  }
}
BENCHMARK(BM_ZnwRead);

void BM_ZnwReadv(benchmark::State& state) {
  LogBlock* log = Files()->log();
  QsoView view{};
  int32_t n = 0;
  for (auto _ : state) {
    n = n % log->RecordCount + 1;
    benchmark::DoNotOptimize(Zn().ZNW_readv(log, n, &view));
  }
}
BENCHMARK(BM_ZnwReadv);

void BM_QsoFieldText15(benchmark::State& state) {
  LogBlock* log = Files()->log();
  QsoView view{};
  Zn().ZNW_readv(log, 1, &view);
  for (auto _ : state) {
    for (int32_t f = 1; f <= 15; ++f) benchmark::DoNotOptimize(QsoFieldText(view, f));
  }
}
BENCHMARK(BM_QsoFieldText15);

void BM_FreqPCheck(benchmark::State& state) {
  const char* texts[] = {"7.025", "14.074000", "430.520", "1.910", "50.150000"};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Zn().FreqPCheck(texts[i]));
    if (++i == 5) i = 0;
  }
}
BENCHMARK(BM_FreqPCheck);

void BM_ContactPasses(benchmark::State& state) {
  Conditions c = DeriveConditions(bench::kBenchFreq, bench::kBenchMode);
  for (auto _ : state) benchmark::DoNotOptimize(ContactPasses(c, "7.025", "CW", 0));
}
BENCHMARK(BM_ContactPasses);

void BM_Award(benchmark::State& state) {
  bool contact = state.range(0) & 1, band_mode = state.range(0) & 2;
  for (auto _ : state) benchmark::DoNotOptimize(Files()->Award(contact, band_mode));
}
BENCHMARK(BM_Award)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same awards with a confirmation condition: range(1) is the set, 32
// LoTW, 112 any of card, LoTW and eQSL.
void BM_AwardConfirmed(benchmark::State& state) {
  bool contact = state.range(0) & 1, band_mode = state.range(0) & 2;
  uint16_t confirmations = static_cast<uint16_t>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Files()->Award(contact, band_mode, confirmations));
  }
}
BENCHMARK(BM_AwardConfirmed)
    ->ArgsProduct({{0, 1, 2, 3}, {bench::kBenchLotw, bench::kBenchAnyConfirmation}})
    ->Unit(benchmark::kMillisecond);

// An award asked once, as a process asks it: both files opened, the one
// question, both closed.  range(0) as for BM_Award, range(1) the
// confirmations (0: none).
void BM_AwardAskedOnce(benchmark::State& state) {
  bool contact = state.range(0) & 1, band_mode = state.range(0) & 2;
  uint16_t confirmations = static_cast<uint16_t>(state.range(1));
  const bench::DatasetFiles files = DataFiles();
  for (auto _ : state) {
    bench::OurSide side;
    std::string error;
    if (!side.Open(files.users, files.log, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(side.Award(contact, band_mode, confirmations));
  }
}
BENCHMARK(BM_AwardAskedOnce)
    ->ArgsProduct({{0, 3}, {0, bench::kBenchLotw}})
    ->Unit(benchmark::kMillisecond);

void BM_ListScan(benchmark::State& state) {
  std::vector<int32_t> table;
  for (auto _ : state) benchmark::DoNotOptimize(Files()->List(state.range(0) != 0, &table));
}
BENCHMARK(BM_ListScan)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The list's scan with LoTW, without and with the band and mode.
void BM_ListScanConfirmed(benchmark::State& state) {
  std::vector<int32_t> table;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Files()->List(state.range(0) != 0, &table, bench::kBenchLotw));
  }
}
BENCHMARK(BM_ListScanConfirmed)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Both award kinds on every band and in every mode (pemrick-cli summary).
void BM_AwardSummary(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(Files()->questions().SummarizeAwards(0, nullptr));
  }
}
BENCHMARK(BM_AwardSummary)->Unit(benchmark::kMillisecond);

// The same with the confirmed figures of LoTW beside (pemrick-cli summary
// --confirmed lotw).
void BM_AwardSummaryConfirmed(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(Files()->questions().SummarizeAwards(bench::kBenchLotw, nullptr));
  }
}
BENCHMARK(BM_AwardSummaryConfirmed)->Unit(benchmark::kMillisecond);

// The users the station award does not count (pemrick-cli missing), without
// a condition and on the benchmark's band and mode.
void BM_MissingUsers(benchmark::State& state) {
  Conditions c = state.range(0) ? DeriveConditions(bench::kBenchFreq, bench::kBenchMode)
                                : DeriveConditions("", "");
  for (auto _ : state) {
    benchmark::DoNotOptimize(Files()->questions().FindMissingUsers(c, nullptr));
  }
}
BENCHMARK(BM_MissingUsers)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The same with LoTW (pemrick-cli missing --confirmed lotw).
void BM_MissingUsersConfirmed(benchmark::State& state) {
  Conditions c = state.range(0)
                     ? DeriveConditions(bench::kBenchFreq, bench::kBenchMode, bench::kBenchLotw)
                     : DeriveConditions("", "", bench::kBenchLotw);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Files()->questions().FindMissingUsers(c, nullptr));
  }
}
BENCHMARK(BM_MissingUsersConfirmed)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The start-up's check of an unchanged export: the ADIF file of the data
// set, imported once before the timing, then found unchanged.
void BM_ImportServiceUnchanged(benchmark::State& state) {
  const bench::DatasetFiles files = DataFiles();
  importer::ImportRequest request;
  request.export_path = files.adif;
  request.data_folder = files.dir + "/import-service";
  importer::ImportOutcome first = importer::ImportExport(request);
  if (!first.ok()) {
    state.SkipWithError(first.error.c_str());
    return;
  }
  for (auto _ : state) {
    importer::ImportOutcome o = importer::ImportExport(request);
    if (o.state != importer::ImportState::kUnchanged) state.SkipWithError("imported again");
    benchmark::DoNotOptimize(o.library_path.data());
  }
}
BENCHMARK(BM_ImportServiceUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
