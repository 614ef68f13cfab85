// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The import service on real exports in a fresh data folder: fresh and
// changed exports, cancel and failure leaving the copy from before, one
// import at a time among programs, two exports never sharing a copy, the
// library's own files passed through.
#include "import/import_service.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "import/import_report.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "zarnel50.h"

namespace importer {
namespace {

using testsupport::TempDir;
using namespace std::literals;

std::string Adif(int records, const char* prefix = "JA1A") {
  std::string s = "<ADIF_VER:5>3.1.4<EOH>\n";
  for (int i = 0; i < records; ++i) {
    std::string call = prefix + std::to_string(i % 10) + std::string(1, 'A' + i % 26);
    s += "<CALL:" + std::to_string(call.size()) + ">" + call + "<FREQ:1>7<MODE:2>CW<EOR>\n";
  }
  return s;
}

int32_t RecordsIn(const std::string& mst) {
  LogBlock log{};
  if (ZarnelOpen(0, &log, mst.c_str(), 0) != 0) return -1;
  int32_t n = log.RecordCount;
  ZarnelClose(&log, 0);
  return n;
}

class ImportServiceTest : public testing::Test {
 protected:
  ImportOutcome Run(const std::string& name, ExportKind kind = ExportKind::kLog,
                    const std::atomic<bool>* cancel = nullptr) {
    ImportRequest r;
    r.export_path = dir_.File(name);
    r.kind = kind;
    r.data_folder = dir_.File("data");
    r.cancel = cancel;
    return ImportExport(r);
  }
  // Every file under the data folder, as "sub/folder/name".
  std::set<std::string> DataFiles() const {
    std::set<std::string> all;
    for (const char* sub : {"logs", "users"}) {
      std::string d = dir_.File(std::string("data/") + sub);
      for (const std::string& f : testsupport::FolderNames(d)) {
        for (const std::string& g : testsupport::FolderNames(d + "/" + f)) {
          all.insert(std::string(sub) + "/" + f + "/" + g);
        }
        if (testsupport::FolderNames(d + "/" + f).empty()) all.insert(std::string(sub) + "/" + f);
      }
    }
    return all;
  }

  TempDir dir_;
};

TEST_F(ImportServiceTest, ImportsOnceAndAgainOnlyWhenTheExportChanges) {
  TempDir::Write(dir_.File("log.adi"), Adif(3));
  ImportOutcome a = Run("log.adi");
  ASSERT_EQ(a.state, ImportState::kImported) << a.error;
  EXPECT_EQ(a.format, ExportFormat::kAdif);
  EXPECT_EQ(a.library_path, CopyPathOf(dir_.File("log.adi"), ExportKind::kLog, dir_.File("data")));
  EXPECT_EQ(a.library_path.substr(a.library_path.size() - 8), "/log.mst");
  EXPECT_EQ(RecordsIn(a.library_path), 3);
  EXPECT_TRUE(a.counts.Clean());
  EXPECT_TRUE(a.message.empty());
  EXPECT_EQ(a.summary, dir_.File("log.adi") + " (UTF-8): 3 records read, 3 imported, 0 skipped");

  ImportOutcome b = Run("log.adi");
  EXPECT_EQ(b.state, ImportState::kUnchanged);
  EXPECT_EQ(b.library_path, a.library_path);

  // The logger wrote one more contact: imported again.
  TempDir::Write(dir_.File("log.adi"), Adif(4));
  ImportOutcome c = Run("log.adi");
  ASSERT_EQ(c.state, ImportState::kImported) << c.error;
  EXPECT_EQ(RecordsIn(c.library_path), 4);

  // The same size and time, another content at one end: imported again.
  std::string text = Adif(4);
  text[text.size() - 8] = 'X';  // "CW" -> "CX" in the last record
  struct stat st;
  ASSERT_EQ(stat(dir_.File("log.adi").c_str(), &st), 0);
  TempDir::Write(dir_.File("log.adi"), text);
  timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, dir_.File("log.adi").c_str(), times, 0), 0);
  EXPECT_EQ(Run("log.adi").state, ImportState::kImported);
  EXPECT_EQ(Run("log.adi").state, ImportState::kUnchanged);

  // A copy whose index went missing is not used as it is.
  ASSERT_EQ(std::remove(zarnel50::LogIndexPath(c.library_path).c_str()), 0);
  EXPECT_EQ(Run("log.adi").state, ImportState::kImported);
}

