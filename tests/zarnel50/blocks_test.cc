// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Blocks that are not open, several open blocks, reopening, and the byte
// positions the library writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "port/cp932.h"
#include "tests/zarnel50/test_files.h"
#include "zarnel50.h"

namespace {

// Every operation on a log block that is not open fails or finds nothing and
// leaves the block (and the view it is given) as it was.
void ExpectLogBlockNotOpen(LogBlock* b) {
  // The snapshot is taken byte for byte, so the memcmp at the end catches a write to any part of
  // the block, not just to the fields a test happens to name.
  auto before = std::make_unique<LogBlock>();
  std::memcpy(before.get(), b, sizeof(LogBlock));
  QsoView view;
  // A fill of 0x77 rather than zeros makes a view that was cleared on failure count as changed.
  std::memset(&view, 0x77, sizeof(view));
  QsoView view_before = view;
  // The key starts non-empty because Idx_KeyRead, unlike ZNW_readv, does write to its output on
  // failure: it must leave an empty string.
  char key[ZN_INDEX_KEY_SIZE] = "XXXXXXXXXXXXXXXXXXX";

  // The two families report failure in opposite ways: the ZNW_ calls return non-zero, the index
  // calls below return 0.
  EXPECT_NE(ZNW_read(b, 1, ZN_READ_MODE), 0);
  EXPECT_NE(ZNW_readv(b, 1, &view), 0);
  EXPECT_NE(ZNW_seek(b, "JA1ABC", ZN_ORDER_CALL), 0);
  EXPECT_NE(ZNW_skip(b, 1, ZN_ORDER_CALL), 0);
  // The index calls get the address of a member inside the block, not of the block, and must still
  // notice that it belongs to no open block.
  EXPECT_EQ(idx_search(&b->CallIndex, "JA1ABC", ZN_KEY_COMPARE), 0);
  EXPECT_EQ(idx_next(&b->CallIndex), 0);
  EXPECT_EQ(Idx_KeyRead(key, b, ZN_ORDER_CALL), 0);
  EXPECT_STREQ(key, "");
  EXPECT_EQ(std::memcmp(&view, &view_before, sizeof(view)), 0);
  EXPECT_EQ(std::memcmp(before.get(), b, sizeof(LogBlock)), 0);
}

// User_Seek returns a record number, so 0 means nothing was found, while User_Read returns
// non-zero on failure.
void ExpectUserBlockNotOpen(UserListBlock* b) {
  UserListBlock before = *b;
  EXPECT_EQ(User_Seek(b, "JA1ABC"), 0);
  EXPECT_NE(User_Read(ZN_USER_READ_MODE, 1, b), 0);
  EXPECT_EQ(std::memcmp(&before, b, sizeof(*b)), 0);
}

class GarbageBlockTest : public ::testing::TestWithParam<unsigned char> {};

// The checks run again after each close, since closing a block that was never opened must neither
// change its bytes nor make it count as open.
TEST_P(GarbageBlockTest, OperationsOnANeverOpenedBlockFailHarmlessly) {
  auto log = std::make_unique<LogBlock>(zntest::GarbageLogBlock(GetParam()));
  ExpectLogBlockNotOpen(log.get());
  ZarnelClose(log.get(), 0);  // harmless
  ExpectLogBlockNotOpen(log.get());
  UserListBlock users = zntest::GarbageUserBlock(GetParam());
  ExpectUserBlockNotOpen(&users);
  User_close(&users);
  ExpectUserBlockNotOpen(&users);
}

INSTANTIATE_TEST_SUITE_P(Fills, GarbageBlockTest, ::testing::Values(0x00, 0xFF, 0xA5, 0x5A, 0x01),
                         [](const ::testing::TestParamInfo<unsigned char>& info) {
                           // "Fill", two hex digits and the terminator take 7 bytes, so 8 are
                           // enough. The test framework needs these names to be unique and free of
                           // punctuation.
                           char name[8];
                           snprintf(name, sizeof name, "Fill%02X", info.param);  // Fill00, FillFF
                           return std::string(name);
                         });

TEST(NullBlocks, AreRefused) {
  char key[ZN_INDEX_KEY_SIZE] = "x";
  QsoView v;
  EXPECT_NE(ZarnelOpen(0, nullptr, "x.mst", 0), 0);
  EXPECT_NE(ZNW_read(nullptr, 1, ZN_READ_MODE), 0);
  EXPECT_NE(ZNW_readv(nullptr, 1, &v), 0);
  EXPECT_NE(ZNW_seek(nullptr, "A", ZN_ORDER_CALL), 0);
  EXPECT_NE(ZNW_skip(nullptr, 1, ZN_ORDER_CALL), 0);
  EXPECT_EQ(idx_search(nullptr, "A", ZN_KEY_COMPARE), 0);
  EXPECT_EQ(idx_next(nullptr), 0);
  EXPECT_EQ(Idx_KeyRead(key, nullptr, ZN_ORDER_CALL), 0);
  // With the buffer null as well, the call has nowhere to put the empty key it gives for a block
  // that is not open.
  EXPECT_EQ(Idx_KeyRead(nullptr, nullptr, ZN_ORDER_CALL), 0);
  EXPECT_NE(ZarnelClose(nullptr, 0), 0);
  EXPECT_EQ(User_Seek(nullptr, "A"), 0);
  EXPECT_NE(User_Read(ZN_USER_READ_MODE, 1, nullptr), 0);
  EXPECT_NE(User_close(nullptr), 0);
}

class OpenBlocksTest : public ::testing::Test {
 protected:
  // The framework builds a new fixture for each test, so a test may remove or replace files
  // without affecting the others. Writing the user list also puts its index, UserList.udx, beside
  // it.
  void SetUp() override {
    log_ = dir_.File("log.mst");
    ASSERT_TRUE(zntest::WriteLog(log_, zntest::SampleLog()).ok());
    users_ = dir_.File("UserList.usr");
    ASSERT_TRUE(zntest::WriteUsers(users_, zntest::SampleUsers()).ok());
  }
  zntest::TempDir dir_;
  std::string log_, users_;
};

TEST_F(OpenBlocksTest, ClosedAndFailedBlocksAreNotOpen) {
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  ASSERT_EQ(ZarnelOpen(0, b.get(), log_.c_str(), 0), 0);
  EXPECT_EQ(ZarnelClose(b.get(), 0), 0);
  ExpectLogBlockNotOpen(b.get());
  EXPECT_NE(ZarnelClose(b.get(), 0), 0);  // twice: nothing left to close

  ASSERT_EQ(ZarnelOpen(0, b.get(), log_.c_str(), 0), 0);
  // The log holds 10 records, so 1234 can only survive if the failed open neither resets nor
  // reloads the field. The file that was open before is closed all the same.
  b->RecordCount = 1234;
  EXPECT_NE(ZarnelOpen(0, b.get(), dir_.File("missing.mst").c_str(), 0), 0);
  // The braces copy the field into a temporary: it lies at an odd byte position, and EXPECT_EQ
  // takes its arguments by reference.
  EXPECT_EQ(int32_t{b->RecordCount}, 1234);  // a failed open leaves the fields
  ExpectLogBlockNotOpen(b.get());

  UserListBlock u = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &u, users_.c_str()), 0);
  EXPECT_EQ(User_close(&u), 0);
  ExpectUserBlockNotOpen(&u);
  // This file exists and is readable, so the open has to fail on its contents: a log is not a user
  // list.
  EXPECT_NE(User_open(0, 0, &u, log_.c_str()), 0);
  ExpectUserBlockNotOpen(&u);
}

