// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/testing/scripted_seam.h"

#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/progress_dialog.h"

namespace vcl {

// Plays the operator: each dialog is recorded in `shown` before it is answered, and queued answers
// are taken from the front. Where messages, files or the printer set-up have no answer queued, a
// fixed one is given. The queries below read that same record.
std::vector<MessageRequest> ScriptedSeam::Messages() const {
  std::vector<MessageRequest> out;
  for (const Shown& s : shown) {
    if (s.kind == Kind::kMessage) out.push_back(s.message);
  }
  return out;
}

int ScriptedSeam::OpenDialogCount() const {
  int n = 0;
  for (const Shown& s : shown) n += s.kind == Kind::kOpenDialog;
  return n;
}

MsgResult ScriptedSeam::ShowMessage(const MessageRequest& request) {
  Shown s{Kind::kMessage, request, {}, request.caption, {}, {}, {}, {}, {}};
  shown.push_back(s);
  if (!messages_.empty()) {
    MsgResult r = messages_.front();
    messages_.pop_front();
    return r;
  }
  if (request.buttons == MsgButtons::kOk) return MsgResult::kOk;
  ++unscripted;
  return MsgResult::kNo;
}

bool ScriptedSeam::RunOpenDialog(OpenDialog& dialog) {
  Shown s{Kind::kOpenDialog,
          {},
          dialog.Name(),
          dialog.Title,
          dialog.Filter,
          dialog.DefaultExt,
          dialog.InitialDir,
          dialog.FileName,
          {}};
  // Recorded before the answer overwrites FileName, so the record keeps the name the dialog opened
  // with.
  shown.push_back(s);
  // The hook runs before the queue is looked at, so it may still queue the answer.
  if (on_open_dialog) on_open_dialog(dialog);
  if (files_.empty()) {
    ++unscripted;
    return false;
  }
  std::optional<std::string> answer = files_.front();
  files_.pop_front();
  // An empty optional is a cancel the test asked for, so it is not counted as unscripted.
  if (!answer) return false;
  dialog.FileName = *answer;
  return true;
}

bool ScriptedSeam::RunPrinterSetup(QPrinter& printer) {
  Shown s{Kind::kPrinterSetup, {}, {}, {}, {}, {}, {}, {}, {}};
  shown.push_back(s);
  if (on_printer_setup) on_printer_setup(printer);
  if (printer_.empty()) {
    ++unscripted;
    return false;
  }
  bool ok = printer_.front();
  printer_.pop_front();
  return ok;
}

void ScriptedSeam::RunModal(Form& form) {
  Shown s{Kind::kModal, {}, form.Name(), form.Caption(), {}, {}, {}, {}, {}};
  shown.push_back(s);
  // Set before showing, because Qt does not apply a change of modality to a window already
  // visible.
  form.setWindowModality(Qt::ApplicationModal);
  form.Show();
  if (on_modal && form.Visible()) on_modal(form);
  if (form.Visible()) form.Close();
  // OnCloseQuery may have refused the close; hiding the form ends the run regardless.
  if (form.Visible()) form.Hide();
  form.setWindowModality(Qt::NonModal);
}

void ScriptedSeam::RunProgress(ProgressDialog& dialog, ProgressTask& task) {
  Shown s{Kind::kProgress, {}, dialog.Name(), dialog.Title, {}, {}, {}, {}, dialog.Label};
  shown.push_back(s);
  if (!cancels_.empty()) {
    int64_t at = cancels_.front();
    cancels_.pop_front();
    if (at <= 0) {
      task.RequestCancel();
    } else {
      // On the work's thread, so the work stops at a known point.
      task.SetOnReport([&task, at] {
        if (task.Snapshot().reports >= at) task.RequestCancel();
      });
    }
  }
  task.Start();
  if (on_progress) on_progress(dialog, task);
  // The hook may return while the work is still running, so its end is awaited here.
  while (!task.WaitFinished(1)) {
  }
}

}  // namespace vcl
