// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// refresh_bench.cc - a running log's export taken again while the program
// runs, on the data set's ADIF export: one contact appended to it, imported
// by the import service (the added record alone, import/append_import.h)
// and the copy opened anew in the block, as the main window does once the
// export has settled; then the same with the appended record changed in
// place, which the service imports whole.  Prints each run's time from the
// start of the import to the block open with the new count.
//   refresh_bench DIR [RECORDS] [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/dataset.h"
#include "import/import_service.h"
#include "zarnel50.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

bool AppendTo(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "ab");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// The import and the open again; the seconds they took, or -1.
double Refresh(const importer::ImportRequest& request, LogBlock* log, int32_t expected,
               bool expect_append) {
  const auto start = std::chrono::steady_clock::now();
  importer::ImportOutcome o = importer::ImportExport(request);
  if (o.state != importer::ImportState::kImported || o.appended != expect_append) {
    std::fprintf(stderr, "refresh_bench: %s (appended %d)\n", o.error.c_str(), o.appended);
    return -1;
  }
  ZarnelClose(log, 0);
  if (ZarnelOpen(0, log, o.library_path.c_str(), 0) != 0 || log->RecordCount != expected) {
    std::fprintf(stderr, "refresh_bench: the copy has %d records, not %d\n", log->RecordCount,
                 expected);
    return -1;
  }
  return Seconds(start);
}

void Print(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%s: median %.3f s, %.3f to %.3f s (%zu runs)\n", what, times[times.size() / 2],
              times.front(), times.back(), times.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: refresh_bench DIR [RECORDS] [RUNS]\n");
    return 2;
  }
  const int32_t records = argc > 2 ? std::atoi(argv[2]) : 1000000;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  const bench::DatasetFiles files = bench::FilesFor(argv[1], records);
  const std::string work = files.dir + "/refresh";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  importer::ImportRequest request;
  request.export_path = work + "/export.adi";
  request.data_folder = work + "/data";
  std::filesystem::copy_file(files.adif, request.export_path);

  auto start = std::chrono::steady_clock::now();
  importer::ImportOutcome first = importer::ImportExport(request);
  if (!first.ok()) {
    std::fprintf(stderr, "refresh_bench: %s\n", first.error.c_str());
    return 1;
  }
  std::printf("the export imported whole: %.3f s\n", Seconds(start));
  LogBlock log{};
  if (ZarnelOpen(0, &log, first.library_path.c_str(), 0) != 0) return 1;
  int32_t count = log.RecordCount;

  const std::string contact =
      "<CALL:6>JA1ZZZ <QSO_DATE:8>20270102 <TIME_ON:4>1200 <BAND:3>20m <MODE:3>FT8 <EOR>\n";
  std::vector<double> appended, whole;
  for (int run = 0; run < runs; ++run) {
    if (!AppendTo(request.export_path, contact)) return 1;
    const double t = Refresh(request, &log, ++count, true);
    if (t < 0) return 1;
    appended.push_back(t);
  }
  Print("one contact appended, taken again", appended);
  for (int run = 0; run < std::min(runs, 3); ++run) {
    // The last contact's date changed in place: imported whole.
    FILE* f = std::fopen(request.export_path.c_str(), "r+b");
    if (f == nullptr) return 1;
    std::fseek(f, -static_cast<long>(contact.size()) + 34, SEEK_END);  // the day's last digit
    std::fputc('3' + run % 6, f);
    std::fclose(f);
    const double t = Refresh(request, &log, count, false);
    if (t < 0) return 1;
    whole.push_back(t);
  }
  Print("a contact changed, taken again whole", whole);
  ZarnelClose(&log, 0);
  std::filesystem::remove_all(work);
  return 0;
}
