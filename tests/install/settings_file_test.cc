// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the settings file goes: beside the program where its folder can be
// written, else in the operator's configuration folder.  The tests run as
// the superuser, who may write into any folder; so a folder that nobody can
// write into is a regular file standing where a folder is expected, an
// unprivileged child process is used where the permission bits themselves
// are the point, and the rules of the fallback are checked with the
// folder's test given.
#include "windows/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "port/files.h"
#include "port/profile.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zn_test_support.h"

using testsupport::TempDir;
using zntest::Sjis;

namespace {

namespace fs = std::filesystem;

// A place whose program folder (and only that one) cannot be written.
SettingsPlace Unwritable(const std::string& program_dir, std::string xdg, std::string home) {
  SettingsPlace place;
  place.xdg_config_home = std::move(xdg);
  place.home = std::move(home);
  place.folder_writable = [program_dir](const std::string& dir) {
    return dir != program_dir && FolderWritable(dir);
  };
  return place;
}

TEST(SettingsFile, BesideTheProgramWhereItsFolderIsWritable) {
  TempDir t;
  SettingsPlace place = ProcessSettingsPlace();
  place.xdg_config_home = t.File("config");
  EXPECT_EQ(SettingsFileName(t.File("pemrick"), place), t.File("pemrick.ini"));
  // The probe leaves nothing behind, and no configuration folder is made.
  EXPECT_TRUE(fs::is_empty(t.path()));
}

TEST(SettingsFile, ConfigurationFolderWhereTheProgramFolderIsNoFolder) {
  // Nobody, not even the superuser, can make a file "in" a regular file.
  TempDir t;
  TempDir::Write(t.File("opt"), "");
  SettingsPlace place = ProcessSettingsPlace();
  place.xdg_config_home = t.File("config");
  EXPECT_FALSE(FolderWritable(t.File("opt")));
  EXPECT_EQ(SettingsFileName(t.File("opt/pemrick"), place), t.File("config/pemrick/pemrick.ini"));
  struct stat st;
  ASSERT_EQ(stat(t.File("config/pemrick").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SettingsFile, FolderWritableFollowsThePermissionsOfAnOrdinaryUser) {
  TempDir t;
  fs::create_directory(t.File("closed"));
  fs::create_directory(t.File("open"));
  chmod(t.File("closed").c_str(), 0555);
  chmod(t.File("open").c_str(), 0777);
  chmod(t.path().c_str(), 0755);
  if (geteuid() != 0) {
    EXPECT_FALSE(FolderWritable(t.File("closed")));
    EXPECT_TRUE(FolderWritable(t.File("open")));
    return;
  }
  // The superuser may write anywhere (and nothing written there is lost);
  // an ordinary user, as a child process, may not.
  EXPECT_TRUE(FolderWritable(t.File("closed")));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    int code = 0;
    if (FolderWritable(t.File("closed"))) code |= 1;
    if (!FolderWritable(t.File("open"))) code |= 2;
    _exit(code);
  }
  int status;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a closed folder counted as writable; 2: an open one "
                                       "did not; 3: could not become an ordinary user";
  EXPECT_TRUE(fs::is_empty(t.File("open")));
}

TEST(SettingsFile, WhichConfigurationFolder) {
  TempDir t;
  const std::string dir = t.File("opt");
  struct Case {
    std::string exe, xdg, home, expected;
  };
  const Case cases[] = {
      {dir + "/pemrick", t.File("xdg"), t.File("home"), t.File("xdg/pemrick/pemrick.ini")},
      // Unset, or not an absolute path: the configuration folder in the home.
      {dir + "/pemrick", "", t.File("home"), t.File("home/.config/pemrick/pemrick.ini")},
      {dir + "/pemrick", "relative/config", t.File("home"),
       t.File("home/.config/pemrick/pemrick.ini")},
      // A program of another name keeps its own settings.
      {dir + "/pemrick-club", t.File("xdg"), "", t.File("xdg/pemrick-club/pemrick-club.ini")},
      // Nowhere better: the name beside the program stays.
      {dir + "/pemrick", "", "", dir + "/pemrick.ini"},
      {dir + "/pemrick", "", "home", dir + "/pemrick.ini"},
      // A configuration folder that cannot be made.
      {dir + "/pemrick", t.File("file/config"), "", dir + "/pemrick.ini"},
  };
  TempDir::Write(t.File("file"), "");
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsFileName(c.exe, Unwritable(dir, c.xdg, c.home)), c.expected)
        << c.exe << " xdg=" << c.xdg << " home=" << c.home;
  }
}

TEST(SettingsFile, JapaneseFolderNamesComeBackInCp932) {
  TempDir t;
  std::string home = t.File("ホーム");
  std::string name = SettingsFileName(Sjis(t.File("プログラム/pemrick")),
                                      Unwritable(t.File("プログラム"), "", home));
  EXPECT_EQ(name, Sjis(home + "/.config/pemrick/pemrick.ini"));
  EXPECT_TRUE(fs::is_directory(home + "/.config/pemrick"));
}

