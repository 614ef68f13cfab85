// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// open_files.h - the user list and the log, opened through the library as
// the program opens them, and closed again in the program's order.
#ifndef PEMRICK_TOOLS_PEMRICK_CLI_OPEN_FILES_H_
#define PEMRICK_TOOLS_PEMRICK_CLI_OPEN_FILES_H_

#include <memory>
#include <string>

#include "query/questions.h"
#include "zarnel50.h"

class OpenFiles {
 public:
  OpenFiles();
  ~OpenFiles();  // reports damage found, closes the log, then the user list
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;

  // Opens the user list, then the log.  Either may be an export (a roster;
  // an ADIF file or the log's CSV), taken through the import service as the
  // program takes it: imported into the data folder when it is new or has
  // changed, else its copy from before.  An import that skipped or changed
  // anything says so on stderr, in znlog's words.  Returns false with a
  // message when either does not open or the user list's index cannot be
  // used.
  bool Open(const std::string& users_path, const std::string& log_path, std::string* error);

  UserListBlock* users() { return users_.get(); }
  LogBlock* log() { return log_.get(); }
  // The questions of the two files, answered the way the open log offers;
  // after Open.
  LogQuestions& questions() { return *questions_; }

  // Whether a run's answer lacked something a damaged file held (see
  // ReportDamage); main then exits with 1.
  static bool AnswerLackedDamagedData();

 private:
  // Says on stderr, once per file, what of the two files the library found
  // damaged while the command answered: a damaged index (the answer came
  // from the data itself, exactly) or damaged data (the answer lacks it).
  // The program's copy of an export is imported again instead.
  void ReportDamage();

  std::unique_ptr<UserListBlock> users_;
  std::unique_ptr<LogBlock> log_;
  std::unique_ptr<LogQuestions> questions_;
  bool users_open_ = false;
  bool log_open_ = false;
  std::string users_path_, log_path_;
  // The exports whose copies are open (empty for a library file as given).
  std::string users_export_, log_export_;
};

#endif  // PEMRICK_TOOLS_PEMRICK_CLI_OPEN_FILES_H_
