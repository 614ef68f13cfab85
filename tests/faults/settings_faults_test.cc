// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file under faults: a place that cannot be written (also for
// root, who runs the tests in CI), a disk that fills up during the write,
// and a program killed at any moment while it writes.  A write either
// replaces the whole file or leaves it exactly as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "port/profile.h"
#include "tests/support/temp_dir.h"

using testsupport::TempDir;

namespace {

std::string Get(const std::string& file, const char* key, const char* section = "Config") {
  char buffer[1024];
  port::GetPrivateProfileStringA(section, key, "<absent>", buffer, sizeof buffer, file.c_str());
  return buffer;
}

const char kSettings[] = "[Config]\nLeft=120\nTop=80\nCall=JA1ABC\n";

// Places where the settings file cannot be written, whoever runs the
// program.  Each makes its place in `dir` and gives the settings file's
// name; the folder to watch for left-over files is `watch`.
struct Place {
  const char* name;
  std::string (*make)(const TempDir& dir, std::string* watch);
};

const Place kPlaces[] = {
    {"FolderIsAFile",
     [](const TempDir& dir, std::string* watch) {
       TempDir::Write(dir.File("folder"), "a file where the folder should be");
       *watch = dir.path();
       return dir.File("folder/pemrick.ini");
     }},
    {"FolderMissing",
     [](const TempDir& dir, std::string* watch) {
       *watch = dir.path();
       return dir.File("gone/pemrick.ini");
     }},
    {"FileIsAFolder",
     [](const TempDir& dir, std::string* watch) {
       mkdir(dir.File("pemrick.ini").c_str(), 0755);
       *watch = dir.path();
       return dir.File("pemrick.ini");
     }},
    {"FileReadOnly",
     [](const TempDir& dir, std::string* watch) {
       TempDir::Write(dir.File("pemrick.ini"), kSettings);
       chmod(dir.File("pemrick.ini").c_str(), 0444);
       *watch = dir.path();
       return dir.File("pemrick.ini");
     }},
    {"FolderOnReadOnlyFileSystem",
     [](const TempDir&, std::string* watch) {
       // No one creates files in /proc, root neither.
       *watch = "/proc/self";
       return std::string("/proc/self/pemrick.ini");
     }},
};

class UnwritablePlaceTest : public testing::TestWithParam<Place> {};

TEST_P(UnwritablePlaceTest, WriteFailsAndChangesNothing) {
  TempDir dir;
  std::string watch;
  std::string ini = GetParam().make(dir, &watch);
  struct stat before_st {};
  bool existed = stat(ini.c_str(), &before_st) == 0 && S_ISREG(before_st.st_mode);
  std::string before = existed ? TempDir::Read(ini) : "";
  std::set<std::string> names = testsupport::FolderNames(watch);

  EXPECT_FALSE(port::WritePrivateProfileStringA("Config", "Call", "JR2XYZ", ini.c_str()));
  EXPECT_FALSE(port::WritePrivateProfileStringA("Config", "Ichiran", "", ini.c_str()));

  EXPECT_EQ(testsupport::FolderNames(watch), names);  // no file left beside, none made
  if (existed) {
    EXPECT_EQ(TempDir::Read(ini), before);
    struct stat after_st {};
    ASSERT_EQ(stat(ini.c_str(), &after_st), 0);
    EXPECT_EQ(after_st.st_mtim.tv_nsec, before_st.st_mtim.tv_nsec);
    EXPECT_EQ(after_st.st_mtim.tv_sec, before_st.st_mtim.tv_sec);
    EXPECT_EQ(Get(ini, "Call"), "JA1ABC");  // still read as before
  } else {
    EXPECT_EQ(Get(ini, "Call"), "<absent>");
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, UnwritablePlaceTest, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<Place>& info) {
                           return std::string(info.param.name);
                         });

// A disk that fills up in the middle of the write: in a child process whose
// file size limit is below the new file's size (the limit holds for root
// too), the write fails; the old file stays whole and nothing is left
// beside it.
TEST(SettingsWriteTest, DiskFullDuringWriteKeepsTheOldFile) {
  TempDir dir;
  std::string ini = dir.File("pemrick.ini");
  TempDir::Write(ini, kSettings);
  std::string before = TempDir::Read(ini);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
    struct rlimit limit = {64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string value(900, '7');
    bool ok = port::WritePrivateProfileStringA("Config", "Ichiran", value.c_str(), ini.c_str());
    _exit(ok ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success";
  EXPECT_EQ(TempDir::Read(ini), before);
  EXPECT_EQ(testsupport::FolderNames(dir.path()), std::set<std::string>{"pemrick.ini"});
}

// A child writes the settings over and over, values long and short, and is
// killed (SIGKILL) at a random moment; each time the file must read whole:
// every key there, each with one of the values written.  Repeated with
// moments spread over the writes.
TEST(SettingsWriteTest, KillDuringWritesNeverLeavesAPartialFile) {
  TempDir dir;
  std::string ini = dir.File("pemrick.ini");
  TempDir::Write(ini, kSettings);
  std::vector<std::string> values;
  for (int i = 0; i < 8; ++i) {
    values.push_back(std::string(i % 2 ? 1000 : 3, static_cast<char>('a' + i)) + ",");
  }
  std::set<std::string> allowed(values.begin(), values.end());
  std::mt19937 rng(7);
  int partial = 0, killed_mid = 0;
  for (int round = 0; round < 40; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      for (size_t i = 0;; ++i) {
        const std::string& v = values[i % values.size()];
        port::WritePrivateProfileStringA("Config", "Ichiran", v.c_str(), ini.c_str());
        port::WritePrivateProfileStringA("Config", "Mode", v.c_str(), ini.c_str());
        if (i == 0) {
          char c = 1;
          if (write(ready[1], &c, 1) != 1) _exit(2);
        }
      }
    }
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);  // writing has begun
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The file as the next start of the program reads it.
    std::string text = TempDir::Read(ini);
    std::string ichiran = Get(ini, "Ichiran"), mode = Get(ini, "Mode");
    bool whole = Get(ini, "Left") == "120" && Get(ini, "Top") == "80" &&
                 Get(ini, "Call") == "JA1ABC" && allowed.count(ichiran) == 1 &&
                 allowed.count(mode) == 1 && !text.empty() && text.back() == '\n';
    partial += whole ? 0 : 1;
    EXPECT_TRUE(whole) << "round " << round << ":\n" << text;
    // A write killed before its rename leaves its temporary file beside.
    for (const std::string& n : testsupport::FolderNames(dir.path())) {
      if (n != "pemrick.ini") {
        ++killed_mid;
        unlink(dir.File(n).c_str());
      }
    }
  }
  EXPECT_EQ(partial, 0);
  RecordProperty("killed_before_rename", killed_mid);
}

// Found by fuzzing: a name whose last byte is a lone CP932 lead byte never
// matched itself, so each write added another section and the value was
// never read back.
TEST(SettingsNamesTest, NameEndingInALeadByteIsFoundAgain) {
  TempDir dir;
  std::string ini = dir.File("pemrick.ini");
  const char* section = "Config\x81";
  const char* key = "Call\x97";
  ASSERT_TRUE(port::WritePrivateProfileStringA(section, key, "JA1ABC", ini.c_str()));
  ASSERT_TRUE(port::WritePrivateProfileStringA(section, key, "JR2XYZ", ini.c_str()));
  EXPECT_EQ(Get(ini, key, section), "JR2XYZ");
  EXPECT_EQ(TempDir::Read(ini), std::string("[") + section + "]\n" + key + "=JR2XYZ\n");
}

// Found by fuzzing: the writer trimmed blanks around names and the reader
// did not, so a value written under " Config" or "Call " was never found.
TEST(SettingsNamesTest, NamesWithBlanksAroundReadWhatWasWrittenUnderThem) {
  TempDir dir;
  std::string ini = dir.File("pemrick.ini");
  ASSERT_TRUE(port::WritePrivateProfileStringA(" Config\t", "Call ", "JA1ABC", ini.c_str()));
  EXPECT_EQ(Get(ini, "Call ", " Config\t"), "JA1ABC");
  EXPECT_EQ(Get(ini, "Call"), "JA1ABC");
}

}  // namespace
