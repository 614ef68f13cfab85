// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// znlog check on the four files: sound ones pass, and a changed byte in any
// region of any of them is named, file and place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/znlog_fixture.h"

namespace {

using testsupport::TempDir;

// Copies `width` bytes into the low end of a zeroed 64-bit value, so a 4-byte count reads as
// correctly as an 8-byte offset, on a little-endian host. `width` must not exceed 8, and the bytes
// from `at` on must exist: nothing here checks.
uint64_t Get(const std::string& bytes, size_t at, int width) {
  uint64_t v = 0;
  std::memcpy(&v, bytes.data() + at, width);
  return v;
}

class ZnlogCheckTest : public ZnlogFixture {
 protected:
  void SetUp() override {
    std::vector<zntest::Contact> log;
    // The digit cycles through 0 to 6 while the users below hold only 1 to 3, so the log mixes
    // listed and unlisted calls. Thirty records also leave room for the fixed record and entry
    // numbers the damage test picks.
    for (int i = 0; i < 30; ++i) {
      log.push_back(
          {"JA" + std::to_string(i % 7) + "ABC", i % 2 ? "7.010" : "14.070", i % 3 ? "CW" : "FT8"});
    }
    std::string error;
    ASSERT_TRUE(zntest::WriteLog(Path("log.mst"), log, &error)) << error;
    ASSERT_TRUE(zntest::WriteUsers(Path("UserList.usr"),
                                   {{"JA1ABC", "A"}, {"JA2ABC", "B"}, {"JA3ABC", "C"}}, &error))
        << error;
  }
  // The order matters: Region::file and the indices into `original` count on it.
  std::vector<std::string> Files() {
    return {Path("log.mst"), Path("log.ndx"), Path("UserList.usr"), Path("UserList.udx")};
  }
};

TEST_F(ZnlogCheckTest, SoundFilesPass) {
  std::vector<std::string> args = {"check"};
  for (const std::string& f : Files()) args.push_back(f);
  Result r = Znlog(args);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  for (const std::string& f : Files()) {
    EXPECT_NE(r.out.find(f + ": sound"), std::string::npos) << r.out;
  }
}

// One byte in the middle of each region of each file.
TEST_F(ZnlogCheckTest, AChangedByteInEveryRegionIsNamed) {
  std::vector<std::string> original;
  for (const std::string& f : Files()) original.push_back(TempDir::Read(f));
  // These refer into `original`, which must not grow from here on. It stays undamaged, so the
  // offsets and the later restores come from sound bytes.
  const std::string& mst = original[0];
  const std::string& ndx = original[1];
  const std::string& usr = original[2];
  const std::string& udx = original[3];
  // From the headers: count at 24, table at 32, heap at 40 (data) and its
  // size or the cover table at 48.
  const size_t records = Get(mst, 24, 4), users = Get(usr, 24, 4);
  const size_t mst_heap = Get(mst, 40, 8), mst_table = Get(mst, 32, 8);
  const size_t usr_heap = Get(usr, 40, 8), usr_table = Get(usr, 32, 8);
  const size_t cover = Get(ndx, 48, 8), tally = cover + records * 72;
  const size_t ndx_checks = ndx.size() - 8;  // one block of entries: 8 bytes
  struct Region {
    const char* what;
    size_t file;
    size_t at;
  };
  // Offsets are a start plus whole entries plus a byte within one: 72 * 3 + 10 is byte 10 of the
  // fourth log record. With 30 records the log's checks take 120 bytes, so 4 * 30 / 2 = 60 from
  // the end is their middle.
  const Region regions[] = {
      {"log header", 0, 20},
      {"log texts", 0, mst_heap + 40},
      {"log records", 0, mst_table + 72 * 3 + 10},
      {"log checks", 0, mst.size() - 4 * records / 2},
      {"log index header", 1, 30},
      {"log index entries", 1, 64 + 24 * 5 + 2},
      {"log index cover", 1, cover + 72 * 7 + 60},
      {"log index tally head", 1, tally + 9},
      {"log index tally body", 1, (tally + ndx_checks) / 2},
      {"log index checks", 1, ndx_checks + 5},
      {"user list header", 2, 33},
      {"user list texts", 2, usr_heap + 3},
      {"user list users", 2, usr_table + 16 + 9},
      {"user list checks", 2, usr.size() - 2},
      {"user index header", 3, 50},
      {"user index entries", 3, 64 + 12 + 5},
      {"user index checks", 3, udx.size() - 1},
  };
  // Pins the layout the offsets rely on: 16 bytes a user, then 4 a check, up to the end of the
  // file. With three users that is 60 bytes after the table's start.
  ASSERT_EQ(usr.size(), usr_table + users * 16 + users * 4);
  for (const Region& region : regions) {
    SCOPED_TRACE(region.what);
    std::string bytes = original[region.file];
    ASSERT_LT(region.at, bytes.size());
    // XOR with a nonzero mask changes the byte whatever it held; storing a fixed value might not.
    bytes[region.at] = static_cast<char>(bytes[region.at] ^ 0x10);
    TempDir::Write(Files()[region.file], bytes);
    Result r = Znlog({"check", Files()[region.file]});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(Files()[region.file] + ": damaged: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("byte"), std::string::npos) << r.out;  // the place
    // Put back so that the next region is the only damage in its file.
    TempDir::Write(Files()[region.file], original[region.file]);
  }
  // Every file named; the sound ones as sound.
  std::string bytes = original[2];
  // Lands in the first user's texts, hence "user 1" below.
  bytes[usr_heap + 1] ^= 0x01;
  TempDir::Write(Files()[2], bytes);
  // A damaged file must not stop the run: the missing one after it is still reported, on stderr.
  Result r = Znlog({"check", Files()[0], Files()[2], Path("missing.mst")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(Files()[0] + ": sound"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(Files()[2] + ": damaged: user 1 "), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("missing.mst"), std::string::npos) << r.err;
}

TEST_F(ZnlogCheckTest, NeedsAFile) {
  Result r = Znlog({"check"});
  // Wrong usage gives 2, distinct from the 1 for damage.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("check takes one or more files"), std::string::npos) << r.err;
}

}  // namespace
