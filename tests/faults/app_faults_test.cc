// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program against the operator's files under faults: a run that
// must leave the log and the user list exactly as they were, a user list
// whose index belongs to another list, a settings file that cannot be
// written, files cut short while the program runs, a hand-edited geometry
// value with extreme numbers, and texts that are not CP932.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/testing/screenshot.h"
#include "port/files.h"
#include "port/profile.h"
#include "tests/app/app_fixture.h"
#include "tests/support/log_files.h"
#include "windows/certificate_window.h"
#include "windows/contact_list_window.h"

namespace {

// What another program (or a backup tool) would see of a file: its bytes,
// size, inode and all three times.
struct FileState {
  std::string bytes;
  ino_t inode = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  bool operator==(const FileState& o) const {
    return bytes == o.bytes && inode == o.inode && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

std::map<std::string, FileState> Snapshot(const std::string& folder) {
  std::map<std::string, FileState> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    struct stat st;
    if (stat(e.path().c_str(), &st) != 0) continue;
    FileState f;
    if (S_ISREG(st.st_mode)) f.bytes = TempDir::Read(e.path().string());
    f.inode = st.st_ino;
    f.size = st.st_size;
    f.mtime = st.st_mtim;
    f.ctime = st.st_ctim;
    files[e.path().filename().string()] = f;
  }
  return files;
}

std::vector<std::string> Names(const std::map<std::string, FileState>& s) {
  std::vector<std::string> names;
  for (const auto& [name, state] : s) names.push_back(name);
  return names;
}

// Where the program's folder cannot be written, its settings go to the
// operator's configuration folder: the fixture's dir.File("config").
class AppFaultsTest : public AppTest {
 protected:
  // The operator's files in their own folder, apart from the program's.
  void MakeData(int users = 30, int records = 40) {
    std::filesystem::create_directories(dir.File("data"));
    users_ = MakeUserList(users, "data");
    log_ = MakeLog(records, "data/log.mst");
  }

  // Both awards, the list (drawn), each with and without conditions.
  void UseEverything() {
    MainWindow& w = Main();
    w.Show();
    int certificates = 0;
    seam.on_modal = [&](vcl::Form& f) {
      ++certificates;
      vcl::SaveScreenshot(f, "faults_certificate");
    };
    for (const char* freq : {"", "7"}) {
      w.controls().callSignBox->SetText("JA1AAA");
      w.controls().frequencyBox->SetText(freq);
      w.controls().modeBox->SetText(*freq ? "CW" : "");
      w.controls().stationAwardButton->click();
      w.controls().contactAwardButton->click();
      w.controls().contactListButton->click();
      if (ContactList().Visible()) vcl::SaveScreenshot(ContactList(), "faults_list");
    }
    EXPECT_EQ(certificates, 4);
  }

  // The program started from the folder "program", which the test made a
  // file, with the operator's files chosen in the dialogs.
  void StartFromUnwritableFolder() {
    seam.ChooseFile(users_);
    seam.ChooseFile(log_);
    program = std::make_unique<Program>(dir.File("program/pemrick"));
    RunningProgram() = program.get();
    program->Start();
    ASSERT_FALSE(program->application().Terminated());
  }

  void CloseProgram() {
    Main().Close();
    program.reset();  // the list window writes its geometry, then all go
  }

