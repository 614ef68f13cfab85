// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// summary_window_bench - the summary window and the contact list's second
// view on the benchmark's data set, on Qt's offscreen platform: Alt+S's
// count, fit and first painting, the switch of the award, a cell's list and
// the M view.  Not a test; it prints medians of what it measured.  Each
// painting is a grab() of the whole grid, which paints every visible cell
// whether or not the offscreen window has been exposed yet.
//
//   summary_window_bench DIR [RECORDS] [RUNS]   (DIR as pemrick_bench_gen
//                                                wrote it; 1000000, 5)
#include <stdlib.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/dataset.h"
#include "platform/testing/scripted_seam.h"
#include "query/questions.h"
#include "windows/contact_list_window.h"
#include "windows/main_window.h"
#include "windows/summary_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The median of `runs` timings of `step`, each run after `before`.
double Median(int runs, const std::function<void()>& before, const std::function<void()>& step) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    before();
    auto t = Clock::now();
    step();
    times.push_back(Ms(t));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc < 2) {
    std::fprintf(stderr, "usage: summary_window_bench DIR [RECORDS] [RUNS]\n");
    return 2;
  }
  const int records = argc > 2 ? std::atoi(argv[2]) : 1000000;
  const int runs = argc > 3 ? std::max(std::atoi(argv[3]), 1) : 5;
  const bench::DatasetFiles files = bench::FilesFor(argv[1], records);
  QApplication qt(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  // The program's settings file beside a name of its own in the data's folder.
  const std::string exe = files.dir + "/summary-window-bench";
  std::ofstream(exe + ".ini") << "[Config]\nLogUser_U=" << files.users << "\nDataPath=" << files.log
                              << "\n";
  vcl::ScriptedSeam seam;
  vcl::ScopedSeam scoped(&seam);
  Program program(exe);
  program.Start();
  if (program.application().Terminated() || !seam.shown.empty()) {
    std::fprintf(stderr, "summary_window_bench: the program did not open %s\n", files.log.c_str());
    return 1;
  }
  MainWindow& main = *program.main_window();
  SummaryWindow& summary = *program.summary_window();
  ContactListWindow& list = *program.contact_list_window();
  main.show();
  std::printf("log of %d records, %d users; medians of %d runs\n",
              program.session().LogBlock.RecordCount, program.session().UserListBlock.UserCount,
              runs);

  Session& session = program.session();
  const double count = Median(
      runs, [] {}, [&] { session.Questions().SummarizeAwards(0, session.Progress); });
  const double bare = Median(
      runs, [] {}, [&] { session.Questions().SummarizeAwards(0, nullptr); });
  std::printf("SummarizeAwards alone: %.1f ms without progress, %.1f ms with the bar\n", bare,
              count);

  auto hide_summary = [&] { summary.hide(); };
  const double show = Median(runs, hide_summary, [&] {
    main.OnSummary();
    summary.controls().grid->grab();
  });
  std::printf("Alt+S (count both awards, fit the grid, show, paint): %.1f ms (%d x %d cells)\n",
              show, summary.controls().grid->ColCount() - 1,
              summary.controls().grid->RowCount() - 1);

  bool contact = false;
  const double kind = Median(
      runs, [] {},
      [&] {
        contact = !contact;
        summary.SetKind(contact ? AwardKind::kContact : AwardKind::kStation);
        summary.controls().grid->grab();
      });
  std::printf("award switch (paint): %.2f ms\n", kind);

  // 7 MHz CW, or the first cell when the log has no such row or column.
  int32_t col = 1, row = 1;
  for (size_t m = 0; m < summary.Table().Modes.size(); ++m) {
    if (summary.Table().Modes[m] == "CW") col = static_cast<int32_t>(m) + 1;
  }
  for (size_t b = 0; b < summary.Table().Bands.size(); ++b) {
    if (summary.Table().Bands[b].Name == "7 MHz") row = static_cast<int32_t>(b) + 1;
  }
  const int32_t cell = summary.Table().At(row - 1, col - 1).Contact;
  const double open = Median(
      runs, [&] { list.hide(); },
      [&] {
        summary.OpenCell(col, row);
        list.controls().grid->grab();
      });
  std::printf("a cell's list (%s %s, %d contacts: scan, show, paint): %.1f ms\n",
              summary.Table().Bands[row - 1].Name.c_str(), summary.Table().Modes[col - 1].c_str(),
              cell, open);
  if (list.Records().size() != static_cast<size_t>(cell)) {
    std::fprintf(stderr, "summary_window_bench: the list has %zu rows, the cell %d\n",
                 list.Records().size(), cell);
    return 1;
  }

  // The M view: the first switch after a build finds the users.
  const double missing = Median(
      runs, [&] { summary.OpenCell(col, row); },
      [&] {
        list.ToggleView();
        list.controls().missingGrid->grab();
      });
  std::printf("M after a build (find %zu users not worked, show, paint): %.1f ms\n",
              list.MissingUsers().size(), missing);
  return 0;
}
