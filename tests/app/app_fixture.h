// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// app_fixture.h - one program run in a fresh folder: the executable's name
// lies there (so the settings file and the help page do too), with a user
// list and logs made by the library's own writer, and a scripted operator.
// The configuration folder and home point into the fresh folder too.
#ifndef PEMRICK_TESTS_APP_APP_FIXTURE_H_
#define PEMRICK_TESTS_APP_APP_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "logaccess/zn_ops.h"
#include "platform/testing/scripted_seam.h"
#include "platform/text.h"
#include "tests/app/running_program.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

using testsupport::TempDir;

// Counts the library calls the start-up and the handlers make, passing them
// on to the real library.
struct LibraryCalls {
  std::vector<std::string> user_open, zarnel_open;  // paths tried
  int user_close = 0, zarnel_close = 0;
  std::vector<std::string> user_seek;
  int32_t version = ZN_LIBRARY_VERSION;
};
LibraryCalls& Calls();
void CountLibraryCalls();  // replaces the operations in Zn()

class AppTest : public testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  std::string Exe() const { return dir.File("pemrick"); }
  std::string Ini() const { return dir.File("pemrick.ini"); }
  std::string Setting(const char* key, const char* def = "<absent>") const;
  void WriteIni(const std::string& text) const { TempDir::Write(Ini(), text); }

  // A user list of `count` users (JA1AA0.., the first ones named) and a log
  // of `records` contacts, in the folder (or a sub-folder).
  std::string MakeUserList(int count, const std::string& sub = "");
  std::string MakeLog(int records, const std::string& name = "log.mst");
  // A settings file naming both.
  void Settings(const std::string& users, const std::string& log, const std::string& extra = "");

  // The program start: application, the four windows.
  void Start();
  // Start, with both files open and nothing asked.
  void StartOpen(int users = 12, int records = 20);

  TempDir dir;
  // The operator's configuration folder and home, where settings go when the
  // program's folder cannot be written: the test's own, never ~/.config.
  testsupport::ScopedConfigHome config_home{dir.File("config"), dir.File("home")};
  vcl::ScriptedSeam seam;
  std::unique_ptr<vcl::ScopedSeam> scoped_seam;
  std::unique_ptr<ScopedZnOps> scoped_ops;
  std::unique_ptr<Program> program;
};

// The call sign of user i of AppTest::MakeUserList: JA1AAA, JA2AAB, ...
std::string UserCall(int i);

// CP932 of a UTF-8 text.
inline std::string S(const char* utf8) { return vcl::Sjis(utf8); }

#endif  // PEMRICK_TESTS_APP_APP_FIXTURE_H_
