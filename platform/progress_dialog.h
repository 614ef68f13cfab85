// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// progress_dialog.h - long work on a thread of its own while a dialog shows
// how far it has come and offers to cancel it.
//
// The work runs off the GUI thread, so windows are redrawn and the cancel
// button answers however long a step of the work takes; the dialog is
// application-modal, so no other window takes input meanwhile.  Work that
// ends within ShowAfterMs shows no dialog at all.
#ifndef PEMRICK_PLATFORM_PROGRESS_DIALOG_H_
#define PEMRICK_PLATFORM_PROGRESS_DIALOG_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace vcl {

// One run of the work, and what the work and the dialog share.  The seam
// starts it (Start) once it is ready to show it; every member but Start may
// be called from either thread.
class ProgressTask {
 public:
  explicit ProgressTask(std::function<void(ProgressTask&)> work) : work_(std::move(work)) {}
  ~ProgressTask();  // waits for the work
  ProgressTask(const ProgressTask&) = delete;
  ProgressTask& operator=(const ProgressTask&) = delete;

  // Runs the work on a thread of its own; later calls do nothing.
  void Start();

  // The work's side: how far it has come (total 0: no measure, a busy bar)
  // and the text above the bar (CP932).
  void SetProgress(int64_t done, int64_t total);
  void SetLabel(std::string cp932);
  // Set once the operator asked to cancel; the work stops at its next look.
  const std::atomic<bool>& CancelFlag() const { return cancel_; }
  bool CancelRequested() const { return cancel_.load(std::memory_order_relaxed); }

  // The dialog's side.
  void RequestCancel() { cancel_.store(true, std::memory_order_relaxed); }
  struct State {
    int64_t done = 0, total = 0;
    int64_t reports = 0;  // calls of SetProgress so far
    std::string label;    // empty: the dialog's own Label
    bool finished = false;
  };
  State Snapshot() const;
  // Waits up to ms for the work to end; true when it has.
  bool WaitFinished(int ms) const;
  // Called on the work's thread once the work has ended (at once when it
  // has ended already); null to stop.
  void SetOnFinished(std::function<void()> on_finished);
  // Called on the work's thread after each SetProgress, before the work goes
  // on: a test's operator answers there at a known point of the work.  Set
  // before Start.
  void SetOnReport(std::function<void()> on_report) { on_report_ = std::move(on_report); }

 private:
  void Finish();

  std::function<void(ProgressTask&)> work_;
  std::function<void()> on_report_;
  std::atomic<bool> cancel_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable finished_cv_;
  State state_;
  std::function<void()> on_finished_;
  std::thread thread_;
};

class ProgressDialog {
 public:
  explicit ProgressDialog(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

  std::string Title;            // the caption, CP932
  std::string Label;            // the text above the bar until the work sets one, CP932
  std::string CancelText;       // the cancel button's caption, CP932
  std::string CancellingLabel;  // the text once cancel was pressed, CP932
  int ShowAfterMs = 300;        // work ending sooner shows no dialog

  // Runs work on a thread of its own, shows its progress through the dialog
  // seam, and returns when work has returned.  True unless the operator
  // asked to cancel (the work may have ended all the same: what it did is
  // the work's own answer).
  bool Execute(const std::function<void(ProgressTask&)>& work);

 private:
  std::string name_;
};

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_PROGRESS_DIALOG_H_
