// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/progress_dialog.h"

#include <chrono>

#include "platform/dialog_seam.h"

namespace vcl {

// Runs work on a second thread and shares its progress with the dialog's side through one state
// under one mutex. Execute hands the task to the seam, then waits until Finish has marked the
// state finished. The join here keeps the members alive until the thread has left them.
ProgressTask::~ProgressTask() {
  if (thread_.joinable()) thread_.join();
}

void ProgressTask::Start() {
  // The thread stays joinable after the work has ended, so a late second call does not run the
  // work again.
  if (thread_.joinable()) return;
  thread_ = std::thread([this] {
    work_(*this);
    Finish();
  });
}

void ProgressTask::SetProgress(int64_t done, int64_t total) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.done = done;
    state_.total = total;
    ++state_.reports;
  }
  // Called with the mutex released, since the hook may call Snapshot, which locks it.
  if (on_report_) on_report_();
}

void ProgressTask::SetLabel(std::string cp932) {
  std::lock_guard<std::mutex> lock(mutex_);
  state_.label = std::move(cp932);
}

ProgressTask::State ProgressTask::Snapshot() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

bool ProgressTask::WaitFinished(int ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return finished_cv_.wait_for(lock, std::chrono::milliseconds(ms),
                               [this] { return state_.finished; });
}

void ProgressTask::SetOnFinished(std::function<void()> on_finished) {
  std::lock_guard<std::mutex> lock(mutex_);
  on_finished_ = std::move(on_finished);
  // Checked under the lock Finish also takes, so a handler set while the work is ending is neither
  // missed nor called twice.
  if (state_.finished && on_finished_) on_finished_();
}

void ProgressTask::Finish() {
  std::lock_guard<std::mutex> lock(mutex_);
  state_.finished = true;
  finished_cv_.notify_all();
  // The mutex is held here: a handler that called Snapshot or WaitFinished would deadlock.
  if (on_finished_) on_finished_();
}

bool ProgressDialog::Execute(const std::function<void(ProgressTask&)>& work) {
  ProgressTask task(work);
  Seam().RunProgress(*this, task);
  // The seam starts the work and returns once it has ended; should a seam
  // not have started it, it runs all the same.
  task.Start();
  while (!task.WaitFinished(1000)) {
  }
  task.SetOnFinished(nullptr);
  return !task.CancelRequested();
}

}  // namespace vcl
