// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// application.h - the application object: title, executable name, main
// window, termination request and the message loop.
#ifndef PEMRICK_PLATFORM_APPLICATION_H_
#define PEMRICK_PLATFORM_APPLICATION_H_

#include <string>
#include <string_view>

namespace vcl {

class Form;

// One run of the program.  Needs a QApplication, which main() (or a test's
// main) makes once for the process; several runs may follow one another.
class Application {
 public:
  // exe_name: the executable's full name, CP932.
  explicit Application(std::string exe_name);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application of the current run, or null.
  static Application* Current();

  // Readies the Qt application: windows that close do not end the run; only
  // the main window's closing or a termination request does.
  void Initialize();

  void SetTitle(std::string_view cp932);
  const std::string& Title() const { return title_; }
  const std::string& ExeName() const { return exe_name_; }

  // The first form made through the program start; closing it ends the run.
  void SetMainForm(Form* form) { main_form_ = form; }
  Form* MainForm() const { return main_form_; }

  // Asks the message loop to end.  Made before Run(), the loop still shows
  // the main window once and then ends by itself.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Shows the main window (its show handler runs) and dispatches events until
  // the main window has closed or termination was requested.
  void Run();

  // Handles the events that are waiting, then returns.
  void ProcessMessages();

 private:
  std::string exe_name_;
  std::string title_;
  Form* main_form_ = nullptr;
  bool terminated_ = false;
  bool running_ = false;
  Application* saved_current_ = nullptr;
};

}  // namespace vcl

#endif  // PEMRICK_PLATFORM_APPLICATION_H_
