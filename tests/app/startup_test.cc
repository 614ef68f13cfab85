// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The program start and FormCreate: the version check, the settings file's
// name, the position, the user-list and log loops and the index check.
#include <QObject>
#include <cstdio>
#include <filesystem>

#include "port/files.h"
#include "tests/app/app_fixture.h"
#include "windows/certificate_window.h"
#include "windows/contact_list_window.h"
#include "windows/main_window_texts.h"

namespace {

using Kind = vcl::ScriptedSeam::Kind;

TEST_F(AppTest, NoSettingsFileAsksForUserListThenLogAtOnce) {
  std::string users = MakeUserList(5);
  std::string log = MakeLog(3);
  // The scripted answers are used up in the order given, so the first goes to the user-list dialog
  // and the second to the log dialog.
  seam.ChooseFile(users);
  seam.ChooseFile(log);
  Start();
  EXPECT_FALSE(program->application().Terminated());
  EXPECT_EQ(TheSession().SettingsFileName(), Ini());
  // Without a settings file no position is stored, and the window takes 100 for both.
  EXPECT_EQ(Main().Left(), 100);
  EXPECT_EQ(Main().Top(), 100);
  // The empty name is tried for the user list, but not for the log.
  EXPECT_EQ(Calls().user_open, (std::vector<std::string>{"", users}));
  EXPECT_EQ(Calls().zarnel_open, (std::vector<std::string>{log}));
  ASSERT_EQ(seam.shown.size(), 2u);
  const auto& d1 = seam.shown[0];
  EXPECT_EQ(d1.name, "userListDialog");
  EXPECT_EQ(d1.title, S("ザーネル・ユーザーリストを開く"));
  EXPECT_EQ(d1.filter,
            S("開けるファイル (UserList.usr *.csv *.tsv *.txt)|UserList.usr;*.csv;*.tsv;*.txt|"
              "ﾕｰｻﾞｰ･ﾘｽﾄ|UserList.usr|CSV (*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt"));
  EXPECT_EQ(d1.default_ext, "USR");
  EXPECT_EQ(d1.file_name, "UserList.usr");
  EXPECT_EQ(d1.initial_dir, "");
  const auto& d2 = seam.shown[1];
  EXPECT_EQ(d2.name, "logDialog");
  EXPECT_EQ(d2.title, S("QSOデータのオープン"));
  EXPECT_EQ(d2.filter, S("開けるファイル (*.mst *.adi *.adif *.adx *.csv *.tsv *.txt)|"
                         "*.mst;*.adi;*.adif;*.adx;*.csv;*.tsv;*.txt|"
                         "データを開く|*.mst|ADIF (*.adi;*.adif;*.adx)|*.adi;*.adif;*.adx|"
                         "CSV (*.csv;*.tsv;*.txt)|*.csv;*.tsv;*.txt"));
  EXPECT_EQ(d2.default_ext, "MST");
  EXPECT_EQ(d2.file_name, "*.MST");
  EXPECT_EQ(d2.initial_dir, "");
  // Both choices end up in a settings file that did not exist before the start.
  EXPECT_EQ(Setting("LogUser_U"), users);
  EXPECT_EQ(Setting("DataPath"), log);
  EXPECT_EQ(TheSession().UserListBlock.UserCount, 5);
  EXPECT_EQ(int32_t{TheSession().LogBlock.RecordCount}, 3);  // a copy: the field is not aligned
}

// Three attempts are made: the stored name, the broken file and the good list. The last two come
// from dialogs, and each dialog starts in the folder of the name tried before it.
TEST_F(AppTest, UserListLoopStoresEveryChoiceAndStartsInItsFolder) {
  std::string users = MakeUserList(2, "lists");
  std::string broken = dir.File("lists/broken/UserList.usr");
  std::filesystem::create_directories(dir.File("lists/broken"));
  TempDir::Write(broken, "not a user list");
  // The folder "gone" is never made. The dialog is still given it below, so its folder comes from
  // the stored path's text and not from the disk.
  Settings(dir.File("gone/UserList.usr"), MakeLog(1));
  seam.ChooseFile(broken);
  seam.ChooseFile(users);
  Start();
  EXPECT_FALSE(program->application().Terminated());
  EXPECT_EQ(Calls().user_open.size(), 3u);
  ASSERT_EQ(seam.OpenDialogCount(), 2);
  // shown[0]: the message that the stored list is gone.
  EXPECT_EQ(seam.shown[1].initial_dir, dir.File("gone"));
  EXPECT_EQ(seam.shown[2].initial_dir, dir.File("lists/broken"));
  EXPECT_EQ(seam.shown[2].file_name, broken);  // the file chosen last
  // The later choice has replaced the broken one in the settings.
  EXPECT_EQ(Setting("LogUser_U"), users);
  // Before each attempt the block is readied.
  EXPECT_EQ(TheSession().UserListBlock.AccessValue, ZN_ACCESS_VALUE);
}

TEST_F(AppTest, FilesTheSettingsNameThatAreGoneAreReportedOnceBeforeTheirDialogs) {
  std::string users = MakeUserList(2, "lists");
  std::string broken = dir.File("lists/broken/UserList.usr");
  std::filesystem::create_directories(dir.File("lists/broken"));
  TempDir::Write(broken, "not a user list");
  std::string log = MakeLog(1);
  // This folder exists and only the log in it is missing. The blank in the log's name checks that
  // a stored path is read back whole.
  std::filesystem::create_directories(dir.File("old"));
  const std::string gone_users = dir.File("gone/UserList.usr");
  const std::string gone_log = dir.File("old/my log.adi");
  Settings(gone_users, gone_log);
  seam.ChooseFile(broken);  // no message for a file chosen that does not open
  seam.ChooseFile(users);
  seam.ChooseFile(log);
  Start();
  ASSERT_FALSE(program->application().Terminated());
  std::vector<Kind> kinds;
  for (const auto& s : seam.shown) kinds.push_back(s.kind);
  // The stored list is reported, the broken and the good list are chosen, then the stored log is
  // reported and the last dialog finds a new one. The broken choice adds a dialog but no message.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kMessage, Kind::kOpenDialog, Kind::kOpenDialog,
                                      Kind::kMessage, Kind::kOpenDialog}));
  auto messages = seam.Messages();
  ASSERT_EQ(messages.size(), 2u);
  // Both messages close with the same text, so only the first sentence and the path differ.
  const std::string after =
      S("\n\n移動したか、名前を変えたかもしれません。次の画面で選び直してください。");
  EXPECT_EQ(messages[0].text,
            S("設定に記録されたユーザーリストが見つかりません。\n") + gone_users + after);
  EXPECT_EQ(messages[1].text,
            S("設定に記録されたQSOデータが見つかりません。\n") + gone_log + after);
  for (const auto& m : messages) {
    EXPECT_EQ(m.caption, S("ペムリック"));
    EXPECT_EQ(m.icon, vcl::MsgIcon::kInformation);
  }
  // The log dialog starts in the folder of the log the settings named.
  EXPECT_EQ(seam.shown[4].initial_dir, dir.File("old"));
  EXPECT_EQ(Setting("DataPath"), log);
}