TEST_F(OpenBlocksTest, OnlyRegularFilesOpen) {
  // Nothing ever writes to these pipes, so an ordinary blocking open for reading would hang the
  // test instead of failing it.
  ASSERT_EQ(mkfifo(dir_.File("pipe.mst").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir_.File("pipe.usr").c_str(), 0600), 0);
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  UserListBlock u = zntest::FreshUserBlock();
  // /dev/zero never reaches an end, so reading it whole would not finish either.
  for (const std::string& path : {dir_.File("pipe.mst"), dir_.path(), std::string("/dev/zero")}) {
    EXPECT_NE(ZarnelOpen(0, b.get(), path.c_str(), 0), 0) << path;
  }
  for (const std::string& path : {dir_.File("pipe.usr"), dir_.path(), std::string("/dev/null")}) {
    EXPECT_NE(User_open(0, 0, &u, path.c_str()), 0) << path;
  }
  // A pipe in place of an index counts as no index.
  ASSERT_EQ(unlink(dir_.File("UserList.udx").c_str()), 0);
  ASSERT_EQ(mkfifo(dir_.File("UserList.udx").c_str(), 0600), 0);
  ASSERT_EQ(User_open(0, 0, &u, users_.c_str()), 0);
  // Non-zero means that no index is in use; the search must still find the same record number
  // without one.
  EXPECT_NE(u.IndexFlag, 0);
  EXPECT_EQ(User_Seek(&u, "JR2AB"), 2);
  User_close(&u);
}