// The stamp is removed before the copy is replaced and written after it,
// and names the copy it was written for: a stamp left beside another copy
// (what a kill between the copy's rename and the stamp's write once left)
// never makes that copy pass for the export.
TEST_F(ImportServiceTest, TheStampVouchesOnlyForTheCopyItWasWrittenFor) {
  const std::string adif = dir_.File("log.adi");
  TempDir::Write(adif, Adif(3));
  struct stat first;
  ASSERT_EQ(stat(adif.c_str(), &first), 0);
  ImportOutcome a = Run("log.adi");
  ASSERT_EQ(a.state, ImportState::kImported) << a.error;
  const std::string stamp = a.library_path.substr(0, a.library_path.rfind('/')) + "/source.stamp";
  const std::string stamp_of_a = TempDir::Read(stamp);

  // The export changes: while its import writes, no stamp is there.
  TempDir::Write(adif, Adif(5));
  ImportRequest r;
  r.export_path = adif;
  r.data_folder = dir_.File("data");
  bool stamp_seen = false, asked = false;
  r.progress = [&](const ImportProgress&) {
    asked = true;
    struct stat st;
    stamp_seen = stamp_seen || stat(stamp.c_str(), &st) == 0;
  };
  ASSERT_EQ(ImportExport(r).state, ImportState::kImported);
  ASSERT_TRUE(asked);
  EXPECT_FALSE(stamp_seen);
  EXPECT_EQ(RecordsIn(a.library_path), 5);

  // The stamp of the first copy beside the second, and the export back to
  // exactly what it was (content, size, time): imported again, not taken
  // as the second copy.
  TempDir::Write(stamp, stamp_of_a);
  TempDir::Write(adif, Adif(3));
  timespec times[2] = {first.st_atim, first.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, adif.c_str(), times, 0), 0);
  ImportOutcome back = Run("log.adi");
  EXPECT_EQ(back.state, ImportState::kImported);
  EXPECT_EQ(RecordsIn(back.library_path), 3);
  EXPECT_EQ(Run("log.adi").state, ImportState::kUnchanged);
}