TEST_F(AppTest, CancelledUserListEndsProgramAndKeepsOtherKeys) {
  std::string broken = dir.File("UserList.usr");
  TempDir::Write(broken, "not a user list");
  // No user list is named here, so no message about a missing one is due before the first dialog.
  WriteIni("[Config]\nCall=JA1ZZZ\nMode=CW\nFreq=7\nLeft=10\nTop=20\n");
  seam.ChooseFile(broken);
  seam.CancelDialog();
  Start();
  EXPECT_TRUE(program->application().Terminated());
  // The choice was stored although the file did not open, and cancelling the next dialog does not
  // take it back.
  EXPECT_EQ(Setting("LogUser_U"), broken);
  // The log's turn comes only after a user list is open, so no log was tried.
  EXPECT_TRUE(Calls().zarnel_open.empty());
  EXPECT_TRUE(program->certificate_window() != nullptr &&
              program->contact_list_window() != nullptr);  // still made
  program->Run();  // shows the window once and ends by itself
  // Read after Run, so that a write on the way out would show as a changed value. The position
  // must stay 10 and 20, too.
  EXPECT_EQ(Setting("Call"), "JA1ZZZ");
  EXPECT_EQ(Setting("Mode"), "CW");
  EXPECT_EQ(Setting("Freq"), "7");
  EXPECT_EQ(Setting("Left"), "10");
  EXPECT_EQ(Setting("Top"), "20");
  // No list was ever opened, so there is none to close.
  EXPECT_EQ(Calls().user_close, 0);
}

