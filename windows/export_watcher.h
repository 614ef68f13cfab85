// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// export_watcher.h - the exports the open log and user list were imported
// from, watched while the program runs and imported again in the background
// once a change has settled.
//
// A logger may write its export afresh and rename it over the old one (a
// new file under the name: the folder is watched, not only the file), or
// append each contact to it in place (a running ADIF log): either shows as
// a change of the file's identity, size or times.  The file system's
// notifications are the usual news of a change; a look four times a second
// catches what they miss (file systems that send none, a watch lost with its file).  Once the
// export has stayed as it is for SettleMs, the import service takes it on a thread of its own (an
// export that only grew by records is brought up to date by them alone, import/append_import.h),
// its progress on the session's progress sink, and OnImported is called on the GUI thread with the
// outcome.  One import runs at a time; an export that changed meanwhile is taken next.  An export
// that is absent once settled (deleted, or not yet written again) is not imported: its copy stays
// open, and it is taken when it is back.
#ifndef PEMRICK_WINDOWS_EXPORT_WATCHER_H_
#define PEMRICK_WINDOWS_EXPORT_WATCHER_H_

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "import/import_service.h"
#include "query/progress_sink.h"

class ExportWatcher : public QObject {
 public:
  // What a finished import hands on.
  struct Imported {
    importer::ExportKind kind = importer::ExportKind::kLog;
    std::string source;  // the export as Watch named it (CP932)
    importer::ImportOutcome outcome;
    // Whether to tell the operator: a failure (once, until an import of that
    // export succeeds again), or records skipped or changed beyond those the
    // import before skipped or changed.
    bool tell = false;
  };

  // Imports report to `progress` (may be null).
  explicit ExportWatcher(ProgressSink* progress, QObject* parent = nullptr);
  ~ExportWatcher() override;  // Stop()

  // Watches `source` (CP932) as the export of the open log or user list;
  // an empty text watches none of that kind.  A new export is taken as it
  // is now (only a later change imports it); the one watched already goes
  // on as it was.
  void Watch(importer::ExportKind kind, const std::string& source);

  // Watches nothing from now on and hands on no import: a running one is
  // cancelled and waited for.  For the program's end; Watch does nothing
  // afterwards.
  void Stop();

  // Called on the GUI thread after each import that was not cancelled (an
  // unchanged export, imported, failed; not a failure of an export that
  // changed again meanwhile, which is imported again instead).  False: it cannot be taken now (a
  // dialog is open); it is offered again a little later.
  std::function<bool(const Imported&)> OnImported;

  // How long an export must stay unchanged before it is imported.
  int SettleMs = 1000;
  // The data folder the import service uses (empty: its default).
  std::string DataFolder;

  // True while an import runs or waits to be handed on.
  bool Busy() const { return running_ >= 0 || offering_; }

 private:
  // What tells one state of a file from another: absent, or its identity,
  // size and times.
  struct Look {
    bool exists = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0, mtime_ns = 0, ctime_ns = 0;
    bool operator==(const Look&) const = default;
  };
  struct Watched {
    std::string source;  // CP932, as the settings hold it; empty: none
    std::string native;  // the file system's name
    Look seen;           // at the last look
    Look taken;          // as it was when last imported (or watched)
    bool settling = false;
    qint64 changed_at = 0;  // ms, when `seen` was last new
  };

  static Look LookAt(const std::string& native);
  // The file and its folder on the watch list; `renewed`: another file is
  // under the name now.
  void Follow(Watched& w, bool renewed);
  void LookAgain();  // every export, after news or on the clock
  void Start(int kind);
  void ShowProgress(int permille);
  // On this thread, while an import runs: its progress and, once it has
  // ended, its outcome, handed over through handoff_.
  void TakeHandoff();
  void Finished(int kind, importer::ImportOutcome outcome);
  void Offer();
  // Sets imported->tell, and notes what was told.
  void Judge(int kind, Imported* imported);

  ProgressSink* progress_;
  QFileSystemWatcher notices_;
  QTimer clock_;    // the looks four times a second
  QTimer settled_;  // a look when the last change seen has settled
  Watched watched_[2];
  int running_ = -1;  // the kind being imported
  Look running_look_;
  std::string running_source_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  // What the imports of each kind have told so far.
  struct Told {
    bool failure = false;
    bool counts_known = false;
    importer::ImportCounts counts;
  };
  Told told_[2];
  Imported offered_;  // waiting for OnImported to take it, while offering_
  bool offering_ = false;
  bool stopped_ = false;
  QTimer offer_again_;
  std::atomic<int> reported_permille_{-1};
  int shown_permille_ = -1;
  // The worker's outcome, under handoff_mutex_; the GUI thread takes it on
  // handoff_clock_ (the worker posts nothing to this thread's queue).
  QTimer handoff_clock_;
  std::mutex handoff_mutex_;
  std::optional<importer::ImportOutcome> handoff_;
};

// The message after a failed import of a watched export (CP932): the
// outcome's, saying too that the copy from before stays open.
std::string FailedRefreshText(const importer::ImportOutcome& outcome);

#endif  // PEMRICK_WINDOWS_EXPORT_WATCHER_H_
