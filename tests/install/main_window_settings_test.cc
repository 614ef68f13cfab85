// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program start with its folder unwritable: the main window reads
// its settings from the configuration folder, opens the files named there
// without asking, and writes its keys (and the list window its "Ichiran")
// back there.  The program's "folder" is a regular file, which even the
// superuser running the tests cannot write into.
#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "app/program.h"
#include "platform/testing/scripted_seam.h"
#include "port/profile.h"
#include "tests/support/log_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "windows/main_window.h"

using testsupport::TempDir;

namespace {

std::string Setting(const std::string& ini, const char* key) {
  char buffer[1024];
  port::GetPrivateProfileStringA("Config", key, "<absent>", buffer, sizeof buffer, ini.c_str());
  return buffer;
}

TEST(MainWindowSettings, KeptInTheConfigurationFolderWhereTheProgramFolderIsUnwritable) {
  TempDir t;
  TempDir::Write(t.File("opt"), "");  // where the program's folder should be
  testsupport::ScopedConfigHome config(t.File("config"), t.File("home"));

  ASSERT_TRUE(testsupport::WriteUsers(t.File("UserList.usr"), {{"JA1AAA", "Taro"}}).ok());
  testsupport::QsoTexts qso;
  qso.call = "JA1AAA";
  qso.freq = "7";
  qso.mode = "CW";
  ASSERT_TRUE(testsupport::WriteLog(t.File("log.mst"), {qso}).ok());

  std::filesystem::create_directories(t.File("config/pemrick"));
  const std::string ini = t.File("config/pemrick/pemrick.ini");
  TempDir::Write(ini, "[Config]\nLogUser_U=" + t.File("UserList.usr") +
                          "\nDataPath=" + t.File("log.mst") + "\nLeft=150\nTop=60\n");

  vcl::ScriptedSeam seam;
  vcl::ScopedSeam scoped(&seam);
  {
    Program program(t.File("opt/pemrick"));
    program.Start();
    ASSERT_FALSE(program.application().Terminated());
    EXPECT_TRUE(seam.shown.empty()) << "a dialog came: the settings were not read";
    EXPECT_EQ(program.session().SettingsFileName(), ini);
    MainWindow& main = *program.main_window();
    EXPECT_EQ(main.Left(), 150);
    QTimer::singleShot(0, [&main] {
      main.controls().callSignBox->SetText("JR1XYZ");  // once shown (showing fills the boxes)
      main.Close();
    });
    program.Run();
  }
  EXPECT_EQ(Setting(ini, "Call"), "JR1XYZ");
  EXPECT_EQ(Setting(ini, "Left"), "150");
  EXPECT_NE(Setting(ini, "Ichiran"), "<absent>");  // the list window, at its destruction
  EXPECT_EQ(Setting(ini, "DataPath"), t.File("log.mst"));
}

}  // namespace
