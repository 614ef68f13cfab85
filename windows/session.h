// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// session.h - what the windows share for one run of the program: the open
// user list and log, the settings file, and where the long walks report
// their progress.
//
// The program owns one Session and hands it to each window it makes; no
// window reaches another for any of this.
#ifndef PEMRICK_WINDOWS_SESSION_H_
#define PEMRICK_WINDOWS_SESSION_H_

#include <memory>
#include <string>

#include "query/progress_sink.h"
#include "query/questions.h"
#include "zarnel50.h"

class Session {
 public:
  // The open files; the main window opens and closes them.
  ::UserListBlock UserListBlock{};
  ::LogBlock LogBlock{};
  // Where the award count and the list scan report their progress (the main
  // window's progress bar); null until the main window is made.
  ProgressSink* Progress = nullptr;
  // The confirmations the main window's confirmation choice asks for now
  // (bits of kAnyConfirmation; 0: none); the main window keeps it current.
  uint16_t Confirmations = 0;

  // The questions of the open files, answered the way the open log offers.
  LogQuestions& Questions() { return *questions_; }
  // Chooses that way again; the main window calls it whenever it has opened
  // a file.
  void ChooseQuestions() { questions_ = ::ChooseQuestions(&UserListBlock, &LogBlock); }

  // Names the settings file (CP932); until it is named nothing is read or
  // written.
  void SetSettingsFileName(std::string name) { settings_file_name_ = std::move(name); }
  // Its full name; empty until the start-up's version check has passed.
  const std::string& SettingsFileName() const { return settings_file_name_; }
  bool HasSettings() const { return !settings_file_name_.empty(); }

  // One value of the settings file; the default when the file or the key is
  // absent (or no settings file is named).  CP932, at most 1023 bytes.
  std::string ReadSetting(const std::string& section, const std::string& key,
                          const std::string& default_value) const;
  // Writes one value; nothing is reported.  Does nothing while no settings
  // file is named.
  void WriteSetting(const std::string& section, const std::string& key,
                    const std::string& value) const;

 private:
  std::string settings_file_name_;
  std::unique_ptr<LogQuestions> questions_ = WalkQuestions(&UserListBlock, &LogBlock);
};

#endif  // PEMRICK_WINDOWS_SESSION_H_