TEST(SettingsFile, SettingsLiveThereWithTheSameSectionAndKeys) {
  TempDir t;
  fs::create_directory(t.File("opt"));
  std::string exe = t.File("opt/pemrick");
  // Settings put beside the program for everyone: the first run starts from
  // a copy, later runs keep their own.
  TempDir::Write(t.File("opt/pemrick.ini"), "[Config]\r\nLeft=120\r\nDataPath=/club/log.mst\r\n");
  SettingsPlace place = Unwritable(t.File("opt"), t.File("xdg"), "");
  std::string ini = SettingsFileName(exe, place);
  ASSERT_EQ(ini, t.File("xdg/pemrick/pemrick.ini"));
  EXPECT_EQ(TempDir::Read(ini), TempDir::Read(t.File("opt/pemrick.ini")));

  ASSERT_TRUE(port::WritePrivateProfileStringA("Config", "Left", "300", ini.c_str()));
  ASSERT_TRUE(port::WritePrivateProfileStringA("Config", "Call", "JA1ABC", ini.c_str()));
  EXPECT_EQ(SettingsFileName(exe, place), ini);
  char value[1024];
  port::GetPrivateProfileStringA("Config", "Left", "100", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, "300");
  port::GetPrivateProfileStringA("Config", "DataPath", "", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, "/club/log.mst");
  port::GetPrivateProfileStringA("Config", "Call", "", value, sizeof value, ini.c_str());
  EXPECT_STREQ(value, "JA1ABC");
  // The file beside the program is left as it was.
  EXPECT_EQ(TempDir::Read(t.File("opt/pemrick.ini")),
            "[Config]\r\nLeft=120\r\nDataPath=/club/log.mst\r\n");
}

TEST(SettingsFile, NeverUnderUsrEvenWhereThatCanBeWritten) {
  // The superuser may write into /usr/bin, but what the package manager
  // owns stays its own: the settings go to the configuration folder, and
  // the folder under /usr is not even probed.  A folder merely named "usr"
  // elsewhere is an ordinary folder.
  TempDir t;
  std::vector<std::string> probed;
  SettingsPlace place;
  place.xdg_config_home = t.File("xdg");
  place.folder_writable = [&probed](const std::string& dir) {
    probed.push_back(dir);
    return true;
  };
  struct Case {
    std::string exe, expected;
  };
  const Case cases[] = {
      {"/usr/bin/pemrick", t.File("xdg/pemrick/pemrick.ini")},
      {"/usr/lib/x86_64-linux-gnu/pemrick/pemrick", t.File("xdg/pemrick/pemrick.ini")},
      {"/usr/pemrick", t.File("xdg/pemrick/pemrick.ini")},
      {t.File("usr/bin/pemrick"), t.File("usr/bin/pemrick.ini")},
      {"/usrlocal/pemrick", "/usrlocal/pemrick.ini"},
  };
  for (const Case& c : cases) {
    probed.clear();
    EXPECT_EQ(SettingsFileName(c.exe, place), c.expected) << c.exe;
    for (const std::string& dir : probed) {
      EXPECT_NE(dir.rfind("/usr/", 0), 0u) << c.exe << " probed " << dir;
    }
  }
}

TEST(HelpPage, BesideTheProgramFirstThenTheShareFolder) {
  TempDir t;
  fs::create_directories(t.File("both/bin"));
  fs::create_directories(t.File("both/share/pemrick"));
  TempDir::Write(t.File("both/bin/pemrick.html"), "beside");
  TempDir::Write(t.File("both/share/pemrick/pemrick.html"), "shared");
  fs::create_directories(t.File("usr/bin"));
  fs::create_directories(t.File("usr/share/pemrick"));
  TempDir::Write(t.File("usr/share/pemrick/pemrick.html"), "shared");
  fs::create_directories(t.File("usr/share/pemrick-club"));
  TempDir::Write(t.File("usr/share/pemrick-club/pemrick-club.html"), "shared");
  fs::create_directories(t.File("none/bin"));
  fs::create_directories(t.File("ホーム/bin"));
  fs::create_directories(t.File("ホーム/share/pemrick"));
  TempDir::Write(t.File("ホーム/share/pemrick/pemrick.html"), "shared");
  struct Case {
    std::string exe, expected;
  };
  const Case cases[] = {
      {t.File("both/bin/pemrick"), t.File("both/bin/pemrick.html")},
      {t.File("usr/bin/pemrick"), t.File("usr/share/pemrick/pemrick.html")},
      // A program of another name has its own page.
      {t.File("usr/bin/pemrick-club"), t.File("usr/share/pemrick-club/pemrick-club.html")},
      // Neither: the name beside the program, for the failure to show.
      {t.File("none/bin/pemrick"), t.File("none/bin/pemrick.html")},
      {Sjis(t.File("ホーム/bin/pemrick")), Sjis(t.File("ホーム/share/pemrick/pemrick.html"))},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpPageName(c.exe), c.expected) << c.exe;
}

}  // namespace
