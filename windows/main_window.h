// pemrick.h - the main window (TPemrick1): start-up, settings, the two open
// files, help, printer set-up and the dispatch of the three action buttons.
#ifndef PEMRICK_APP_PEMRICK_H_
#define PEMRICK_APP_PEMRICK_H_

#include <string>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "zarnel50.h"

class TPemrick1 : public vcl::Form {
 public:
  // Builds the window and runs the start-up (FormCreate).  Needs the running
  // vcl::Application for the executable's name and termination requests.
  TPemrick1();
  ~TPemrick1() override;

  // Controls, in the layout's creation order.
  vcl::Label* Label2;  // status line of the user list
  vcl::Label* Label3;  // status line of the log
  vcl::Label* Label4;
  vcl::Label* Label5;
  vcl::Label* Label6;
  vcl::SpeedButton* Speed1;  // open another log
  vcl::SpeedButton* Speed2;  // open another user list
  vcl::SpeedButton* Speed3;  // printer set-up
  vcl::SpeedButton* Speed4;  // contact list, Tag 5
  vcl::SpeedButton* Speed5;  // help
  vcl::SpeedButton* Speed6;  // contact award, Tag 2
  vcl::Button* Button1;      // station award, Tag 0
  vcl::ProgressBar* ProgBar1;
  vcl::Edit* Edit1;  // frequency in MHz
  vcl::Edit* Edit2;  // mode
  vcl::Edit* Edit3;  // call sign of the certificate's holder
  vcl::CloseBitBtn* BitBtn1;
  vcl::OpenDialog OpenDlg1{"OpenDlg1"};  // the user list
  vcl::OpenDialog OpenDlg2{"OpenDlg2"};  // the log
  vcl::PrinterSetupDialog PrinterSetup1{"PrinterSetup1"};

  // Full name of the settings file (CP932); empty until the version check
  // has passed.
  std::string IniFileName;
  ::UserListBlock UserListBlock{};
  ::LogBlock LogBlock{};

  void FormCreate();
  void FormShow();
  void FormCloseQuery(bool& can_close);
  void Speed1Click(vcl::Control& sender);
  void Speed2Click(vcl::Control& sender);
  void Speed3Click(vcl::Control& sender);
  void Speed4Click(vcl::Control& sender);
  void Speed5Click(vcl::Control& sender);

  // One value of the settings file; the default when the file or the key is
  // absent (or no settings file is named).  CP932, at most 1023 bytes.
  std::string ReadSetting(const std::string& section, const std::string& key,
                          const std::string& default_value);
  // Writes one value; nothing is reported.  Does nothing while no settings
  // file is named.
  void WriteSetting(const std::string& section, const std::string& key, const std::string& value);

 private:
  void BuildUserListLine();
};

// The main window of the running program, or null.
extern TPemrick1* Pemrick1;

// True only while OpenDocument hands a document to the desktop.
extern bool DocumentOpening;

// Opens a document with the desktop's default handler; "起動できません。"
// with the document's path as caption when that fails.
void OpenDocument(const std::string& path);

#endif  // PEMRICK_APP_PEMRICK_H_
