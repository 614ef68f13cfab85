// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Another program changes the log or the user list while both are open: it
// cuts a file short in place, or renames another file over it.  Whatever it
// does, no operation may crash, and every read either fails or gives what
// the file held when it was opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "logaccess/qso_field_text.h"
#include "query/questions.h"
#include "tests/support/zn_test_support.h"
#include "zarnel50.h"
#include "zarnel50_writer.h"

namespace {

using zntest::Contact;
using zntest::User;

// Everything the program can read from the two open files, one text per
// step; an empty text is a step that failed (or found nothing).
struct Readings {
  std::vector<std::string> readv;      // ZNW_readv of records 1..count
  std::vector<std::string> read;       // ZNW_read of records 1..count
  std::vector<std::string> by_call;    // ZNW_seek("") then ZNW_skip, in call-sign order
  std::vector<std::string> keys;       // idx_search("") then idx_next, with Idx_KeyRead
  std::vector<std::string> seek;       // ZNW_seek of each logged call sign
  std::vector<std::string> users;      // User_Read of users 1..count
  std::vector<std::string> user_seek;  // User_Seek of each listed call sign
};

std::string ViewText(const QsoView& v) {
  std::string s;
  for (int f = 1; f <= 15; ++f) s += QsoFieldText(v, f) + "|";
  return s;
}

std::string CurrentText(const LogBlock& b) {
  return std::string(b.Current.Call) + "|" + (b.Current.Freq ? b.Current.Freq : "") + "|" +
         (b.Current.Mode ? b.Current.Mode : "");
}

std::string UserText(const UserListBlock& u) {
  return std::string(u.UserCall, strnlen(u.UserCall, sizeof u.UserCall)) + "|" +
         std::string(u.UserName, strnlen(u.UserName, sizeof u.UserName));
}

Readings ReadAll(LogBlock* log, UserListBlock* users, int records, int listed,
                 const std::vector<std::string>& calls,
                 const std::vector<std::string>& user_calls) {
  Readings r;
  for (int n = 1; n <= records; ++n) {
    QsoView v{};
    r.readv.push_back(ZNW_readv(log, n, &v) == 0 ? ViewText(v) : "");
    r.read.push_back(ZNW_read(log, n, ZN_READ_MODE) == 0
                         ? std::string(log->ReadCall) + "|" + CurrentText(*log)
                         : "");
  }
  if (ZNW_seek(log, "", ZN_ORDER_CALL) == 0) {
    do {
      r.by_call.push_back(CurrentText(*log));
    } while (ZNW_skip(log, 1, ZN_ORDER_CALL) == 0 && r.by_call.size() <= size_t(records));
  }
  if (idx_search(&log->CallIndex, "", 0) != 0) {
    do {
      char key[ZN_INDEX_KEY_SIZE];
      r.keys.push_back(Idx_KeyRead(key, log, ZN_ORDER_CALL) == 1 ? key : "");
    } while (idx_next(&log->CallIndex) > 0 && r.keys.size() <= size_t(records));
  }
  for (const std::string& c : calls) {
    r.seek.push_back(ZNW_seek(log, c.c_str(), ZN_ORDER_CALL) == 0 ? CurrentText(*log) : "");
  }
  for (int n = 1; n <= listed; ++n) {
    r.users.push_back(User_Read(ZN_USER_READ_MODE, n, users) == 0 ? UserText(*users) : "");
  }
  for (const std::string& c : user_calls) {
    r.user_seek.push_back(User_Seek(users, c.c_str()) > 0 ? UserText(*users) : "");
  }
  return r;
}

// Each step after the change failed or read what it read before it.
void ExpectFailedOrOld(const std::vector<std::string>& before,
                       const std::vector<std::string>& after, const char* what) {
  ASSERT_LE(after.size(), before.size()) << what;
  for (size_t i = 0; i < after.size(); ++i) {
    if (!after[i].empty()) {
      EXPECT_EQ(after[i], before[i]) << what << " step " << i;
    }
  }
}

// What the other program does.
enum class Change {
  kCutToZero,
  kCutToHeader,
  kCutInHalf,
  kCutOneByte,
  kReplaced,        // another file of the same kind renamed over it
  kRewrittenZeros,  // overwritten in place with zeros, same size
};

struct Case {
  const char* name;
  const char* file;  // which of the four files
  Change change;
};

class ChangedWhileOpenTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    for (int i = 0; i < 300; ++i) {
      char call[16];
      snprintf(call, sizeof call, "JA%d%c%c%c", 1 + i % 9, 'A' + i / 676 % 26, 'A' + i / 26 % 26,
               'A' + i % 26);
      users_.push_back({call, "\x8e\x52\x93\x63"});  // 山田
      Contact c(call, i % 2 ? "7.05" : "14.1", i % 3 ? "CW" : "SSB");
      c.name = "\x91\xbe\x98\x59";  // 太郎
      c.remarks1 = std::string(200, 'r');
      contacts_.push_back(c);
      contacts_.push_back(Contact(std::string(call) + "/1", "21", "FT8"));
    }
    for (const Contact& c : contacts_) calls_.push_back(c.call);
    for (const User& u : users_) user_calls_.push_back(u.call);
    files_ = zntest::MakeFiles(dir_, users_, contacts_);
    ASSERT_EQ(int32_t{files_->log()->RecordCount}, int32_t(contacts_.size()));
  }

  Readings Read() {
    return ReadAll(files_->log(), files_->users(), int(contacts_.size()), int(users_.size()),
                   calls_, user_calls_);
  }

  void Apply(const Case& c) {
    std::string path = dir_.File(c.file);
    auto size = std::filesystem::file_size(path);
    switch (c.change) {
      case Change::kCutToZero:
        ASSERT_EQ(truncate(path.c_str(), 0), 0);
        break;
      case Change::kCutToHeader:
        ASSERT_EQ(truncate(path.c_str(), 64), 0);
        break;
      case Change::kCutInHalf:
        ASSERT_EQ(truncate(path.c_str(), off_t(size / 2)), 0);
        break;
      case Change::kCutOneByte:
        ASSERT_EQ(truncate(path.c_str(), off_t(size - 1)), 0);
        break;
      case Change::kReplaced: {
        // The other program writes a whole new pair beside and renames it in.
        zntest::TempDir other;
        std::vector<Contact> contacts(50, Contact("JR2XYZ", "50.1", "FM"));
        std::vector<User> users(20, User{"JR2XYZ", "X"});
        std::string error;
        ASSERT_TRUE(zntest::WriteLog(other.File("log.mst"), contacts, &error)) << error;
        ASSERT_TRUE(zntest::WriteUsers(other.File("UserList.usr"), users, &error)) << error;
        std::filesystem::path from(c.file);
        // Both files of the pair go, data file first, as any writer would.
        bool log = from.extension() == ".mst" || from.extension() == ".ndx";
        for (const char* name : log ? std::vector<const char*>{"log.mst", "log.ndx"}
                                    : std::vector<const char*>{"UserList.usr", "UserList.udx"}) {
          ASSERT_EQ(std::rename(other.File(name).c_str(), dir_.File(name).c_str()), 0);
        }
        break;
      }
      case Change::kRewrittenZeros: {
        int fd = open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        std::string zeros(size, '\0');
        ASSERT_EQ(pwrite(fd, zeros.data(), zeros.size(), 0), ssize_t(zeros.size()));
        close(fd);
        break;
      }
    }
  }

  zntest::TempDir dir_;
  std::vector<User> users_;
  std::vector<Contact> contacts_;
  std::vector<std::string> calls_, user_calls_;
  std::unique_ptr<zntest::OpenedFiles> files_;
};

