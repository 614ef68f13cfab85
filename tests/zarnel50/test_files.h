// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// test_files.h - the small log and user list the library tests share,
// written by the library's own writer, and helpers around the blocks.
#ifndef PEMRICK_TESTS_ZARNEL50_TEST_FILES_H_
#define PEMRICK_TESTS_ZARNEL50_TEST_FILES_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/log_files.h"
#include "tests/support/temp_dir.h"
#include "zarnel50.h"
#include "zarnel50_writer.h"

namespace zntest {

using testsupport::Exists;
using testsupport::TempDir;
using testsupport::ToRecord;
using testsupport::WriteLog;
using testsupport::WriteUsers;

inline std::string ReadBytes(const std::string& path) { return TempDir::Read(path); }
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  TempDir::Write(path, bytes);
}

// CP932 texts of the tests (source files are UTF-8; CP932 stays in escapes).
inline constexpr char kYamada[] = "\x8e\x52\x93\x63";                    // 山田
inline constexpr char kTaroDesu[] = "\x91\xbe\x98\x59\x82\xc5\x82\xb7";  // 太郎です

// The shared log: record n is SampleLog()[n - 1].
using SampleQso = testsupport::QsoTexts;
const std::vector<SampleQso>& SampleLog();
// The shared user list: user n is SampleUsers()[n - 1].
const std::vector<zarnel50::UserEntry>& SampleUsers();

// A block filled with a byte pattern, as a caller's never-opened block is.
LogBlock GarbageLogBlock(unsigned char fill);
UserListBlock GarbageUserBlock(unsigned char fill);
UserListBlock FreshUserBlock();  // zeroed, with the access value

// Every record reached in call-sign order: by ZNW_seek("") and ZNW_skip,
// as "CALL#record" texts (record numbers found through ZNW_readv).
std::vector<std::string> CallOrderBySeek(LogBlock* block);
// The keys reached by idx_search("") and idx_next, read with Idx_KeyRead.
std::vector<std::string> KeysByIndex(LogBlock* block);

// The sample log and user list written to a folder of their own, with the
// four files' bytes as written, for tests that damage them and put them
// back.
class SampleFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mst_ = dir_.File("log.mst");
    usr_ = dir_.File("UserList.usr");
    ASSERT_TRUE(WriteLog(mst_, SampleLog()).ok());
    ASSERT_TRUE(WriteUsers(usr_, SampleUsers()).ok());
    for (const std::string& f : Files()) original_.push_back(ReadBytes(f));
  }
  // The log, its index, the user list, its index.
  std::vector<std::string> Files() const {
    return {mst_, dir_.File("log.ndx"), usr_, dir_.File("UserList.udx")};
  }
  void Restore() {
    for (size_t i = 0; i < original_.size(); ++i) WriteBytes(Files()[i], original_[i]);
  }

  TempDir dir_;
  std::string mst_, usr_;
  std::vector<std::string> original_;
};

}  // namespace zntest

#endif  // PEMRICK_TESTS_ZARNEL50_TEST_FILES_H_
