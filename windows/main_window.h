// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// main_window.h - the main window: the start-up (library version, settings,
// opening the user list and the log), the status lines of both files, the
// boxes of a request, and one handler for each button.
#ifndef PEMRICK_WINDOWS_MAIN_WINDOW_H_
#define PEMRICK_WINDOWS_MAIN_WINDOW_H_

#include <functional>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "query/questions.h"
#include "windows/export_watcher.h"
#include "windows/session.h"

class CertificateWindow;
class ContactListWindow;
class ProgressBarSink;
class SummaryWindow;

class MainWindow : public vcl::Form {
 public:
  // Builds the window and runs the start-up (StartUp) on `session`, which
  // outlives the window.  Needs the running vcl::Application for the
  // executable's name and termination requests.
  explicit MainWindow(Session& session);
  ~MainWindow() override;

  // The windows the award and list buttons show; made after this one (their
  // creation reads what the start-up opened).
  void Attach(CertificateWindow* certificate, ContactListWindow* contact_list);
  // The window Alt+S shows (no control of this window's layout asks for it).
  void AttachSummary(SummaryWindow* summary) { summary_ = summary; }

  // The controls, in the layout's creation order.
  struct Controls {
    vcl::Label* userListStatusLine;  // status line of the user list
    vcl::Label* logStatusLine;       // status line of the log
    vcl::Label* frequencyLabel;
    vcl::Label* modeLabel;
    vcl::Label* callSignLabel;
    vcl::SpeedButton* openLogButton;       // open another log
    vcl::SpeedButton* openUserListButton;  // open another user list
    vcl::SpeedButton* printerSetupButton;  // printer set-up
    vcl::SpeedButton* contactListButton;   // the contact list
    vcl::SpeedButton* helpButton;          // help
    vcl::SpeedButton* contactAwardButton;  // the contact award
    vcl::Button* stationAwardButton;       // the station award
    vcl::ProgressBar* progressBar;
    vcl::Edit* frequencyBox;  // frequency in MHz
    vcl::Edit* modeBox;       // mode
    vcl::Edit* callSignBox;   // call sign of the certificate's holder
    vcl::CloseBitBtn* closeButton;
    // Which confirmations a contact must carry to count; beside the
    // call-sign box, after the others in the tab order.
    vcl::Label* confirmationLabel;
    vcl::ComboBox* confirmationChoice;
  };
  const Controls& controls() const { return controls_; }

  // The start-up, run by the constructor; on a refusal or a cancelled
  // question it asks the application to terminate.
  void StartUp();
  // Fills the boxes from the settings and both status lines.
  void OnShown();
  // Refused while the help page is being handed over; otherwise saves the
  // boxes and the position and closes the log, then the user list.
  void OnClosing(bool& can_close);

  // One handler for each button.
  void OnOpenLog();
  void OnOpenUserList();
  void OnPrinterSetup();
  void OnStationAward();
  void OnContactAward();
  void OnContactList();
  void OnHelp();
  // Alt+S: the awards on every band and in every mode.
  void OnSummary();

  // True only while the help page is handed to the desktop.
  bool DocumentOpening() const { return document_opening_; }

 private:
  // The paths the status lines and hints show: the export the operator
  // chose where the open file is the program's copy of one.
  std::string UserListShown() const;
  std::string LogShown() const;
  void ShowUserListStatus();
  // Before the start-up asks for another file: says that the file the
  // settings name (`path`, not empty) is gone, when it is.
  void SayIfGone(const std::string& path, const std::string& what);
  void ShowLogStatus();
  // The exports whose copies are open, watched for changes from now on.
  void WatchExports();
  // A watched export imported again: its copy opened anew in its block, the
  // status lines, the summary and a contact list showing made afresh (a
  // certificate showing keeps its count).  False while a dialog is open.
  bool OnExportImported(const ExportWatcher::Imported& imported);
  // The call-sign box's text, upper-cased; false for an empty box, which
  // asks for nothing.
  bool TakeCallSign(std::string* call_sign) const;
  // The award button of `kind`: the request of the boxes, the count (with
  // the busy cursor and the progress bar), then the certificate window
  // showing that certificate; the progress bar is hidden again afterwards.
  void ShowAward(AwardKind kind);
  // The confirmation choice: the item of a set (the first, which asks for
  // none, for a set that is no item), and what the chosen item asks for.
  void ChooseConfirmations(uint16_t confirmations);
  uint16_t ChosenConfirmations() const;
  // Asks a question (an award, the list, the summary), then looks whether
  // the library found a file damaged meanwhile: the program's copy of an
  // export is imported again (with its progress) and the question asked
  // once more; a file of the operator's is named in a message, once per
  // open file.
  void Ask(const std::function<void()>& question);
  // After a question: true when a copy was imported again.
  bool HealOrSayDamage(bool may_heal);
  bool ImportCopyAgain(bool log);
  // Opens a document with the desktop's default handler; "起動できません。"
  // with the document's path as caption when that fails.
  void OpenDocument(const std::string& path);

  Controls controls_{};
  vcl::OpenDialog user_list_dialog_{"userListDialog"};  // the user list
  vcl::OpenDialog log_dialog_{"logDialog"};             // the log
  vcl::PrinterSetupDialog printer_setup_dialog_{"printerSetupDialog"};
  Session& session_;
  std::unique_ptr<ProgressBarSink> progress_;
  std::unique_ptr<ExportWatcher> watcher_;
  CertificateWindow* certificate_ = nullptr;
  ContactListWindow* contact_list_ = nullptr;
  SummaryWindow* summary_ = nullptr;
  bool document_opening_ = false;
  // The export whose copy is open (CP932), empty when the file open is the
  // library's own file as chosen.
  std::string user_list_source_, log_source_;
  // Whether damage of the open log and user list has been said (or healed).
  bool log_damage_said_ = false, user_damage_said_ = false;
};

#endif  // PEMRICK_WINDOWS_MAIN_WINDOW_H_
