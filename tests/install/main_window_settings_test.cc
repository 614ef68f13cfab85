// The real program start with its folder unwritable: the main window reads
// its settings from the configuration folder, opens the files named there
// without asking, and writes its keys (and the list window its "Ichiran")
// back there.  The program's "folder" is a regular file, which even the
// superuser running the tests cannot write into.
#include <gtest/gtest.h>

#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/pemrick.h"
#include "app/program.h"
#include "platform/port/profile.h"
#include "platform/testing/scripted_seam.h"
#include "tests/platform/temp_dir.h"
#include "zarnel50_writer.h"

namespace {

std::string Setting(const std::string& ini, const char* key) {
  char buffer[1024];
  port::GetPrivateProfileStringA("Config", key, "<absent>", buffer, sizeof buffer, ini.c_str());
  return buffer;
}

class ConfigHome {
 public:
  explicit ConfigHome(const std::string& path) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old, had_ = true;
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
  }
  ~ConfigHome() {
    if (had_) {
      setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST(MainWindowSettings, KeptInTheConfigurationFolderWhereTheProgramFolderIsUnwritable) {
  TempDir t;
  TempDir::Write(t.File("opt"), "");  // where the program's folder should be
  ConfigHome config(t.File("config"));

  std::unique_ptr<zarnel50::UserListWriter> users;
  ASSERT_TRUE(zarnel50::UserListWriter::Create(t.File("UserList.usr"), {}, &users).ok());
  ASSERT_TRUE(users->Add({"JA1AAA", "Taro"}).ok());
  ASSERT_TRUE(users->Commit().ok());
  std::unique_ptr<zarnel50::LogWriter> log;
  ASSERT_TRUE(zarnel50::LogWriter::Create(t.File("log.mst"), {}, &log).ok());
  zarnel50::LogRecord r;
  r.call = "JA1AAA";
  r.freq = "7";
  r.mode = "CW";
  ASSERT_TRUE(log->Add(r).ok());
  ASSERT_TRUE(log->Commit().ok());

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
    EXPECT_EQ(Pemrick1->IniFileName, ini);
    EXPECT_EQ(Pemrick1->Left(), 150);
    QTimer::singleShot(0, [] {
      Pemrick1->Edit3->SetText("JR1XYZ");  // once shown (showing fills the boxes)
      Pemrick1->Close();
    });
    program.Run();
  }
  EXPECT_EQ(Setting(ini, "Call"), "JR1XYZ");
  EXPECT_EQ(Setting(ini, "Left"), "150");
  EXPECT_NE(Setting(ini, "Ichiran"), "<absent>");  // the list window, at its destruction
  EXPECT_EQ(Setting(ini, "DataPath"), t.File("log.mst"));
}

}  // namespace
