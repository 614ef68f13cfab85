// program.h - the program start: the application object and the three
// windows, made in their order and destroyed in the reverse one.
#ifndef PEMRICK_APP_PROGRAM_H_
#define PEMRICK_APP_PROGRAM_H_

#include <string>

#include "platform/application.h"

// One run of the program.  Needs the Qt application object.
class Program {
 public:
  // exe_name: the executable's full name (CP932); the settings file and the
  // help page are named after it.
  explicit Program(std::string exe_name);
  // Destroys the contact list window, then the certificate window, then the
  // main window.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Initialises the application, sets its title and makes the main window
  // (whose creation runs the whole start-up), the certificate window and the
  // contact list window.
  void Start();
  // The message loop: shows the main window, then runs until it has closed
  // (or at once ends after a termination request made during the start-up).
  void Run();

  vcl::Application& application() { return app_; }

 private:
  vcl::Application app_;
};

// Start and message loop in one, as main() runs them.
int RunPemrick(const std::string& exe_name);

#endif  // PEMRICK_APP_PROGRAM_H_
