// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// scripted_seam.h - a dialog seam for tests: it records every message box,
// open dialog, printer set-up, progress dialog and modal window that the
// program shows, and answers them as the test's script says, as an operator
// would.
#ifndef PEMRICK_PLATFORM_TESTING_SCRIPTED_SEAM_H_
#define PEMRICK_PLATFORM_TESTING_SCRIPTED_SEAM_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_seam.h"

namespace vcl {

class ScriptedSeam : public DialogSeam {
 public:
  enum class Kind { kMessage, kOpenDialog, kPrinterSetup, kModal, kProgress };

  // What was shown, in the order shown.  Texts are CP932.
  struct Shown {
    Kind kind;
    MessageRequest message;                                   // kMessage
    std::string name;                                         // dialog or form name
    std::string title;                                        // dialog title or form caption
    std::string filter, default_ext, initial_dir, file_name;  // kOpenDialog, as it opened
    std::string label;                                        // kProgress: its first text
  };
  std::vector<Shown> shown;

  // Answers, each used once in order.  A message box with an OK button only
  // is answered OK when no answer is queued; a Yes/No box then gets No, an
  // open dialog is cancelled and the printer set-up cancelled, and each such
  // unscripted dialog is counted.
  void AnswerMessage(MsgResult result) { messages_.push_back(result); }
  void ChooseFile(std::string cp932_path) { files_.push_back(std::move(cp932_path)); }
  void CancelDialog() { files_.push_back(std::nullopt); }
  void AnswerPrinterSetup(bool ok) { printer_.push_back(ok); }
  // The next progress dialog is cancelled when its work reports its
  // progress for the `reports`-th time (0: before the work starts).
  // Without one queued, the work runs to its end.
  void CancelProgress(int64_t reports = 1) { cancels_.push_back(reports); }
  int unscripted = 0;

  // Runs while a modal form is showing; the form is closed afterwards if it
  // is still open.
  std::function<void(Form& form)> on_modal;
  // Runs while each open dialog is showing, before its answer is taken.
  std::function<void(const OpenDialog& dialog)> on_open_dialog;
  // Runs while the printer set-up is showing, with the printer it sets up.
  std::function<void(QPrinter& printer)> on_printer_setup;
  // Runs while each progress dialog is showing (its work running; the hook
  // may wait for it to end).
  std::function<void(const ProgressDialog& dialog, ProgressTask& task)> on_progress;

  // The messages shown, in order.
  std::vector<MessageRequest> Messages() const;
  // How many open dialogs were shown.
  int OpenDialogCount() const;

  MsgResult ShowMessage(const MessageRequest& request) override;
  bool RunOpenDialog(OpenDialog& dialog) override;
  bool RunPrinterSetup(QPrinter& printer) override;
  void RunModal(Form& form) override;
  void RunProgress(ProgressDialog& dialog, ProgressTask& task) override;

 private:
  std::deque<MsgResult> messages_;
  std::deque<std::optional<std::string>> files_;
  std::deque<bool> printer_;
  std::deque<int64_t> cancels_;
};

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_TESTING_SCRIPTED_SEAM_H_
