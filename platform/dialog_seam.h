// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// dialog_seam.h - the one way by which message boxes, open dialogs, the
// printer set-up, progress dialogs and modal windows reach the operator.
//
// The program never shows a dialog itself: it asks Seam(), which is the real
// Qt dialogs unless a test has put its own in place (ScopedSeam), one that
// records what was shown and answers as the test's operator would.
#ifndef PEMRICK_PLATFORM_DIALOG_SEAM_H_
#define PEMRICK_PLATFORM_DIALOG_SEAM_H_

#include <string>

class QPrinter;

namespace vcl {

class Form;
class OpenDialog;
class ProgressDialog;
class ProgressTask;

enum class MsgIcon { kNone, kStop, kInformation, kExclamation, kQuestion };
enum class MsgButtons { kOk, kYesNo };
// The numbers are those of the Windows dialog results.
enum class MsgResult { kOk = 1, kYes = 6, kNo = 7 };

struct MessageRequest {
  std::string text;     // CP932
  std::string caption;  // CP932
  MsgIcon icon = MsgIcon::kNone;
  MsgButtons buttons = MsgButtons::kOk;
};

class DialogSeam {
 public:
  virtual ~DialogSeam() = default;

  // Shows a message box and returns the button the operator pressed.
  virtual MsgResult ShowMessage(const MessageRequest& request) = 0;

  // Runs an open dialog.  On true the operator chose a file and the dialog's
  // FileName is its full path; on false nothing of the dialog changed.
  virtual bool RunOpenDialog(OpenDialog& dialog) = 0;

  // Runs the printer set-up on printer; true when the operator confirmed.
  virtual bool RunPrinterSetup(QPrinter& printer) = 0;

  // Shows form modally and returns when it has been hidden again.
  virtual void RunModal(Form& form) = 0;

  // Starts task (task.Start(), which runs its work on a thread of its own),
  // shows its progress and returns once it has finished; the operator's
  // cancel asks task to stop.
  virtual void RunProgress(ProgressDialog& dialog, ProgressTask& task) = 0;
};

// The seam in force: the test's, or the real dialogs.
DialogSeam& Seam();

// The real dialogs.
DialogSeam& RealSeam();

// Puts a seam in force for its lifetime.
class ScopedSeam {
 public:
  explicit ScopedSeam(DialogSeam* seam);
  ~ScopedSeam();
  ScopedSeam(const ScopedSeam&) = delete;
  ScopedSeam& operator=(const ScopedSeam&) = delete;

 private:
  DialogSeam* saved_;
};

// A message box through the seam.
MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                     MsgButtons buttons = MsgButtons::kOk);

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_DIALOG_SEAM_H_