  std::string users_, log_;
};

TEST_F(AppFaultsTest, AWholeRunLeavesTheOperatorsFilesAsTheyWere) {
  MakeData();
  Settings(users_, log_, "Call=JA1AAA\n");
  auto before = Snapshot(dir.File("data"));
  ASSERT_EQ(Names(before),
            (std::vector<std::string>{"UserList.udx", "UserList.usr", "log.mst", "log.ndx"}));
  Start();
  ASSERT_FALSE(program->application().Terminated());
  UseEverything();
  EXPECT_TRUE(ContactList().Visible());
  CloseProgram();
  auto after = Snapshot(dir.File("data"));
  EXPECT_EQ(Names(after), Names(before));
  for (const auto& [name, state] : before) EXPECT_TRUE(after[name] == state) << name;
  EXPECT_EQ(Setting("Call"), "JA1AAA");  // the program's own file was written
}

TEST_F(AppFaultsTest, AUserIndexOfAnotherListIsTheOneFileDeleted) {
  MakeData();
  // Another list's index, copied beside this list.
  std::string other = MakeUserList(5, "other");
  std::filesystem::copy_file(port::ChangeFileExt(other, ".udx"), dir.File("data/UserList.udx"),
                             std::filesystem::copy_options::overwrite_existing);
  Settings(users_, log_);
  std::string settings = TempDir::Read(Ini());
  auto before = Snapshot(dir.File("data"));
  Start();
  EXPECT_TRUE(program->application().Terminated());
  ASSERT_EQ(seam.Messages().size(), 1u);
  EXPECT_EQ(seam.Messages()[0].text, S("一度、Zarnel/Winでユーザーリストを開いてください"));
  program->Run();
  program.reset();
  auto after = Snapshot(dir.File("data"));
  before.erase("UserList.udx");
  EXPECT_EQ(Names(after), Names(before));
  for (const auto& [name, state] : before) EXPECT_TRUE(after[name] == state) << name;
  // A termination writes no settings but the list window's geometry.
  EXPECT_EQ(Setting("LogUser_U"), users_);
  EXPECT_EQ(Setting("DataPath"), log_);
  EXPECT_EQ(Setting("Call"), "<absent>");
  EXPECT_EQ(TempDir::Read(Ini()).rfind(settings, 0), 0u);
}

// A record of the operator's own log that fails its check: its row, once
// drawn, shows nothing of it, and the program says so, naming the log and
// what to do, once.
TEST_F(AppFaultsTest, ADamagedLogIsNamedOnceWithWhatToDo) {
  MakeData(30, 40);
  std::string bytes = TempDir::Read(log_);
  // The texts of the last record end the heap (from byte 64, its size at 48).
  uint64_t heap_size;
  std::memcpy(&heap_size, bytes.data() + 48, 8);
  bytes[64 + heap_size - 2] = static_cast<char>(bytes[64 + heap_size - 2] ^ 0x01);
  TempDir::Write(log_, bytes);
  Settings(users_, log_);
  Start();
  ASSERT_FALSE(program->application().Terminated());
  MainWindow& w = Main();
  w.Show();
  w.controls().callSignBox->SetText("JA1AAA");
  w.controls().contactListButton->click();
  ASSERT_TRUE(ContactList().Visible());
  ContactList().controls().grid->SetRow(40);                 // the last record's row
  vcl::SaveScreenshot(ContactList(), "faults_damaged_log");  // draws the rows
  QCoreApplication::processEvents();
  ASSERT_EQ(seam.Messages().size(), 1u);
  const vcl::MessageRequest said = seam.Messages()[0];
  EXPECT_NE(said.text.find(S("QSOデータ「") + log_ + S("」が傷んでいます")), std::string::npos)
      << vcl::ToQt(said.text).toStdString();
  EXPECT_NE(said.text.find("znlog check " + log_), std::string::npos);
  EXPECT_EQ(said.icon, vcl::MsgIcon::kExclamation);
  // The list holds every record's row, the damaged one empty; asked again,
  // nothing more is said.
  EXPECT_EQ(ContactList().controls().grid->RowCount(), 41);  // the titles and 40 rows
  w.controls().contactListButton->click();
  w.controls().stationAwardButton->click();
  int damage_said = 0;
  for (const auto& m : seam.Messages())
    damage_said += m.text.find(S("傷んで")) != std::string::npos;
  EXPECT_EQ(damage_said, 1);
  CloseProgram();
}

// A record in the middle of the log, which the list takes from the tally
// section and reads only when its row is drawn: said then, once.
TEST_F(AppFaultsTest, ARowThatCannotBeReadWhenDrawnSaysTheLogIsDamaged) {
  MakeData(30, 40);
  std::string bytes = TempDir::Read(log_);
  bytes[64 + 1] = static_cast<char>(bytes[64 + 1] ^ 0x01);  // the texts of record 1
  TempDir::Write(log_, bytes);
  Settings(users_, log_);
  Start();
  ASSERT_FALSE(program->application().Terminated());
  // The library's own operations, uncounted: the list takes the tally
  // section, as the program does.
  Zn() = RealZnOps();
  MainWindow& w = Main();
  w.Show();
  w.controls().callSignBox->SetText("JA1AAA");
  w.controls().frequencyBox->SetText("7");
  w.controls().modeBox->SetText("CW");
  w.controls().contactListButton->click();
  ASSERT_TRUE(ContactList().Visible());
  ContactList().controls().grid->SetRow(1);                  // the first record's row
  vcl::SaveScreenshot(ContactList(), "faults_damaged_row");  // draws the rows
  QCoreApplication::processEvents();
  int damage_said = 0;
  for (const auto& m : seam.Messages())
    damage_said += m.text.find(S("傷んで")) != std::string::npos;
  EXPECT_EQ(damage_said, 1);
  ContactList().controls().grid->viewport()->repaint();
  QCoreApplication::processEvents();
  damage_said = 0;
  for (const auto& m : seam.Messages())
    damage_said += m.text.find(S("傷んで")) != std::string::npos;
  EXPECT_EQ(damage_said, 1);
  CloseProgram();
}

TEST_F(AppFaultsTest, ASettingsFolderThatCannotBeWrittenStopsNothing) {
  MakeData();
  // The program's folder is a file, and so is the configuration folder:
  // the settings file can be neither read nor written, by root neither.
  TempDir::Write(dir.File("program"), "not a folder");
  TempDir::Write(dir.File("config"), "not a folder either");
  auto before = Snapshot(dir.path());
  auto data_before = Snapshot(dir.File("data"));
  ASSERT_NO_FATAL_FAILURE(StartFromUnwritableFolder());
  EXPECT_EQ(TheSession().SettingsFileName(), dir.File("program/pemrick.ini"));
  EXPECT_EQ(int32_t{TheSession().UserListBlock.UserCount}, 30);
  EXPECT_EQ(int32_t{TheSession().LogBlock.RecordCount}, 40);
  UseEverything();
  CloseProgram();
  // The failed writes are not reported: the only messages are the
  // certificate's notices of a count below 100.
  for (const auto& m : seam.Messages()) EXPECT_EQ(m.caption, S("Zarnel ペムリック")) << m.text;
  auto after = Snapshot(dir.path());
  EXPECT_EQ(Names(after), Names(before));  // nothing half-written anywhere
  EXPECT_TRUE(after["program"] == before["program"]);
  EXPECT_TRUE(after["config"] == before["config"]);
  auto data_after = Snapshot(dir.File("data"));
  for (const auto& [name, state] : data_before) EXPECT_TRUE(data_after[name] == state) << name;
}

TEST_F(AppFaultsTest, AProgramFolderThatCannotBeWrittenKeepsSettingsInTheConfigFolder) {
  MakeData();
  TempDir::Write(dir.File("program"), "not a folder");
  ASSERT_NO_FATAL_FAILURE(StartFromUnwritableFolder());
  std::string ini = dir.File("config/pemrick/pemrick.ini");
  EXPECT_EQ(TheSession().SettingsFileName(), ini);
  Main().controls().callSignBox->SetText("JA1AAA");
  CloseProgram();
  char buffer[64];
  port::GetPrivateProfileStringA("Config", "Call", "", buffer, sizeof buffer, ini.c_str());
  EXPECT_STREQ(buffer, "JA1AAA");
}

TEST_F(AppFaultsTest, AReadOnlySettingsFileIsReadAndLeftAsItIs) {
  MakeData();
  Settings(users_, log_, "Call=JA1AAA\nLeft=50\n");
  chmod(Ini().c_str(), 0444);
  auto before = Snapshot(dir.path());
  Start();
  ASSERT_FALSE(program->application().Terminated());
  EXPECT_EQ(Main().Left(), 50);
  Main().controls().callSignBox->SetText("JR2XYZ");
  UseEverything();
  CloseProgram();
  auto after = Snapshot(dir.path());
  EXPECT_TRUE(after["pemrick.ini"] == before["pemrick.ini"]);
  EXPECT_EQ(Names(after), Names(before));
}

TEST_F(AppFaultsTest, FilesCutShortWhileTheProgramRunsCrashNothing) {
  MakeData(30, 400);
  Settings(users_, log_, "Call=JA1AAA\n");
  Start();
  ASSERT_FALSE(program->application().Terminated());
  Main().Show();
  Main().controls().callSignBox->SetText("JA1AAA");
  Main().controls().contactListButton->click();  // the list of the whole files, shown
  ASSERT_TRUE(ContactList().Visible());
  int32_t listed = static_cast<int32_t>(ContactList().Records().size());
  ASSERT_GT(listed, 0);
  // Another program cuts both files short in place.
  ASSERT_EQ(truncate(log_.c_str(), 0), 0);
  ASSERT_EQ(truncate(users_.c_str(), 64), 0);
  // The rows are drawn again (each read fails now), then everything is
  // asked once more.
  ContactList().controls().grid->viewport()->update();
  vcl::SaveScreenshot(ContactList(), "faults_list_cut_files");
  seam.on_modal = [](vcl::Form& f) { vcl::SaveScreenshot(f, "faults_certificate_cut_files"); };
  Main().controls().stationAwardButton->click();
  EXPECT_EQ(Certificate().Shown().AwardCount, 0);
  Main().controls().contactAwardButton->click();
  Main().controls().contactListButton->click();
  // The list that nothing matched leaves the previous one in place.
  EXPECT_EQ(static_cast<int32_t>(ContactList().Records().size()), listed);
  CloseProgram();
}

TEST_F(AppFaultsTest, AHandEditedGeometryWithExtremeNumbersIsSurvived) {
  MakeData();
  Settings(users_, log_,
           "Call=JA1AAA\nIchiran=-2147483648,2147483647,2147483647,2147483647,2147483647,"
           "2147483647,-2147483648,99999999999,1,0,2147483647,2147483647,2147483647,2147483647,"
           "2147483647,2147483647,2147483647,2147483647,2147483647,\n");
  Start();
  ASSERT_FALSE(program->application().Terminated());
  // Brought within what a window can be, so that no edge overflows (the
  // sanitizer build catches the overflow itself).
  EXPECT_EQ(ContactList().x(), -QWIDGETSIZE_MAX);
  EXPECT_EQ(ContactList().y(), QWIDGETSIZE_MAX);
  for (int32_t col = 1; col <= 15; ++col) {
    EXPECT_GE(ContactList().controls().grid->ColWidth(col), 2);
    EXPECT_LE(ContactList().controls().grid->ColWidth(col), QWIDGETSIZE_MAX);
  }
  EXPECT_EQ(ContactList().controls().grid->ColWidth(3), 64);  // a negative width counts as none
  Main().Show();
  Main().controls().contactListButton->click();
  // (Too large to render: the screenshot is not saved.)
  vcl::SaveScreenshot(ContactList(), "faults_list_extreme_geometry");
  CloseProgram();
  std::string written = Setting("Ichiran");
  EXPECT_FALSE(written.empty());
  EXPECT_LE(written.size(), 228u);
  EXPECT_EQ(written.back(), ',');
}

TEST_F(AppFaultsTest, TextsThatAreNotCp932AreShownAndCounted) {
  std::filesystem::create_directories(dir.File("data"));
  std::string users = dir.File("data/UserList.usr"), log = dir.File("data/log.mst");
  const std::string bad = "\x81\xFF\x80\xA0";  // no character among them
  ASSERT_TRUE(
      testsupport::WriteUsers(users, {{"JA1AAA", bad + "\x1b[2J" + "\x82"}, {"JA1" + bad, bad}})
          .ok());
  std::vector<testsupport::QsoTexts> qsos;
  for (const std::string& call : {std::string("JA1AAA"), "JA1" + bad}) {
    qsos.push_back({call, bad, bad, bad, bad, bad, 0, bad, bad, bad, bad, bad, bad, bad, bad});
  }
  ASSERT_TRUE(testsupport::WriteLog(log, qsos).ok());
  Settings(users, log, "Call=JA1AAA\n");
  Start();
  ASSERT_FALSE(program->application().Terminated());
  Main().Show();
  std::string holder;
  seam.on_modal = [&](vcl::Form& f) {
    holder = Certificate().Shown().HolderLine;
    vcl::SaveScreenshot(f, "faults_certificate_not_cp932");
  };
  Main().controls().stationAwardButton->click();
  EXPECT_EQ(Certificate().Shown().AwardCount, 2);  // both users worked
  EXPECT_EQ(holder.rfind("   JA1AAA", 0), 0u);
  Main().controls().contactListButton->click();
  EXPECT_EQ(ContactList().Records().size(), 2u);
  vcl::SaveScreenshot(ContactList(), "faults_list_not_cp932");
  CloseProgram();
}

}  // namespace