TEST_P(ChangedWhileOpenTest, EveryReadFailsOrSeesTheOldFile) {
  const Case& c = GetParam();
  Readings before = Read();
  ASSERT_FALSE(before.readv.front().empty());
  ASSERT_EQ(before.by_call.size(), contacts_.size());
  int32_t station = ChooseQuestions(files_->users(), files_->log())
                        ->CountAward(AwardKind::kStation, Conditions{}, nullptr);
  RecordTable table;
  int32_t listed =
      ChooseQuestions(files_->users(), files_->log())->ScanLog(Conditions{}, nullptr, &table);

  Apply(c);
  Readings after = Read();
  // Twice: a damaged file stays damaged, and nothing that failed recovers
  // into something wrong.
  Readings again = Read();
  // The program's own walks run to their end.
  EXPECT_LE(ChooseQuestions(files_->users(), files_->log())
                ->CountAward(AwardKind::kStation, Conditions{}, nullptr),
            station);
  EXPECT_LE(ChooseQuestions(files_->users(), files_->log())->ScanLog(Conditions{}, nullptr, &table),
            listed);
  // A file rewritten in place is read as it is now, each record checked as
  // it is read; only that nothing crashed counts there.
  if (c.change == Change::kRewrittenZeros) return;
  for (const Readings* r : {&after, &again}) {
    ExpectFailedOrOld(before.readv, r->readv, "ZNW_readv");
    ExpectFailedOrOld(before.read, r->read, "ZNW_read");
    ExpectFailedOrOld(before.by_call, r->by_call, "call-sign order");
    ExpectFailedOrOld(before.keys, r->keys, "index keys");
    ExpectFailedOrOld(before.seek, r->seek, "ZNW_seek");
    ExpectFailedOrOld(before.users, r->users, "User_Read");
    ExpectFailedOrOld(before.user_seek, r->user_seek, "User_Seek");
  }
  if (c.change == Change::kReplaced) {
    // A file renamed over the open one leaves the open one as it was.
    EXPECT_EQ(after.readv, before.readv);
    EXPECT_EQ(after.users, before.users);
  }
}

