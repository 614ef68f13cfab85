// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/app/app_fixture.h"

#include <cstdio>
#include <filesystem>

#include "port/profile.h"
#include "tests/support/log_files.h"

// The counting operations capture nothing, so they reach their record through this one static,
// which all tests of the process share.
LibraryCalls& Calls() {
  static LibraryCalls calls;
  return calls;
}

void CountLibraryCalls() {
  // Wipes what an earlier test left and puts the version back, so a test that wants another
  // version must set it after this.
  Calls() = LibraryCalls();
  ZnOps& ops = Zn();
  // Answered from the record and not passed on, so that a test can play any library version.
  ops.GetZndllVersion = [] { return Calls().version; };
  ops.User_open = [](int32_t a, int32_t b, UserListBlock* block, const char* path) {
    // Noted before the call is passed on, so attempts that fail are listed too.
    Calls().user_open.push_back(path);
    return RealZnOps().User_open(a, b, block, path);
  };
  ops.User_close = [](UserListBlock* block) {
    ++Calls().user_close;
    return RealZnOps().User_close(block);
  };
  ops.User_Seek = [](UserListBlock* block, const char* call) {
    Calls().user_seek.push_back(call);
    return RealZnOps().User_Seek(block, call);
  };
  ops.ZarnelOpen = [](int32_t a, LogBlock* block, const char* path, int32_t b) {
    Calls().zarnel_open.push_back(path);
    return RealZnOps().ZarnelOpen(a, block, path, b);
  };
  ops.ZarnelClose = [](LogBlock* block, int32_t zero) {
    ++Calls().zarnel_close;
    return RealZnOps().ZarnelClose(block, zero);
  };
}

std::string UserCall(int i) {
  char call[16];
  // The digit runs through 1 to 9 and the letters count in base 26: i = 27 gives JA1ABB. The
  // letters alone keep calls apart up to i = 17575.
  snprintf(call, sizeof call, "JA%d%c%c%c", 1 + i % 9, 'A' + i / 676 % 26, 'A' + i / 26 % 26,
           'A' + i % 26);
  return call;
}

AppTest::AppTest() {
  // The counting operations go in last, on top of the scope that restores Zn() afterwards.
  scoped_seam = std::make_unique<vcl::ScopedSeam>(&seam);
  scoped_ops = std::make_unique<ScopedZnOps>();
  CountLibraryCalls();
}

AppTest::~AppTest() {
  // The program goes first, so that whatever it closes still passes through the seam and the
  // counted operations.
  program.reset();
  RunningProgram() = nullptr;
  scoped_ops.reset();
}

std::string AppTest::Setting(const char* key, const char* def) const {
  char buffer[1024];
  // A key that is not there comes back as `def`, which lets a test tell it from an empty value.
  port::GetPrivateProfileStringA("Config", key, def, buffer, sizeof buffer, Ini().c_str());
  return buffer;
}

std::string AppTest::MakeUserList(int count, const std::string& sub) {
  std::string folder = dir.path();
  if (!sub.empty()) {
    folder += "/" + sub;
    std::filesystem::create_directories(folder);
  }
  std::string path = folder + "/UserList.usr";
  std::vector<std::string> calls;
  for (int i = 0; i < count; ++i) calls.push_back(UserCall(i));
  const std::string name = S("山田");
  std::vector<zarnel50::UserEntry> users;
  // All users share one name, stored in CP932.
  for (const std::string& call : calls) users.push_back({call, name});
  EXPECT_TRUE(testsupport::WriteUsers(path, users, /*replace=*/true).ok());
  return path;
}

std::string AppTest::MakeLog(int records, const std::string& name) {
  std::string path = dir.File(name);
  const testsupport::QsoTexts qso{
      .call = "JA1AAA", .date = "24/03/05", .time = "12:00", .freq = "7", .mode = "CW"};
  // Every record is the same contact with JA1AAA, the list's first user, so the log holds one
  // station only.
  EXPECT_TRUE(testsupport::WriteLog(path, std::vector<testsupport::QsoTexts>(records, qso),
                                    /*replace=*/true)
                  .ok());
  return path;
}

void AppTest::Settings(const std::string& users, const std::string& log, const std::string& extra) {
  // The extra lines fall under [Config] as well and must bring their own line ends.
  WriteIni("[Config]\nLogUser_U=" + users + "\nDataPath=" + log + "\n" + extra);
}

void AppTest::Start() {
  program = std::make_unique<Program>(Exe());
  // Set before Start, so that code run during the start can already find the program.
  RunningProgram() = program.get();
  program->Start();
}

void AppTest::StartOpen(int users, int records) {
  Settings(MakeUserList(users), MakeLog(records));
  Start();
  // A failed ASSERT leaves only this function, and the calling test runs on.
  ASSERT_FALSE(program->application().Terminated());
  ASSERT_TRUE(seam.shown.empty());
}
