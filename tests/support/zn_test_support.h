// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// zn_test_support.h - what the certificate and contact list tests share:
// log and user-list files written with the library's own writer, the two
// files opened as the program opens them, a progress sink that records what
// it was told, counters around the library's operations, a seeded random
// log with its independent expected answers, and a runner for pemrick-cli.
#ifndef PEMRICK_TESTS_SUPPORT_ZN_TEST_SUPPORT_H_
#define PEMRICK_TESTS_SUPPORT_ZN_TEST_SUPPORT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "logaccess/zn_ops.h"
#include "query/progress_sink.h"
#include "tests/support/log_files.h"
#include "tests/support/temp_dir.h"
#include "zarnel50.h"

namespace zntest {

using testsupport::TempDir;

// One logged contact; texts are CP932 (ASCII in most tests).  Date, time
// and reports are filled in unless given (or all fields are).
struct Contact : testsupport::QsoTexts {
  Contact()
      : testsupport::QsoTexts{.date = "24/03/05", .time = "12:34", .his = "599", .my = "599"} {}
  Contact(std::string c, std::string f, std::string m) : Contact() {
    call = std::move(c);
    freq = std::move(f);
    mode = std::move(m);
  }
  explicit Contact(testsupport::QsoTexts all) : testsupport::QsoTexts(std::move(all)) {}
};

struct User {
  std::string call, name;
};

// Writes a log (and its index) or a user list (and its index); false with
// the writer's message on failure.
bool WriteLog(const std::string& mst_path, const std::vector<Contact>& contacts,
              std::string* error);
bool WriteUsers(const std::string& usr_path, const std::vector<User>& users, std::string* error);

// The two files, opened through the operation table as the main window
// opens them; closed in its order at the end.
class OpenedFiles {
 public:
  OpenedFiles();
  ~OpenedFiles();
  bool Open(const std::string& usr_path, const std::string& mst_path);
  UserListBlock* users() { return users_.get(); }
  LogBlock* log() { return log_.get(); }

 private:
  std::unique_ptr<UserListBlock> users_;
  std::unique_ptr<LogBlock> log_;
  bool users_open_ = false, log_open_ = false;
};

// Writes both files into `dir` ("UserList.usr", "log.mst") and opens them.
// Fails the current test on an error.
std::unique_ptr<OpenedFiles> MakeFiles(const TempDir& dir, const std::vector<User>& users,
                                       const std::vector<Contact>& contacts);

// Records "show MIN MAX", "pos N" and "hide" in order.
class RecordingProgress : public ProgressSink {
 public:
  void Show(int32_t minimum, int32_t maximum) override;
  void SetPosition(int32_t position) override;
  void Hide() override;
  std::vector<std::string> events;
};

// Counts the calls of each operation while it lives (the other operations
// stay those of the table as it was).
struct OpCounts {
  int user_read = 0, user_seek = 0, znw_read = 0, znw_readv = 0, znw_seek = 0, znw_skip = 0;
  int idx_search = 0, idx_next = 0, idx_keyread = 0, freq_p_check = 0;
  int Total() const {
    return user_read + user_seek + znw_read + znw_readv + znw_seek + znw_skip + idx_search +
           idx_next + idx_keyread + freq_p_check;
  }
};
class CountingOps {
 public:
  CountingOps();
  ~CountingOps();
  static OpCounts& counts();

 private:
  ScopedZnOps restore_;
};

// A seeded random user list and log full of edge cases: call signs of 3 to
// 8 characters, users listed twice, listed calls that agree in their first
// 6 characters, portable suffixes and prefixes, calls that are a listed
// call's prefix, lower case, modes that agree over 4 characters and that
// differ after 2, frequencies on and off the bands and unusable ones.
struct RandomData {
  std::vector<User> users;
  std::vector<Contact> contacts;
};
RandomData MakeRandomData(uint32_t seed, int user_count, int record_count);

// Frequency texts (as typed into the frequency box or logged) whose band
// code is known, and that code (16 for texts that name no band).
const std::vector<std::pair<std::string, int32_t>>& KnownFrequencies();

// The answers, read straight from the arrays: every user's call sign cut to
// 6 characters against every logged call sign with strncmp over 6, the band
// from KnownFrequencies, the mode with strncmp over 4, and with a set of
// `confirmations` (0x10 card, 0x20 LoTW, 0x40 eQSL) a contact taken when
// its flags have any of them.  `freq_box` and `mode_box` hold what the two
// boxes would (the mode upper-cased).
int64_t ReferenceAward(const RandomData& data, bool contact_award, const std::string& freq_box,
                       const std::string& mode_box, uint16_t confirmations = 0);
std::vector<int32_t> ReferenceList(const RandomData& data, const std::string& freq_box,
                                   const std::string& mode_box, uint16_t confirmations = 0);

// Every set of confirmations a condition can ask for: none, then the seven
// that are not empty.
inline constexpr uint16_t kConfirmationSets[] = {0, 0x10, 0x20, 0x40, 0x30, 0x50, 0x60, 0x70};

// A UTF-8 text as the files hold it (CP932); fails the current test when
// CP932 lacks one of its characters.
std::string Sjis(const std::string& utf8);

// The pemrick-cli the tests run, as the build made it.
std::string CliPath();

// Runs pemrick-cli with `args`; its stdout and stderr land in the strings.
// Returns its exit status (-1 when it could not run or did not exit).
int RunCli(const std::vector<std::string>& args, std::string* out, std::string* err);

// Runs pemrick-cli with each of `cases` and expects it to refuse them all:
// status 1, nothing on stdout, a message on stderr.
void ExpectCliRefuses(const std::vector<std::vector<std::string>>& cases);

// Runs a program (found on PATH) with its arguments, as RunCli does.
int RunProgram(std::vector<std::string> words, std::string* out, std::string* err);

}  // namespace zntest

#endif  // PEMRICK_TESTS_SUPPORT_ZN_TEST_SUPPORT_H_