TEST_P(ChangedWhileOpenTest, ClosingAndOpeningAgainTakesTheFileAsItNowIs) {
  const Case& c = GetParam();
  Apply(c);
  Read();
  EXPECT_EQ(ZarnelClose(files_->log(), 0), 0);
  EXPECT_EQ(User_close(files_->users()), 0);
  auto log = std::make_unique<LogBlock>();
  UserListBlock users{};
  users.AccessValue = ZN_ACCESS_VALUE;
  int32_t log_open = ZarnelOpen(0, log.get(), dir_.File("log.mst").c_str(), 0);
  int32_t users_open = User_open(0, 0, &users, dir_.File("UserList.usr").c_str());
  std::string file = c.file;
  bool data_cut = c.change != Change::kReplaced && (file == "log.mst" || file == "UserList.usr");
  bool index_cut = c.change != Change::kReplaced && !data_cut;
  if (file == "log.mst") {
    EXPECT_EQ(log_open != 0, data_cut);
  }
  if (file == "UserList.usr") {
    EXPECT_EQ(users_open != 0, data_cut);
  }
  if (file == "UserList.udx") {
    ASSERT_EQ(users_open, 0);
    EXPECT_EQ(users.IndexFlag != 0, index_cut);  // a cut index is not used
  }
  if (log_open == 0) {
    int n = 0;
    for (int i = 1; i <= log->RecordCount + 1; ++i) n += ZNW_read(log.get(), i, ZN_READ_MODE) == 0;
    EXPECT_EQ(n, int32_t{log->RecordCount});
    ZarnelClose(log.get(), 0);
  }
  if (users_open == 0) User_close(&users);
}

const Case kCases[] = {
    {"LogCutToZero", "log.mst", Change::kCutToZero},
    {"LogCutToHeader", "log.mst", Change::kCutToHeader},
    {"LogCutInHalf", "log.mst", Change::kCutInHalf},
    {"LogCutByOneByte", "log.mst", Change::kCutOneByte},
    {"LogReplaced", "log.mst", Change::kReplaced},
    {"LogZeroedInPlace", "log.mst", Change::kRewrittenZeros},
    {"LogIndexCutToZero", "log.ndx", Change::kCutToZero},
    {"LogIndexCutInHalf", "log.ndx", Change::kCutInHalf},
    {"LogIndexZeroedInPlace", "log.ndx", Change::kRewrittenZeros},
    {"UserListCutToZero", "UserList.usr", Change::kCutToZero},
    {"UserListCutToHeader", "UserList.usr", Change::kCutToHeader},
    {"UserListCutInHalf", "UserList.usr", Change::kCutInHalf},
    {"UserListReplaced", "UserList.usr", Change::kReplaced},
    {"UserListZeroedInPlace", "UserList.usr", Change::kRewrittenZeros},
    {"UserIndexCutToZero", "UserList.udx", Change::kCutToZero},
    {"UserIndexCutInHalf", "UserList.udx", Change::kCutInHalf},
};

INSTANTIATE_TEST_SUITE_P(Faults, ChangedWhileOpenTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

// Zeros are never a user: the writer refuses a user without a call sign,
// and a reader takes an entry without one as damaged.
TEST(UserWithoutCallSignTest, IsRefusedByTheWriter) {
  zntest::TempDir dir;
  zarnel50::WriteOptions options;
  options.sync = false;
  std::unique_ptr<zarnel50::UserListWriter> w;
  ASSERT_TRUE(zarnel50::UserListWriter::Create(dir.File("UserList.usr"), options, &w).ok());
  EXPECT_EQ(w->Add({"", "name"}).code(), zarnel50::Status::kInvalidArgument);
  EXPECT_EQ(w->Add({std::string_view("\0JA1", 4), "name"}).code(),
            zarnel50::Status::kInvalidArgument);
  EXPECT_TRUE(w->Add({"JA1ABC", ""}).ok());
  EXPECT_TRUE(w->Commit().ok());
}

}  // namespace