TEST_F(AppTest, CancelledLogClosesUserListAndEndsProgram) {
  std::string users = MakeUserList(3);
  std::string broken = dir.File("broken.mst");
  TempDir::Write(broken, "not a log");
  // The list is good and opens at once, so both dialogs below belong to the log.
  Settings(users, dir.File("gone.mst"));
  seam.ChooseFile(broken);
  seam.CancelDialog();
  Start();
  EXPECT_TRUE(program->application().Terminated());
  // A stored name is tried even when its file is gone, unlike the empty name in the first test.
  EXPECT_EQ(Calls().zarnel_open, (std::vector<std::string>{dir.File("gone.mst"), broken}));
  // The list was open when the log dialog was cancelled, and it must be closed once, not left open
  // or closed twice.
  EXPECT_EQ(Calls().user_close, 1);
  // As with the user list, the broken choice stays stored after the cancel.
  EXPECT_EQ(Setting("DataPath"), broken);
  ASSERT_EQ(seam.OpenDialogCount(), 2);
  // shown[0]: the message that the stored log is gone.
  EXPECT_EQ(seam.shown[2].file_name, broken);
  EXPECT_EQ(seam.shown[2].initial_dir, dir.path());
}

TEST_F(AppTest, UnusableIndexIsDeletedAndProgramEnds) {
  std::string users = MakeUserList(3);
  std::string index = port::ChangeFileExt(users, ".udx");
  // The index lies beside the list under the same name with another extension, and only its
  // content is spoilt. The list itself stays good.
  TempDir::Write(index, "not an index");
  Settings(users, MakeLog(1));
  Start();
  EXPECT_TRUE(program->application().Terminated());
  auto messages = seam.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, S("一度、Zarnel/Winでユーザーリストを開いてください"));
  EXPECT_EQ(messages[0].caption, S("ペムリック"));
  EXPECT_EQ(messages[0].icon, vcl::MsgIcon::kInformation);
  // Only the index may go: it can be built again from the list, while the list holds the user's
  // data.
  EXPECT_FALSE(port::FileExists(index));
  EXPECT_TRUE(port::FileExists(users));
  // The list had been opened before its index was found unusable, so it is closed once. The check
  // comes before the log, which is therefore never tried.
  EXPECT_EQ(Calls().user_close, 1);
  EXPECT_TRUE(Calls().zarnel_open.empty());
  // The stored name is kept, so the next start tries the same list again.
  EXPECT_EQ(Setting("LogUser_U"), users);
}

// A settings file edited as UTF-8 holds the list's folder in UTF-8: the
// library opens the list by those bytes, and the index check deletes the
// index the library read, not a name it never used.
TEST_F(AppTest, UnusableIndexIsDeletedWhenTheListsPathIsStoredInUtf8) {
  const std::string folder = dir.File("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF");  // データ
  std::filesystem::create_directory(folder);
  const std::string made = MakeUserList(3);
  const std::string users = folder + "/UserList.usr";
  // The list is made under its plain path first and then moved, so the bytes of the folder's name
  // come from this test alone.
  std::filesystem::rename(made, users);
  const std::string index = folder + "/UserList.udx";
  TempDir::Write(index, "not an index");
  Settings(users, MakeLog(1));
  Start();
  EXPECT_TRUE(program->application().Terminated());
  EXPECT_EQ(seam.Messages().size(), 1u);
  // A name converted to CP932 on the way would miss this file and leave it in place.
  EXPECT_FALSE(std::filesystem::exists(index));
  EXPECT_TRUE(std::filesystem::exists(users));
}

TEST_F(AppTest, IndexCheckNeverDeletesTheListItself) {
  // A list stored under a name ending in ".udx": its index name is its own.
  std::string users = MakeUserList(3);
  std::string odd = dir.File("copy.udx");
  std::filesystem::copy_file(users, odd);
  Settings(odd, MakeLog(1));
  Start();
  // The start ends as with any unusable index, with one message, but here there is nothing that
  // may be deleted.
  EXPECT_TRUE(program->application().Terminated());
  EXPECT_EQ(seam.Messages().size(), 1u);
  EXPECT_TRUE(port::FileExists(odd));
}

struct VersionCase {
  int32_t version;
  bool refused;
};

class VersionTest : public AppTest, public testing::WithParamInterface<VersionCase> {};

