// pemrick.h - the main window (MainWindow): start-up, settings, the two open
// files, help, printer set-up and the dispatch of the three action buttons.
#ifndef PEMRICK_APP_PEMRICK_H_
#define PEMRICK_APP_PEMRICK_H_

#include <string>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "zarnel50.h"

class MainWindow : public vcl::Form {
 public:
  // Builds the window and runs the start-up (StartUp).  Needs the running
  // vcl::Application for the executable's name and termination requests.
  MainWindow();
  ~MainWindow() override;

  // Controls, in the layout's creation order.
  vcl::Label* userListStatusLine;  // status line of the user list
  vcl::Label* logStatusLine;       // status line of the log
  vcl::Label* frequencyLabel;
  vcl::Label* modeLabel;
  vcl::Label* callSignLabel;
  vcl::SpeedButton* openLogButton;       // open another log
  vcl::SpeedButton* openUserListButton;  // open another user list
  vcl::SpeedButton* printerSetupButton;  // printer set-up
  vcl::SpeedButton* contactListButton;   // contact list, Tag 5
  vcl::SpeedButton* helpButton;          // help
  vcl::SpeedButton* contactAwardButton;  // contact award, Tag 2
  vcl::Button* stationAwardButton;       // station award, Tag 0
  vcl::ProgressBar* progressBar;
  vcl::Edit* frequencyBox;  // frequency in MHz
  vcl::Edit* modeBox;       // mode
  vcl::Edit* callSignBox;   // call sign of the certificate's holder
  vcl::CloseBitBtn* closeButton;
  vcl::OpenDialog userListDialog{"userListDialog"};  // the user list
  vcl::OpenDialog logDialog{"logDialog"};            // the log
  vcl::PrinterSetupDialog printerSetupDialog{"printerSetupDialog"};

  // Full name of the settings file (CP932); empty until the version check
  // has passed.
  std::string IniFileName;
  ::UserListBlock UserListBlock{};
  ::LogBlock LogBlock{};

  void StartUp();
  void OnShown();
  void OnClosing(bool& can_close);
  void OnOpenLog(vcl::Control& sender);
  void OnOpenUserList(vcl::Control& sender);
  void OnPrinterSetup(vcl::Control& sender);
  void Speed4Click(vcl::Control& sender);
  void OnHelp(vcl::Control& sender);

  // One value of the settings file; the default when the file or the key is
  // absent (or no settings file is named).  CP932, at most 1023 bytes.
  std::string ReadSetting(const std::string& section, const std::string& key,
                          const std::string& default_value);
  // Writes one value; nothing is reported.  Does nothing while no settings
  // file is named.
  void WriteSetting(const std::string& section, const std::string& key, const std::string& value);

 private:
  void ShowUserListStatus();
};

// The main window of the running program, or null.
extern MainWindow* Pemrick1;

// True only while OpenDocument hands a document to the desktop.
extern bool DocumentOpening;

// Opens a document with the desktop's default handler; "起動できません。"
// with the document's path as caption when that fails.
void OpenDocument(const std::string& path);

#endif  // PEMRICK_APP_PEMRICK_H_