// A changed export whose copy cannot be written (here: a file size limit,
// which binds root too, as a full disk or a folder that cannot be written
// would): the copy from before is used, and the outcome says the export
// could not be imported.
TEST_F(ImportServiceTest, AChangedExportThatCannotBeWrittenKeepsTheCopyFromBefore) {
  TempDir::Write(dir_.File("log.adi"), Adif(3));
  ImportOutcome a = Run("log.adi");
  ASSERT_EQ(a.state, ImportState::kImported) << a.error;
  TempDir::Write(dir_.File("log.adi"), Adif(400));
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(out[0]);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    ImportOutcome o = Run("log.adi");
    std::string report =
        std::to_string(static_cast<int>(o.state)) + "\n" + o.library_path + "\n" + o.message;
    if (write(out[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(out[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) report.append(buf, n);
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(report.substr(0, report.find('\n')),
            std::to_string(static_cast<int>(ImportState::kStale)))
      << report;
  EXPECT_NE(report.find("\n" + a.library_path + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("「log.adi」を取り込めませんでした。"), std::string::npos) << report;
  EXPECT_NE(report.find("前に取り込んだ QSO データを使います。"), std::string::npos) << report;
  EXPECT_EQ(RecordsIn(a.library_path), 3);
  // With room again, the export is imported.
  EXPECT_EQ(Run("log.adi").state, ImportState::kImported);
  EXPECT_EQ(RecordsIn(a.library_path), 400);
}

TEST_F(ImportServiceTest, CancelAndFailureKeepTheCopyFromBefore) {
  // Cancelled before anything existed: nothing is left, not even a folder.
  TempDir::Write(dir_.File("big.adi"), Adif(20000));
  std::atomic<bool> cancel{true};
  EXPECT_EQ(Run("big.adi", ExportKind::kLog, &cancel).state, ImportState::kCancelled);
  EXPECT_EQ(DataFiles(), std::set<std::string>());

  cancel = false;
  ImportOutcome a = Run("big.adi", ExportKind::kLog, &cancel);
  ASSERT_EQ(a.state, ImportState::kImported) << a.error;
  std::set<std::string> files = DataFiles();
  std::string before = TempDir::Read(a.library_path);

  // The export changed; the import is cancelled, then fails: the copy from
  // before stays, as it was, with nothing beside it.
  TempDir::Write(dir_.File("big.adi"), Adif(30000));
  cancel = true;
  EXPECT_EQ(Run("big.adi", ExportKind::kLog, &cancel).state, ImportState::kCancelled);
  EXPECT_EQ(DataFiles(), files);
  EXPECT_EQ(TempDir::Read(a.library_path), before);

  TempDir::Write(dir_.File("big.adi"), "<NAME:3>Ken<EOR>");
  ImportOutcome f = Run("big.adi");
  EXPECT_EQ(f.state, ImportState::kFailed);
  EXPECT_NE(f.error.find("no record to import"), std::string::npos) << f.error;
  EXPECT_NE(f.message.find("「big.adi」を取り込めませんでした。"), std::string::npos) << f.message;
  EXPECT_EQ(DataFiles(), files);
  EXPECT_EQ(TempDir::Read(a.library_path), before);

  EXPECT_EQ(Run("missing.adi").state, ImportState::kFailed);
}

// Another program importing (pemrick-cli beside the window, say) holds
// the data folder's lock: an import waits for it, and can be cancelled
// while it waits, with nothing written.
TEST_F(ImportServiceTest, WaitsForAnotherProgramsImport) {
  TempDir::Write(dir_.File("log.adi"), Adif(3));
  ASSERT_EQ(mkdir(dir_.File("data").c_str(), 0777), 0);
  for (bool cancel_it : {true, false}) {
    SCOPED_TRACE(cancel_it ? "cancelled while it waits" : "waits, then imports");
    // The other program's lock: an open file of its own.
    const int other = open(dir_.File("data/import.lock").c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    std::atomic<bool> cancel{false}, done{false};
    ImportOutcome outcome;
    std::thread import([&] {
      outcome = Run("log.adi", ExportKind::kLog, &cancel);
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done);
    EXPECT_EQ(DataFiles(), std::set<std::string>());
    if (cancel_it) {
      cancel = true;
      import.join();
      EXPECT_EQ(outcome.state, ImportState::kCancelled);
      EXPECT_EQ(DataFiles(), std::set<std::string>());
      close(other);
    } else {
      close(other);
      import.join();
      ASSERT_EQ(outcome.state, ImportState::kImported) << outcome.error;
      EXPECT_EQ(RecordsIn(outcome.library_path), 3);
    }
  }
}

// What a killed import left in the copy's folder (the writer's temporary
// files) goes at the next import; nothing else there does.
TEST_F(ImportServiceTest, TheNextImportRemovesWhatAKilledOneLeft) {
  TempDir::Write(dir_.File("log.adi"), Adif(3));
  ImportOutcome a = Run("log.adi");
  ASSERT_EQ(a.state, ImportState::kImported) << a.error;
  const std::string folder = a.library_path.substr(0, a.library_path.rfind('/'));
  const std::set<std::string> files = DataFiles();
  const char* const left[] = {"/.log.mst.tmp0123456789abcdef", "/.log.ndx.tmpfedcba9876543210"};
  const char* const kept[] = {"/notes.tmp", "/.log.mst.tmp-mine"};
  for (const char* f : left) TempDir::Write(folder + f, "half a file");
  for (const char* f : kept) TempDir::Write(folder + f, "the operator's");
  TempDir::Write(dir_.File("log.adi"), Adif(4));
  ASSERT_EQ(Run("log.adi").state, ImportState::kImported);
  for (const char* f : left) EXPECT_FALSE(testsupport::Exists(folder + f)) << f;
  for (const char* f : kept) EXPECT_TRUE(testsupport::Exists(folder + f)) << f;
}

TEST_F(ImportServiceTest, TwoExportsNeverShareACopy) {
  // The same name in two folders, and two names in one folder.
  ASSERT_EQ(mkdir(dir_.File("a").c_str(), 0777), 0);
  ASSERT_EQ(mkdir(dir_.File("b").c_str(), 0777), 0);
  TempDir::Write(dir_.File("a/log.adi"), Adif(1));
  TempDir::Write(dir_.File("b/log.adi"), Adif(2));
  TempDir::Write(dir_.File("a/log.csv"), "JA1ABC\t24/03/15\nJA1ABD\nJA1ABE\n");
  ImportOutcome a = Run("a/log.adi"), b = Run("b/log.adi"), c = Run("a/log.csv");
  ASSERT_TRUE(a.ok() && b.ok() && c.ok()) << a.error << b.error << c.error;
  EXPECT_EQ(c.format, ExportFormat::kLogCsv);
  EXPECT_NE(a.library_path, b.library_path);
  EXPECT_NE(a.library_path, c.library_path);
  EXPECT_EQ(RecordsIn(a.library_path), 1);
  EXPECT_EQ(RecordsIn(b.library_path), 2);
  EXPECT_EQ(RecordsIn(c.library_path), 3);
  // A path written another way is the same export.
  EXPECT_EQ(Run("a/../a/./log.adi").state, ImportState::kUnchanged);

  // Rosters: each in a folder of its own, as "UserList.usr".
  TempDir::Write(dir_.File("a/club.csv"), "Call,Name\nJA1ABC,Taro\n");
  TempDir::Write(dir_.File("b/club.csv"), "Call,Name\nJA1ABC,Taro\nJH2XYZ,Hanako\n");
  ImportOutcome u = Run("a/club.csv", ExportKind::kUserList);
  ImportOutcome v = Run("b/club.csv", ExportKind::kUserList);
  ASSERT_TRUE(u.ok() && v.ok()) << u.error << v.error;
  EXPECT_EQ(u.format, ExportFormat::kRoster);
  EXPECT_NE(u.library_path, v.library_path);
  for (const std::string& p : {u.library_path, v.library_path}) {
    EXPECT_EQ(p.substr(p.size() - 13), "/UserList.usr");
    EXPECT_TRUE(testsupport::Exists(p.substr(0, p.size() - 4) + ".udx"));
  }
  // The same file chosen as a log is another copy.
  EXPECT_NE(Run("a/club.csv").library_path, u.library_path);
}

TEST_F(ImportServiceTest, LibraryFilesPassThroughAndSummariesSpeakJapanese) {
  TempDir::Write(dir_.File("log.adi"), Adif(2));
  ImportOutcome a = Run("log.adi");
  ASSERT_TRUE(a.ok());
  // The copy itself, and under another name, is opened as it is.
  ASSERT_EQ(std::rename(a.library_path.c_str(), dir_.File("renamed.dat").c_str()), 0);
  ImportOutcome lib = Run("renamed.dat");
  EXPECT_EQ(lib.state, ImportState::kLibraryFile);
  EXPECT_EQ(lib.library_path, dir_.File("renamed.dat"));
  TempDir::Write(dir_.File("nothing.mst"), "");
  EXPECT_EQ(Run("nothing.mst").state, ImportState::kLibraryFile);

  TempDir::Write(dir_.File("mixed.adi"),
                 "<CALL:6>JA1ABC<NAME:4>\xF0\x9F\x98\x80<EOR><NAME:3>Ken<EOR>"
                 "<CALL:6>JH2XYZ<NAME:x>Ta<EOR><CALL:6>JR3AAA<NAME:10>T");
  ImportOutcome m = Run("mixed.adi");
  ASSERT_EQ(m.state, ImportState::kImported) << m.error;
  EXPECT_EQ(m.counts.read, 4);
  EXPECT_EQ(m.counts.imported, 1);
  EXPECT_EQ(m.counts.without_call, 1);
  EXPECT_EQ(m.counts.damaged, 2);
  EXPECT_EQ(m.counts.unmappable, 1);
  for (const char* want : {"「mixed.adi」を取り込みました。4 件を読み、1 件を取り込みました。",
                           "・コールサインのない交信記録（取り込んでいません）: 1 件",
                           "・壊れた交信記録（取り込んでいません。場所は下に）: 2 件",
                           "・CP932 にない文字を「?」にした交信記録: 1 件",
                           "\n\n壊れた交信記録の場所:\n・1 行目（次の記録まで読み飛ばしました）\n"
                           "・1 行目（ファイルの終わりで切れています。取り込んでいません）"}) {
    EXPECT_NE(m.message.find(want), std::string::npos) << want << "\n" << m.message;
  }
  // Japanese throughout: znlog's English summary is for the command line.
  EXPECT_EQ(m.message.find("records"), std::string::npos) << m.message;
  EXPECT_EQ(m.message.find("offset"), std::string::npos) << m.message;
}

// Exports as LoTW and QRZ write them import without a message: every field
// goes where the record can hold it.  What is cut all the same is named by
// its column title in the contact list, with an example.
TEST_F(ImportServiceTest, RealExportsFitAndWhatIsCutIsNamed) {
  TempDir::Write(dir_.File("lotwreport.adi"),
                 "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<eoh>\n"
                 "<APP_LoTW_OWNCALL:6>JA1ABC\n<CALL:5>W0XYZ\n<BAND:3>20M\n<FREQ:8>14.07400\n"
                 "<MODE:3>FT8\n<QSO_DATE:8>20240315\n<TIME_ON:6>093015\n<QSL_RCVD:1>Y\n"
                 "<DXCC:3>291\n<STATE:2>MO\n<CNTY:8>MO,MACON\n<GRIDSQUARE:8>EM39wr12\n<eor>\n"
                 "<CALL:6>JA1XYZ\n<BAND:3>40M\n<MODE:3>USB\n<QSO_DATE:8>20240316\n"
                 "<TIME_ON:4>1200\n<CNTY:6>100105\n<QTH:5>Tokyo\n<eor>\n");
  ImportOutcome lotw = Run("lotwreport.adi");
  ASSERT_EQ(lotw.state, ImportState::kImported) << lotw.error;
  EXPECT_TRUE(lotw.counts.Clean());
  EXPECT_EQ(lotw.message, "");

  TempDir::Write(dir_.File("long.adi"),
                 "<CALL:26>JA1ABCDEFGHIJKLMNOPQRSTUVW<QSO_DATE:8>20240315<EOR>"
                 "<CALL:25>JA1ABCDEFGHIJKLMNOPQRSTUV<EOR>"
                 "<CALL:6>JA1ABC<QSL_SENT:1>Y<QSL_RCVD:1>Y<COMMENT:800>" +
                     std::string(800, 'c') + "<EOR>");
  ImportOutcome cut = Run("long.adi");
  ASSERT_EQ(cut.state, ImportState::kImported) << cut.error;
  EXPECT_EQ(cut.counts.cut_to_fit, 3);
  for (const char* want :
       {"・長すぎて切り詰めた交信記録: 3 件\n",
        "　　Call: 2 件（例:「JA1ABCDEFGHIJKLMNOPQRSTUVW」）\n",
        "　　Remarks１: 1 件（例:「cccccccccccccccccccccccccccccccccccccccc…」）"}) {
    EXPECT_NE(cut.message.find(want), std::string::npos) << want << "\n" << cut.message;
  }
  EXPECT_EQ(cut.message.find("warnings"), std::string::npos) << cut.message;
}

// A failed import says in Japanese why, and what the operator can do; the
// status as znlog words it is the outcome's error.
TEST_F(ImportServiceTest, AFailureSaysWhyInJapanese) {
  struct Case {
    const char* name;
    ExportKind kind;
    std::string_view text;  // null: no such file
    const char* why;
    const char* detail;
  };
  const Case cases[] = {
      {"missing.adi", ExportKind::kLog, {}, "ファイルが見つかりません。", "No such file"},
      {"nocall.adi", ExportKind::kLog, "<NAME:3>Ken<EOR><CALL:0><EOR>",
       "コールサインのある交信記録が一つもありません。", "no record to import"},
      {"club.csv", ExportKind::kUserList, ",Taro\n ,Jiro\n",
       "コールサインのある行が一つもありません。", "no user to import"},
      {"log.csv", ExportKind::kLog, "JA1ABC,24/01/01\nJH2XYZ,\"24/01/02\n",
       "2 行目から先を読み取れません。ファイルが壊れているか、形式が違います。",
       "log.csv:2: byte offset 23: a quoted field is not closed"},
      {"utf16.csv", ExportKind::kUserList, "\xFF\xFEJ\0A\0\x00\xD8"sv,
       "ファイルを読み取れません。ファイルが壊れているか、形式が違います。",
       "not well-formed UTF-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text.data() != nullptr) TempDir::Write(dir_.File(c.name), std::string(c.text));
    ImportOutcome f = Run(c.name, c.kind);
    ASSERT_EQ(f.state, ImportState::kFailed);
    EXPECT_EQ(f.message.rfind("「" + std::string(c.name) + "」を取り込めませんでした。" + c.why, 0),
              0u)
        << f.message;
    EXPECT_EQ(f.message.find(f.error), std::string::npos) << f.message;  // znlog's English
    EXPECT_NE(f.error.find(c.detail), std::string::npos) << f.error;
  }

  // Cut short beneath the reading, as a logger saving its export may do.
  TempDir::Write(dir_.File("big.adi"), Adif(10000));
  ImportRequest r;
  r.export_path = dir_.File("big.adi");
  r.data_folder = dir_.File("data");
  bool cut_short = false;
  r.progress = [&](const ImportProgress&) {
    if (!cut_short) cut_short = truncate(r.export_path.c_str(), 100) == 0;
  };
  ImportOutcome cut = ImportExport(r);
  ASSERT_TRUE(cut_short);
  ASSERT_EQ(cut.state, ImportState::kFailed);
  EXPECT_NE(
      cut.message.find("読み込んでいる間にファイルが短くなりました。ロガーが書き出し終えてから、"
                       "もう一度開いてください。"),
      std::string::npos)
      << cut.message;

  // Nowhere to keep the copy: the data folder is a file.
  TempDir::Write(dir_.File("data-file"), "");
  TempDir::Write(dir_.File("log.adi"), Adif(2));
  r.export_path = dir_.File("log.adi");
  r.data_folder = dir_.File("data-file");
  r.progress = nullptr;
  ImportOutcome unwritten = ImportExport(r);
  ASSERT_EQ(unwritten.state, ImportState::kFailed);
  EXPECT_NE(unwritten.message.find("取り込んだ内容を保存できませんでした。"), std::string::npos)
      << unwritten.message;
}

// A folder, a device or a named pipe is no export: refused at once as no
// file, and never waited on (a pipe without a writer would stall the open,
// /dev/zero would never end).  Should a call wait all the same, the test
// opens the pipe's other end to let it go on.
TEST_F(ImportServiceTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  const std::string pipe = dir_.File("pipe.adi");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directory(dir_.File("folder.adi"));
  for (const std::string& path : {pipe, dir_.File("folder.adi"), std::string("/dev/zero")}) {
    for (ExportKind kind : {ExportKind::kLog, ExportKind::kUserList}) {
      SCOPED_TRACE(path);
      auto call = std::async(std::launch::async, [&] {
        ImportRequest r;
        r.export_path = path;
        r.kind = kind;
        r.data_folder = dir_.File("data");
        ImportOutcome o = ImportExport(r);
        return std::make_pair(o, DetectExportFormat(path, kind));
      });
      if (call.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "waits on " << path;
        for (int i = 0; i < 2 && call.wait_for(1s) != std::future_status::ready; ++i) {
          int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
          if (fd >= 0) close(fd);
        }
      }
      const auto [outcome, format] = call.get();
      EXPECT_EQ(outcome.state, ImportState::kFailed);
      EXPECT_EQ(outcome.error, path + ": not a regular file");
      EXPECT_NE(outcome.message.find("ふつうのファイルではありません。"), std::string::npos)
          << outcome.message;
      EXPECT_NE(format, ExportFormat::kLibraryFile);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.File("data/logs")));
}

TEST(JapaneseSummaryTest, GroupsItsCountsAsTheStatusLinesDo) {
  ImportCounts c;
  c.read = 1234567;
  c.imported = 1234566;
  c.without_call = 1;
  std::string text = JapaneseSummary("big.adi", false, c, {});
  EXPECT_NE(text.find("1,234,567 件を読み、1,234,566 件を取り込みました。"), std::string::npos)
      << text;
}

TEST(DataFolderTest, FollowsXdgDataHome) {
  {
    testsupport::ScopedEnv xdg("XDG_DATA_HOME", "/srv/data/");
    EXPECT_EQ(DefaultDataFolder(), "/srv/data/pemrick");
  }
  {
    testsupport::ScopedEnv xdg("XDG_DATA_HOME", "relative");  // not absolute: ignored
    testsupport::ScopedEnv home("HOME", "/home/op");
    EXPECT_EQ(DefaultDataFolder(), "/home/op/.local/share/pemrick");
  }
}

}  // namespace
}  // namespace importer