// Runs the start once for each version. A refused one must stop before any file is opened and
// leave the folder as it was, while an accepted one must open both files without a dialog.
TEST_P(VersionTest, OlderThan52402IsRefused) {
  // Set after the fixture's constructor, which resets the version, and before Start.
  Calls().version = GetParam().version;
  Settings(MakeUserList(2), MakeLog(2), "Call=JA1ZZZ\n");
  auto files = [this] {
    // Counts the entries directly in the test's folder. A default iterator marks the end, and
    // sub-folders are not entered.
    return std::distance(std::filesystem::directory_iterator(dir.path()), {});
  };
  // Taken after the list, the log and the settings file are written, so a later difference can
  // only come from the program.
  const auto files_before = files();
  Start();
  EXPECT_EQ(program->application().Terminated(), GetParam().refused);
  if (GetParam().refused) {
    auto messages = seam.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, S("最新のZARNEL50.DLLを使ってください"));
    EXPECT_EQ(messages[0].caption, S("ペムリック"));
    EXPECT_EQ(messages[0].icon, vcl::MsgIcon::kStop);
    // The version is checked before the settings file gets its name, and the empty name is what
    // keeps later reads and writes from reaching a file.
    EXPECT_TRUE(TheSession().SettingsFileName().empty());
    EXPECT_TRUE(Calls().user_open.empty());
    program->Run();
    EXPECT_EQ(Main().controls().callSignBox->Text(), "");        // no settings file is read
    TheSession().WriteSetting("Config", "Ichiran", "1,2,3,4,");  // nor written
    EXPECT_EQ(files(), files_before);
    // Ended here and not in the fixture's destructor, so that anything written while closing would
    // show in the check that follows.
    program.reset();
    EXPECT_EQ(Setting("Call"), "JA1ZZZ");
  } else {
    EXPECT_TRUE(seam.shown.empty());
  }
}

// The values lie on both sides of the limit and on it. The -1 requires a signed comparison: as
// unsigned it would be 0xFFFFFFFF and pass for newer than 0x52402.
INSTANTIATE_TEST_SUITE_P(Versions, VersionTest,
                         testing::Values(VersionCase{0x52401, true}, VersionCase{0x52402, false},
                                         VersionCase{0x52403, false}, VersionCase{-1, true}),
                         [](const testing::TestParamInfo<VersionCase>& info) {
                           // Version52401, ..., VersionMinus1
                           int32_t v = info.param.version;
                           char hex[16];
                           // GoogleTest allows no minus sign in a test name, so the sign is spelt
                           // out and the number printed without it: -1 becomes VersionMinus1.
                           snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(v < 0 ? -v : v));
                           return std::string(v < 0 ? "VersionMinus" : "Version") + hex;
                         });

TEST_F(AppTest, PositionIsTakenAsStored) {
  std::string users = MakeUserList(1);
  std::string log = MakeLog(1);
  // Neither value is moved to fit a screen: a large one and a negative one must both come through
  // unchanged.
  Settings(users, log, "Left=5000\nTop=-300\n");
  Start();
  EXPECT_EQ(Main().Left(), 5000);
  EXPECT_EQ(Main().Top(), -300);
}

TEST_F(AppTest, WindowsAreMadeInOrderAndDestroyedInReverse) {
  StartOpen();
  std::vector<std::string> destroyed;
  // Watches three of the windows, listed in the order in which they are made. The summary window
  // is not watched.
  for (QObject* w : {static_cast<QObject*>(&Main()), static_cast<QObject*>(&Certificate()),
                     static_cast<QObject*>(&ContactList())}) {
    // The name is copied now, because by the time the signal comes the window is already being
    // taken apart.
    std::string name = w->objectName().toStdString();
    QObject::connect(w, &QObject::destroyed, [&destroyed, name] { destroyed.push_back(name); });
  }
  EXPECT_EQ(program->application().MainForm(), &Main());
  EXPECT_EQ(program->application().Title(), S("ペムリック"));
  // Must happen inside the test: the handlers write to the local list, which would be gone by the
  // time the fixture's destructor ran.
  program.reset();
  // QObject sends the signal from its own destructor, so the list holds the order in which the
  // windows really went, last made first.
  EXPECT_EQ(destroyed,
            (std::vector<std::string>{"contactListWindow", "certificateWindow", "mainWindow"}));
}

}  // namespace
