// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// program.h - the program start: the application object, the session and the
// four windows, made in their order and destroyed in the reverse one.
#ifndef PEMRICK_APP_PROGRAM_H_
#define PEMRICK_APP_PROGRAM_H_

#include <memory>
#include <string>

#include "platform/application.h"
#include "windows/session.h"

class CertificateWindow;
class ContactListWindow;
class MainWindow;
class SummaryWindow;

// One run of the program.  Needs the Qt application object.
class Program {
 public:
  // exe_name: the executable's full name (CP932); the settings file and the
  // help page are named after it.
  explicit Program(std::string exe_name);
  // Destroys the summary window, then the contact list window, then the
  // certificate window, then the main window.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Initialises the application, sets its title and makes the main window
  // (whose creation runs the whole start-up), the certificate window, the
  // contact list window and the summary window, all on the one session.
  void Start();
  // The message loop: shows the main window, then runs until it has closed
  // (or at once ends after a termination request made during the start-up).
  void Run();

  vcl::Application& application() { return app_; }
  Session& session() { return session_; }
  // The windows; null before Start.
  MainWindow* main_window() { return main_window_.get(); }
  CertificateWindow* certificate_window() { return certificate_window_.get(); }
  ContactListWindow* contact_list_window() { return contact_list_window_.get(); }
  SummaryWindow* summary_window() { return summary_window_.get(); }

 private:
  vcl::Application app_;
  // Outlives the windows, which use it to their end (the contact list window
  // writes its geometry to the settings when it is destroyed).
  Session session_;
  std::unique_ptr<MainWindow> main_window_;
  std::unique_ptr<CertificateWindow> certificate_window_;
  std::unique_ptr<ContactListWindow> contact_list_window_;
  std::unique_ptr<SummaryWindow> summary_window_;
};

// Start and message loop in one, as main() runs them.
int RunPemrick(const std::string& exe_name);

#endif  // PEMRICK_APP_PROGRAM_H_
