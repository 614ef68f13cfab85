// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// list_bench - the contact list on a large log: the build, and scrolling a
// list of a million rows (paint time and record reads per step) on Qt's
// offscreen platform.  Not a test; it prints what it measured.
//
//   list_bench [RECORDS]     (default 1000000, every record listed)
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "logaccess/zn_ops.h"
#include "platform/testing/scripted_seam.h"
#include "query/conditions.h"
#include "windows/contact_list_window.h"
#include "zarnel50_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Counted by the ZNW_readv hook in main and set back to zero by its paint lambda. It lives at
// namespace scope because the hook captures nothing.
int reads = 0;

// The memory of the process's own (not the mapped log's pages).
long AnonKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // The label is 8 characters long, so + 8 starts atol at the padding before the number. It
    // skips the blanks and stops at the unit, so "RssAnon:    5120 kB" gives 5120.
    if (line.rfind("RssAnon:", 0) == 0) return std::atol(line.c_str() + 8);
  }
  // A status file without that line gives 0 on every call, and the growth printed later is then 0
  // too.
  return 0;
}

// Every contact is with one of the 2000 calls put in the user list, so no record drops out for
// want of a user. The first failing call ends the work with false.
bool WriteFiles(const std::string& folder, int records) {
  zarnel50::WriteOptions options;
  options.replace_existing = true;
  std::unique_ptr<zarnel50::UserListWriter> users;
  if (!zarnel50::UserListWriter::Create(folder + "/UserList.usr", options, &users).ok()) {
    return false;
  }
  std::vector<std::string> calls;
  for (int i = 0; i < 2000; ++i) {
    // The letters are i written in base 26, so the calls stay distinct: 0 gives JA1AAA, 27 gives
    // JA1ABB and 1999 gives JA2CYX.
    char call[16];
    snprintf(call, sizeof call, "JA%d%c%c%c", 1 + i % 9, 'A' + i / 676 % 26, 'A' + i / 26 % 26,
             'A' + i % 26);
    calls.push_back(call);
    if (!users->Add({calls.back(), "Name"}).ok()) return false;
  }
  if (!users->Commit().ok()) return false;
  std::unique_ptr<zarnel50::LogWriter> log;
  if (!zarnel50::LogWriter::Create(folder + "/big.mst", options, &log).ok()) return false;
  for (int n = 0; n < records; ++n) {
    zarnel50::LogRecord r;
    // The calls go round in turn: record index 2000 gets the first one again, and a million
    // records give each call 500 contacts.
    r.call = calls[static_cast<size_t>(n) % calls.size()];
    r.date = "24/05/01", r.time = "12:34", r.code = "100110", r.grid_loc = "PM95", r.qsl = "J";
    r.his = "599", r.my = "599", r.freq = "7.025", r.mode = "CW", r.name = "Taro";
    r.qth = "Tokyo", r.remarks1 = "thanks for the contact";
    if (!log->Add(r).ok()) return false;
  }
  return log->Commit().ok();
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the QApplication, which picks its platform when constructed. The 0 keeps a
  // value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int records = argc > 1 ? std::atoi(argv[1]) : 1000000;
  QApplication qt(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  // A writable array, since mkdtemp puts the real name over the X's.
  char templ[] = "/tmp/list-bench-XXXXXX";
  if (mkdtemp(templ) == nullptr) return 1;
  const std::string folder = templ;
  auto t = Clock::now();
  if (!WriteFiles(folder, records)) {
    std::fprintf(stderr, "list_bench: cannot write the files\n");
    return 1;
  }
  std::printf("files of %d records written: %.0f ms\n", records, Ms(t));
  // The stream is a temporary, so the ini is flushed and closed at the end of this statement,
  // before Program is constructed.
  std::ofstream(folder + "/pemrick.ini")
      << "[Config]\nLogUser_U=" << folder << "/UserList.usr\nDataPath=" << folder << "/big.mst\n";

  vcl::ScriptedSeam seam;
  vcl::ScopedSeam scoped(&seam);
  // Counts and then forwards to the real operation, so the timings still include the actual record
  // reads.
  Zn().ZNW_readv = [](LogBlock* block, int32_t record, QsoView* view) {
    ++reads;
    return RealZnOps().ZNW_readv(block, record, view);
  };
  {
    // The inner block destroys the program before the folder with its files is removed.
    Program program(folder + "/pemrick");
    program.Start();
    if (program.application().Terminated() || !seam.shown.empty()) {
      std::fprintf(stderr, "list_bench: the program did not start\n");
      return 1;
    }
    ContactListWindow& list = *program.contact_list_window();
    const long anon_before = AnonKb();
    t = Clock::now();
    list.BuildList(DeriveConditions("", ""));
    // Taken before the wait for exposure, so the time spent waiting for the window isn't counted
    // as build time.
    const double build_ms = Ms(t);
    if (!QTest::qWaitForWindowExposed(&list)) return 1;
    std::printf("BuildList (scan, %d rows, show): %.0f ms, own memory +%ld kB\n",
                list.controls().grid->RowCount() - 1, build_ms, AnonKb() - anon_before);

    vcl::DrawGrid& grid = *list.controls().grid;
    QWidget* cells = grid.viewport();
    QScrollBar* bar = grid.verticalScrollBar();
    // repaint() paints before it returns, where update() would only queue it, so the count is
    // complete here and covers one painting. Reads made while the scroll bar moves are not in it,
    // though their time is in the step.
    auto paint = [&] {
      reads = 0;
      cells->repaint();
      return reads;
    };

    // The thumb dragged from the top to the end in 200 steps.
    std::vector<double> steps;
    int most_reads = 0;
    for (int i = 0; i <= 200; ++i) {
      auto s = Clock::now();
      // Widened because maximum * 200 overflows a 32-bit int once the maximum passes 10,737,418.
      // Step 0 is the top and step 200 exactly the maximum, hence 201 steps.
      bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * i / 200));
      most_reads = std::max(most_reads, paint());
      steps.push_back(Ms(s));
    }
    std::sort(steps.begin(), steps.end());
    std::printf(
        "thumb drag, 201 steps: median %.2f ms, max %.2f ms per step; at most %d reads "
        "per painting (%d rows in view)\n",
        steps[steps.size() / 2], steps.back(), most_reads,
        grid.rowAt(cells->height() - 1) - grid.rowAt(0) + 1);

    // The wheel over the grid, 500 turns backwards from the last row.
    steps.clear();
    for (int i = 0; i < 500; ++i) {
      auto s = Clock::now();
      // The wheel delta sits in the high word, as Windows packs it: 120 is one notch, and positive
      // turns towards the top. The drag has left the bar at its end, so there are rows to go back
      // over.
      WheelScroll(&grid, static_cast<uint32_t>(120) << 16);
      paint();
      steps.push_back(Ms(s));
    }
    // With 500 samples, index 250 is the upper of the two middle values.
    std::sort(steps.begin(), steps.end());
    std::printf("wheel, 500 rows: median %.2f ms, max %.2f ms per row\n", steps[steps.size() / 2],
                steps.back());

    // A build while showing (the list replaced in place).
    t = Clock::now();
    list.BuildList(DeriveConditions("", ""));
    std::printf("second BuildList while showing: %.0f ms\n", Ms(t));
  }
  std::filesystem::remove_all(folder);
  return 0;
}