TEST_F(OpenBlocksTest, SeveralBlocksWorkSideBySide) {
  // The order is swapped on purpose: record 1 of small.mst is record 5 of the sample log, so equal
  // record numbers give different call signs in the two files.
  std::vector<zntest::SampleQso> small = {zntest::SampleLog()[4], zntest::SampleLog()[2]};
  ASSERT_TRUE(zntest::WriteLog(dir_.File("small.mst"), small).ok());
  auto a = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  auto c = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  ASSERT_EQ(ZarnelOpen(0, a.get(), log_.c_str(), 0), 0);
  ASSERT_EQ(ZarnelOpen(0, b.get(), dir_.File("small.mst").c_str(), 0), 0);
  ASSERT_EQ(ZarnelOpen(0, c.get(), log_.c_str(), 0), 0);
  EXPECT_EQ(int32_t{a->RecordCount}, 10);
  EXPECT_EQ(int32_t{b->RecordCount}, 2);
  // All three searches come before the first key is read. If the blocks shared one index position,
  // the later searches would show up in the keys of a and b.
  ASSERT_NE(idx_search(&a->CallIndex, "JA1ABC", ZN_KEY_COMPARE), 0);
  ASSERT_NE(idx_search(&b->CallIndex, "JH1XYZ", ZN_KEY_COMPARE), 0);
  ASSERT_NE(idx_search(&c->CallIndex, "JR2AB", ZN_KEY_COMPARE), 0);
  char key[ZN_INDEX_KEY_SIZE];
  Idx_KeyRead(key, a.get(), ZN_ORDER_CALL);
  EXPECT_STREQ(key, "JA1ABC");
  Idx_KeyRead(key, b.get(), ZN_ORDER_CALL);
  EXPECT_STREQ(key, "JH1XYZ");
  // Blocks a and c have the same file open, so closing c must leave a readable.
  ZarnelClose(c.get(), 0);
  ASSERT_EQ(ZNW_read(a.get(), 10, ZN_READ_MODE), 0);
  ASSERT_EQ(ZNW_read(b.get(), 1, ZN_READ_MODE), 0);
  EXPECT_STREQ(a->ReadCall, "JA1ABC");
  EXPECT_STREQ(b->ReadCall, "JR2AB");
  ZarnelClose(a.get(), 0);
  ZarnelClose(b.get(), 0);
}

// Opening into an open block closes what it held: thousands of reopens
// without a close never run out of room.
TEST_F(OpenBlocksTest, ReopeningAnOpenBlockClosesTheOldFile) {
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  UserListBlock u = zntest::FreshUserBlock();
  // This makes 10,000 opens without a close, far more than a common limit of 1024 file descriptors
  // per process, so a leak of one per open would fail here.
  for (int i = 0; i < 5000; ++i) {
    ASSERT_EQ(ZarnelOpen(0, b.get(), log_.c_str(), 0), 0) << i;
    ASSERT_EQ(User_open(0, 0, &u, users_.c_str()), 0) << i;
  }
  EXPECT_EQ(ZNW_read(b.get(), 1, ZN_READ_MODE), 0);
  EXPECT_EQ(User_Seek(&u, "JR2AB"), 2);
  ZarnelClose(b.get(), 0);
  User_close(&u);
}

// A copy of an open block at another address is not open: the library never
// follows what a block holds.
TEST_F(OpenBlocksTest, ACopyOfAnOpenBlockIsNotOpen) {
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  ASSERT_EQ(ZarnelOpen(0, b.get(), log_.c_str(), 0), 0);
  auto copy = std::make_unique<LogBlock>();
  // The copy has the same bytes as the original, so only its address can tell the library that it
  // is not open.
  std::memcpy(copy.get(), b.get(), sizeof(LogBlock));
  ExpectLogBlockNotOpen(copy.get());
  // The refused close must not reach through the copied contents and close the original, which the
  // next read checks.
  EXPECT_NE(ZarnelClose(copy.get(), 0), 0);
  EXPECT_EQ(ZNW_read(b.get(), 1, ZN_READ_MODE), 0);  // the original still works
  UserListBlock u = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &u, users_.c_str()), 0);
  UserListBlock ucopy = u;
  ExpectUserBlockNotOpen(&ucopy);
  EXPECT_EQ(User_Seek(&u, "JR2AB"), 2);
  ZarnelClose(b.get(), 0);
  User_close(&u);
}

