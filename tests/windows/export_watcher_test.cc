// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The watcher on real files and the real import service: a change is
// imported once it has settled, not while the file is still being written;
// a file renamed over and one appended to in place are both seen, the
// latter by its added records alone, with the progress on the sink; an
// absent export is not imported until it is back; an outcome the window
// cannot take yet is offered again.
#include "windows/export_watcher.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

std::string Contacts(int from, int to) {
  std::string s;
  for (int i = from; i < to; ++i) {
    const std::string call = "JA1A" + std::string(1, static_cast<char>('A' + i % 26));
    s += "<call:5>" + call + " <qso_date:8>20240101 <band:3>20m <mode:3>FT8 <eor>\n";
  }
  return s;
}

// The sink's calls, as text.
class RecordingSink : public ProgressSink {
 public:
  void Show(int32_t minimum, int32_t maximum) override {
    calls.push_back("show " + std::to_string(minimum) + " " + std::to_string(maximum));
  }
  void SetPosition(int32_t position) override { positions.push_back(position); }
  void Hide() override { calls.push_back("hide"); }
  std::vector<std::string> calls;
  std::vector<int32_t> positions;
};

class ExportWatcherTest : public testing::Test {
 protected:
  ExportWatcherTest() {
    watcher.DataFolder = dir.File("data");
    watcher.OnImported = [this](const ExportWatcher::Imported& i) {
      if (refuse > 0) {
        --refuse;
        ++refused;
        return false;
      }
      imported.push_back(i);
      return true;
    };
  }
  static bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
    for (int i = 0; i < ms / 50 && !done(); ++i) QTest::qWait(50);
    return done();
  }
  void WriteExport(const std::string& text) const { TempDir::Write(path, text); }
  void AppendToExport(const std::string& text) const {
    FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }

  TempDir dir;
  const std::string path = dir.File("wsjtx_log.adi");
  RecordingSink sink;
  ExportWatcher watcher{&sink};
  std::vector<ExportWatcher::Imported> imported;
  int refuse = 0, refused = 0;
};

TEST_F(ExportWatcherTest, AChangeIsImportedOnceItHasSettled) {
  WriteExport("<eoh>\n" + Contacts(0, 10));
  watcher.Watch(importer::ExportKind::kLog, path);
  QTest::qWait(1500);
  EXPECT_TRUE(imported.empty());  // watched as it is: nothing to import
  // Written in pieces, each before the one before has settled.
  for (int piece = 0; piece < 4; ++piece) {
    AppendToExport(Contacts(10 + piece, 11 + piece));
    QTest::qWait(400);
    EXPECT_TRUE(imported.empty()) << piece;
  }
  QTest::qWait(300);  // 700 ms after the last piece: still settling
  EXPECT_TRUE(imported.empty());
  ASSERT_TRUE(WaitFor([&] { return !imported.empty(); }));
  QTest::qWait(1500);
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported[0].source, path);
  EXPECT_EQ(imported[0].outcome.state, importer::ImportState::kImported);
  EXPECT_FALSE(watcher.Busy());
}

TEST_F(ExportWatcherTest, RenamedOverAndAppendedInPlaceAreBothSeen) {
  WriteExport("<eoh>\n" + Contacts(0, 20000));
  watcher.Watch(importer::ExportKind::kLog, path);
  // Written afresh beside it and renamed over it.
  TempDir::Write(dir.File(".new"), "<eoh>\n" + Contacts(0, 30000));
  ASSERT_EQ(std::rename(dir.File(".new").c_str(), path.c_str()), 0);
  ASSERT_TRUE(WaitFor([&] { return imported.size() == 1; }));
  EXPECT_EQ(imported[0].outcome.state, importer::ImportState::kImported);
  EXPECT_FALSE(imported[0].outcome.appended);  // the first import of it
  EXPECT_EQ(imported[0].outcome.counts.imported, 30000);
  // The progress went to the sink, in thousandths, and the bar went away.
  ASSERT_FALSE(sink.calls.empty());
  EXPECT_EQ(sink.calls.front(), "show 0 1000");
  EXPECT_EQ(sink.calls.back(), "hide");
  EXPECT_GT(sink.positions.size(), 1u);
  EXPECT_TRUE(std::is_sorted(sink.positions.begin(), sink.positions.end()));
  // Appended to in place: its added records alone.
  AppendToExport(Contacts(30000, 30002));
  ASSERT_TRUE(WaitFor([&] { return imported.size() == 2; }));
  EXPECT_TRUE(imported[1].outcome.appended);
  EXPECT_EQ(imported[1].outcome.counts.imported, 2);
}

TEST_F(ExportWatcherTest, AnAbsentExportWaitsUntilItIsBack) {
  WriteExport("<eoh>\n" + Contacts(0, 10));
  watcher.Watch(importer::ExportKind::kLog, path);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  QTest::qWait(2000);
  EXPECT_TRUE(imported.empty());
  WriteExport("<eoh>\n" + Contacts(0, 12));
  ASSERT_TRUE(WaitFor([&] { return imported.size() == 1; }));
  EXPECT_EQ(imported[0].outcome.counts.imported, 12);
}

TEST_F(ExportWatcherTest, AnOutcomeRefusedIsOfferedAgain) {
  WriteExport("<eoh>\n" + Contacts(0, 10));
  watcher.Watch(importer::ExportKind::kLog, path);
  refuse = 2;  // a dialog open for a while
  AppendToExport(Contacts(10, 11));
  ASSERT_TRUE(WaitFor([&] { return refused == 2; }));
  EXPECT_TRUE(watcher.Busy());
  ASSERT_TRUE(WaitFor([&] { return imported.size() == 1; }));
  EXPECT_FALSE(watcher.Busy());
  // Another export watched: the first is no longer looked at.
  const std::string other = dir.File("other.adi");
  TempDir::Write(other, "<eoh>\n" + Contacts(0, 5));
  watcher.Watch(importer::ExportKind::kLog, other);
  AppendToExport(Contacts(11, 12));
  QTest::qWait(2000);
  EXPECT_EQ(imported.size(), 1u);
}

}  // namespace