// Paths are CP932 text: the file is found under its UTF-8 name (or, failing
// that, under the bytes as given), and the block's paths are cut to 259
// bytes at a character boundary.
TEST_F(OpenBlocksTest, PathsAreCp932TextCutAtACharacterBoundary) {
  const std::string yama = "\x8e\x52";  // 山, 2 bytes in CP932
  // The path is split over two directories because 山 takes 3 bytes in UTF-8: a single name long
  // enough to reach byte 258 would pass the usual limit of 255 bytes per name.
  std::string outer = dir_.path() + "/" + std::string(120, 'd');
  ASSERT_EQ(mkdir(outer.c_str(), 0700), 0);
  // Byte 258 of the path is the first half of a 山: cut there, not after it.
  size_t fill = 258 - (outer.size() + 1);
  // An odd fill gets one 'e' so that whole characters end just before byte 258. With an outer path
  // of 141 bytes, fill is 116: no 'e', 58 characters up to byte 257, and the 59th starts at 258.
  // The 5 extra characters carry the path past the cut.
  std::string inner = std::string(fill % 2, 'e');
  for (size_t i = 0; i < fill / 2 + 5; ++i) inner += yama;
  std::string cp932 = outer + "/" + inner;
  ASSERT_EQ(static_cast<unsigned char>(cp932[258]), 0x8e);
  std::string utf8 = port::Cp932ToUtf8(cp932);
  ASSERT_EQ(mkdir(utf8.c_str(), 0700), 0);
  ASSERT_TRUE(zntest::WriteLog(utf8 + "/log.mst", zntest::SampleLog()).ok());
  ASSERT_TRUE(zntest::WriteUsers(utf8 + "/UserList.usr", zntest::SampleUsers()).ok());

  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0xAB));
  ASSERT_EQ(ZarnelOpen(0, b.get(), (cp932 + "/log.mst").c_str(), 0), 0);
  // Keeping 259 bytes would leave a lone 0x8e at the end, so 258 are kept. As the block was filled
  // with 0xAB, both closing zeros must come from the open.
  EXPECT_EQ(std::string(b->DisplayPath, 260), cp932.substr(0, 258) + std::string(2, '\0'));
  EXPECT_EQ(std::string(b->ReopenPath, 260), cp932.substr(0, 258) + std::string(2, '\0'));
  // The path kept in the block is cut short and names no file, so reading cannot depend on it.
  EXPECT_EQ(ZNW_read(b.get(), 1, ZN_READ_MODE), 0);
  UserListBlock u = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &u, (cp932 + "/UserList.usr").c_str()), 0);
  EXPECT_EQ(u.IndexFlag, 0);  // the index was found beside it
  EXPECT_EQ(std::string(u.UserListPath, 260), cp932.substr(0, 258) + std::string(2, '\0'));
  User_close(&u);

  // The UTF-8 bytes themselves name the file as well.
  ASSERT_EQ(ZarnelOpen(0, b.get(), (utf8 + "/log.mst").c_str(), 0), 0);
  EXPECT_EQ(ZNW_read(b.get(), 1, ZN_READ_MODE), 0);
  ZarnelClose(b.get(), 0);
}

// The fields land at their documented byte positions, little-endian.
TEST_F(OpenBlocksTest, FieldsLandAtTheirBytePositions) {
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  ASSERT_EQ(ZarnelOpen(0, b.get(), log_.c_str(), 0), 0);
  ASSERT_EQ(ZNW_read(b.get(), 2, ZN_READ_MODE), 0);
  const unsigned char* raw = reinterpret_cast<const unsigned char*>(b.get());
  // The positions are written for 4-byte pointers. With 8-byte pointers shift is 7 * 4 = 28, so
  // 857 becomes 885; bytes 0, 55 and 56 lie before the pointers and need no shift.
  const size_t shift = 7 * (sizeof(void*) - 4);  // the seven widened pointers
  // Nine bytes take in the terminator after the eight characters.
  EXPECT_EQ(std::memcmp(raw + 0, "JA1ABC/1", 9), 0);
  EXPECT_EQ(std::memcmp(raw + 857 + shift, "JA1ABC/1", 9), 0);
  EXPECT_EQ(raw[1745 + shift], 10);
  // The record count 10 is stored low byte first, so its other three bytes are zero.
  EXPECT_EQ(raw[1746 + shift] | raw[1747 + shift] | raw[1748 + shift], 0);
  EXPECT_EQ(std::memcmp(raw + 1763 + shift, log_.c_str(), log_.size() + 1), 0);
  EXPECT_EQ(std::memcmp(raw + 2045 + shift, log_.c_str(), log_.size() + 1), 0);
  EXPECT_EQ(raw[55], 0x10);  // Flags of record 2
  EXPECT_EQ(raw[56], 0x00);
  ZarnelClose(b.get(), 0);

  UserListBlock u = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &u, users_.c_str()), 0);
  ASSERT_EQ(User_Read(ZN_USER_READ_MODE, 2, &u), 0);
  const unsigned char* ur = reinterpret_cast<const unsigned char*>(&u);
  // The call sign's field is 7 bytes, padded with zeros, and the name follows directly at byte 7.
  // No shift is added for this block: these positions are the same for either pointer size.
  EXPECT_EQ(std::memcmp(ur + 0, "JR2AB\0\0", 7), 0);
  EXPECT_EQ(std::memcmp(ur + 7, "Suzuki", 7), 0);
  EXPECT_EQ(ur[111], 0);
  EXPECT_EQ(ur[132], 6);
  EXPECT_EQ(ur[133] | ur[134] | ur[135], 0);
  EXPECT_EQ(std::memcmp(ur + 164, users_.c_str(), users_.size() + 1), 0);
  User_close(&u);
}

}  // namespace
