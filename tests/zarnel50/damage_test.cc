// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Damage to the files of the checked versions: every single-byte change
// behind the header of any of the four files is either found (ZNW_damage,
// ZNU_damage) or changes no answer, and an answer differs from the
// undamaged one only when data was found damaged, never from the damaged
// part.  Files of the earlier versions open and answer as before.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/zarnel50/test_files.h"
#include "zarnel50.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/format.h"
#include "zarnel50_writer.h"

namespace {

namespace fmt = zarnel50::format;

// Everything the library answers about the two files, as texts; a failed
// step is "!".
struct Answers {
  std::vector<std::string> records;  // ZNW_readv and ZNW_read of every record
  std::vector<std::string> walk;     // ZNW_seek("") and ZNW_skip
  std::vector<std::string> keys;     // idx_search and idx_next
  std::vector<std::string> users;    // User_Read of every user, User_Seek of each call sign
  std::vector<std::string> tallies;  // ZNT_usertally (all, confirmed by card), ZNT_scan
  int32_t log_damage = 0, user_damage = 0;
  bool opened = false;
};

std::string Texts(const QsoView& v) {
  std::string s(v.Call);
  for (const char* t : {v.Date, v.Time, static_cast<const char*>(v.TextArea), v.My, v.Freq, v.Mode,
                        v.Name, v.Qth, v.Remarks1, v.Remarks2}) {
    s += "|";
    s += t;
  }
  return s;
}

Answers Ask(const std::string& mst, const std::string& usr) {
  Answers a;
  auto b = std::make_unique<LogBlock>();
  UserListBlock u = zntest::FreshUserBlock();
  if (ZarnelOpen(0, b.get(), mst.c_str(), 0) != 0 || User_open(0, 0, &u, usr.c_str()) != 0) {
    return a;
  }
  a.opened = true;
  for (int32_t n = 1; n <= b->RecordCount; ++n) {
    QsoView v{};
    a.records.push_back(ZNW_readv(b.get(), n, &v) == 0 ? Texts(v) : "!");
    a.records.push_back(ZNW_read(b.get(), n, ZN_READ_MODE) == 0
                            ? std::string(b->ReadCall) + b->Current.Freq + b->Current.Mode
                            : "!");
  }
  a.walk = zntest::CallOrderBySeek(b.get());
  a.keys = zntest::KeysByIndex(b.get());
  for (int32_t n = 1; n <= u.UserCount; ++n) {
    a.users.push_back(User_Read(ZN_USER_READ_MODE, n, &u) == 0
                          ? std::string(u.UserCall, strnlen(u.UserCall, 7)) + "|" +
                                std::string(u.UserName, strnlen(u.UserName, 13))
                          : "!");
  }
  for (const auto& user : zntest::SampleUsers()) {
    a.users.push_back(std::to_string(User_Seek(&u, std::string(user.call).c_str())));
  }
  std::vector<int32_t> counts(u.UserCount);
  a.tallies.push_back(ZNT_usertally(b.get(), &u, nullptr, counts.data(), 1, nullptr, nullptr) == 0
                          ? testing::PrintToString(counts)
                          : "!");
  const int32_t classes = ZNT_classes(b.get());
  // A pass that asks for confirmations alone, answered from the keys' mix
  // counts.
  std::vector<unsigned char> confirmed(classes > 0 ? classes : 1, 0);
  for (int32_t c = 0; c < classes; ++c) {
    int32_t band = 0, confirmations = 0;
    char mode[5];
    if (ZNT_class(b.get(), c, &band, mode, &confirmations) == 0) {
      confirmed[c] = (confirmations & ZN_FLAG_CARD) != 0 ? 1 : 0;
    }
  }
  a.tallies.push_back(
      ZNT_usertally(b.get(), &u, confirmed.data(), counts.data(), 1, nullptr, nullptr) == 0
          ? testing::PrintToString(counts)
          : "!");
  std::vector<unsigned char> pass(classes > 0 ? classes : 1, 1);
  std::vector<int32_t> numbers(b->RecordCount);
  int32_t matches = 0;
  if (b->RecordCount > 0 &&
      ZNT_scan(b.get(), &u, pass.data(), 1, b->RecordCount, numbers.data(), &matches) == 0) {
    numbers.resize(matches);
    a.tallies.push_back(testing::PrintToString(numbers));
  } else {
    a.tallies.push_back("!");
  }
  a.log_damage = ZNW_damage(b.get());
  a.user_damage = ZNU_damage(&u);
  ZarnelClose(b.get(), 0);
  User_close(&u);
  return a;
}

// Each answer of `got` is the one of `want` or a failure ("!", or a walk
// cut short); with `exact`, every one is the one of `want`.
void ExpectFromSoundParts(const Answers& want, const Answers& got, bool exact) {
  ASSERT_EQ(got.records.size(), want.records.size());
  for (size_t i = 0; i < want.records.size(); ++i) {
    if (exact || got.records[i] != "!") {
      EXPECT_EQ(got.records[i], want.records[i]) << i;
    }
  }
  ASSERT_EQ(got.users.size(), want.users.size());
  const size_t reads = want.users.size() - zntest::SampleUsers().size();
  for (size_t i = 0; i < want.users.size(); ++i) {
    // A search may land on another user of the same call sign when the
    // first one cannot be read.
    if (exact || (i < reads && got.users[i] != "!")) {
      EXPECT_EQ(got.users[i], want.users[i]) << i;
    }
  }
  if (exact) {
    EXPECT_EQ(got.walk, want.walk);
    EXPECT_EQ(got.keys, want.keys);
  } else {
    ASSERT_LE(got.walk.size(), want.walk.size());
    for (size_t i = 0; i < got.walk.size(); ++i) EXPECT_EQ(got.walk[i], want.walk[i]) << i;
  }
  for (size_t i = 0; i < want.tallies.size(); ++i) {
    // The tally answers: the section's, or a failure after which the caller
    // takes the walk (or, with a user that cannot be read, without it).
    if (exact && got.tallies[i] != "!") {
      EXPECT_EQ(got.tallies[i], want.tallies[i]) << i;
    }
  }
}

class DamageTest : public zntest::SampleFilesTest {
 protected:
  void SetUp() override {
    zntest::SampleFilesTest::SetUp();
    if (HasFatalFailure()) return;
    sound_ = Ask(mst_, usr_);
    ASSERT_TRUE(sound_.opened);
    ASSERT_EQ(sound_.log_damage, 0);
    ASSERT_EQ(sound_.user_damage, 0);
  }
  Answers sound_;
};

TEST_F(DamageTest, TheWriterWritesTheCheckedVersions) {
  const uint32_t versions[] = {fmt::kCheckedDataVersion, fmt::kCheckedLogIndexVersion,
                               fmt::kCheckedDataVersion, fmt::kCheckedUserIndexVersion};
  for (size_t f = 0; f < 4; ++f) {
    EXPECT_EQ(fmt::Get32(reinterpret_cast<const uint8_t*>(original_[f].data()) + fmt::kHdrVersion),
              versions[f])
        << Files()[f];
  }
}

// Every byte behind the header of each file, one bit flipped at a time.
TEST_F(DamageTest, EverySingleByteChangeIsFoundOrChangesNothing) {
  // The tally section is checked a block at a time as questions read it: a
  // block no question reads (the mix counts of a key no user has) may stay
  // unfound, and then changes no answer.
  const size_t records = zntest::SampleLog().size();
  const size_t tally_from =
      fmt::kHeaderSize + records * (fmt::kLogIndexEntrySize + fmt::kCoverSize);
  const size_t tally_to = original_[1].size() - zarnel50::checks::IndexChecksSize(
                                                    static_cast<uint32_t>(records), /*log=*/true);
  for (size_t f = 0; f < 4; ++f) {
    const bool index = f == 1 || f == 3;
    int found = 0;
    for (size_t at = fmt::kHeaderSize; at < original_[f].size(); ++at) {
      SCOPED_TRACE(Files()[f] + " byte " + std::to_string(at));
      std::string bytes = original_[f];
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << (at % 8)));
      zntest::WriteBytes(Files()[f], bytes);
      Answers got = Ask(mst_, usr_);
      ASSERT_TRUE(got.opened);
      const int32_t damage = f < 2 ? got.log_damage : got.user_damage;
      // Said, always: in an index as damage of the index (its answers then
      // come from the data), in the data as damage of the data.
      if (f != 1 || at < tally_from || at >= tally_to) {
        EXPECT_NE(damage, 0);
      }
      if (index) {
        EXPECT_EQ(damage & ZN_DAMAGE_DATA, 0);
      }
      const bool data_damaged = ((got.log_damage | got.user_damage) & ZN_DAMAGE_DATA) != 0;
      ExpectFromSoundParts(sound_, got, /*exact=*/!data_damaged);
      if (damage != 0) ++found;
      if (HasFatalFailure()) return;
    }
    zntest::WriteBytes(Files()[f], original_[f]);
    EXPECT_GT(found, 0);
  }
}

// Damage to the tally section together with the entries or the cover
// table (once: the section refused, the walk answering from the damaged
// entries, silently): the answers are exact, and the damage is said.
TEST_F(DamageTest, TallySectionAndEntriesDamagedTogetherStillAnswerExactly) {
  const size_t records = zntest::SampleLog().size();
  const size_t entries = fmt::kHeaderSize, cover = entries + records * fmt::kLogIndexEntrySize;
  const size_t tally = cover + records * fmt::kCoverSize;
  for (size_t second : {entries + 3, entries + 5 * fmt::kLogIndexEntrySize + fmt::kKeySize,
                        cover + 2, cover + 4 * fmt::kCoverSize + 60}) {
    SCOPED_TRACE(second);
    std::string bytes = original_[1];
    bytes[tally + 100] ^= 0x01;  // in the section's body: its check words fail
    bytes[second] ^= 0x02;
    zntest::WriteBytes(Files()[1], bytes);
    Answers got = Ask(mst_, usr_);
    ExpectFromSoundParts(sound_, got, /*exact=*/true);
    EXPECT_EQ(got.log_damage, ZN_DAMAGE_INDEX);
  }
}

// The index is checked a block of 1024 entries at a time, at its first
// read: a search that reads only sound blocks finds nothing, one that
// reaches the damaged block gets the exact answer from an index built from
// the records, and the damage is said.
TEST(DamageBlocksTest, OnlyTheBlocksASearchReadsAreChecked) {
  zntest::TempDir dir;
  const std::string mst = dir.File("big.mst");
  std::vector<zntest::SampleQso> qsos;
  for (int i = 0; i < 5000; ++i) {
    char call[16];
    std::snprintf(call, sizeof call, "JA%05d", i);
    qsos.push_back(
        {call, "24/05/01", "12:34", "", "", "", 0, "599", "599", "7.010", "CW", "", "", "", ""});
  }
  ASSERT_TRUE(zntest::WriteLog(mst, qsos).ok());
  const std::string ndx = dir.File("big.ndx");
  std::string bytes = zntest::ReadBytes(ndx);
  const size_t entry = fmt::kHeaderSize + 4500 * fmt::kLogIndexEntrySize;  // JA04500, block 4
  bytes[entry + 6] ^= 0x01;
  zntest::WriteBytes(ndx, bytes);
  auto b = std::make_unique<LogBlock>();
  ASSERT_EQ(ZarnelOpen(0, b.get(), mst.c_str(), 0), 0);
  ASSERT_EQ(ZNW_seek(b.get(), "JA00010", ZN_ORDER_CALL), 0);
  EXPECT_STREQ(b->Current.Call, "JA00010");
  EXPECT_EQ(ZNW_damage(b.get()), 0);
  ASSERT_EQ(ZNW_seek(b.get(), "JA04500", ZN_ORDER_CALL), 0);
  EXPECT_STREQ(b->Current.Call, "JA04500");
  EXPECT_EQ(ZNW_damage(b.get()), ZN_DAMAGE_INDEX);
  // The walk along the rebuilt index goes on exactly.
  ASSERT_EQ(ZNW_skip(b.get(), 1, ZN_ORDER_CALL), 0);
  EXPECT_STREQ(b->Current.Call, "JA04501");
  EXPECT_EQ(idx_search(&b->CallIndex, "JA0450", 6), 1);
  ZarnelClose(b.get(), 0);
}

// CheckFile (znlog check) finds every single-byte change of each file,
// its header included, and every cut, and finds nothing in the sound files.
TEST_F(DamageTest, CheckFileFindsEveryChangedByteAndEveryCut) {
  std::vector<std::string> damage;
  for (const std::string& f : Files()) {
    ASSERT_TRUE(zarnel50::CheckFile(f, &damage).ok());
    EXPECT_EQ(damage, std::vector<std::string>()) << f;
  }
  for (size_t f = 0; f < 4; ++f) {
    for (size_t at = 0; at < original_[f].size(); ++at) {
      std::string bytes = original_[f];
      bytes[at] = static_cast<char>(bytes[at] ^ (0x80 >> (at % 8)));
      zntest::WriteBytes(Files()[f], bytes);
      ASSERT_TRUE(zarnel50::CheckFile(Files()[f], &damage).ok());
      EXPECT_FALSE(damage.empty()) << Files()[f] << " byte " << at;
    }
    for (size_t cut = 0; cut < original_[f].size(); ++cut) {
      zntest::WriteBytes(Files()[f], original_[f].substr(0, cut));
      ASSERT_TRUE(zarnel50::CheckFile(Files()[f], &damage).ok());
      EXPECT_FALSE(damage.empty()) << Files()[f] << " cut to " << cut;
    }
    zntest::WriteBytes(Files()[f], original_[f]);
  }
}

// An index of the earlier versions has no checks: it is compared with the
// index its data file gives.
TEST_F(DamageTest, CheckFileComparesAnIndexWithItsData) {
  std::string bytes = original_[1];
  bytes[fmt::kHeaderSize + 3] ^= 0x01;  // the first entry's key
  ASSERT_TRUE(
      zarnel50::checks::RecomputeChecks(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  zntest::WriteBytes(Files()[1], bytes);
  std::vector<std::string> damage;
  ASSERT_TRUE(zarnel50::CheckFile(Files()[1], &damage).ok());
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_NE(damage[0].find("entry 1 (bytes 64 to 87)"), std::string::npos) << damage[0];
}

// The user list's index with one bit flipped in any entry: every user is
// still found (the index is built from the users) and the damage is said.
TEST_F(DamageTest, AFlippedBitInTheUserIndexDropsNoUser) {
  const size_t entries = fmt::kHeaderSize;
  const size_t end = entries + zntest::SampleUsers().size() * fmt::kUserIndexEntrySize;
  for (size_t at = entries; at < end; ++at) {
    SCOPED_TRACE(at);
    std::string bytes = original_[3];
    bytes[at] = static_cast<char>(bytes[at] ^ 0x04);
    zntest::WriteBytes(Files()[3], bytes);
    Answers got = Ask(mst_, usr_);
    EXPECT_EQ(got.users, sound_.users);
    EXPECT_EQ(got.tallies, sound_.tallies);
    EXPECT_EQ(got.user_damage, ZN_DAMAGE_INDEX);
  }
}

// A record that fails its check is not read, whichever way it is asked for.
TEST_F(DamageTest, ARecordThatFailsItsCheckIsReadByNoWay) {
  std::string bytes = original_[0];
  fmt::DataLayout layout;
  auto* data = reinterpret_cast<uint8_t*>(bytes.data());
  ASSERT_TRUE(fmt::ParseDataFile(data, bytes.size(), fmt::kLogMagic, fmt::kRecordSize, &layout));
  // Record 2's last text byte before its terminator: a changed remark.
  const uint8_t* rec = layout.table + fmt::kRecordSize;
  const size_t text_end =
      fmt::Get64(rec + fmt::kRecTextOffset) + fmt::Get16(rec + fmt::kRecTextLength);
  data[layout.heap - data + text_end - 3] ^= 0x20;
  zntest::WriteBytes(mst_, bytes);
  auto b = std::make_unique<LogBlock>();
  ASSERT_EQ(ZarnelOpen(0, b.get(), mst_.c_str(), 0), 0);
  EXPECT_EQ(ZNW_damage(b.get()), 0);  // nothing read yet
  QsoView v{};
  EXPECT_EQ(ZNW_readv(b.get(), 1, &v), 0);
  EXPECT_NE(ZNW_readv(b.get(), 2, &v), 0);
  EXPECT_NE(ZNW_read(b.get(), 2, ZN_READ_MODE), 0);
  EXPECT_EQ(ZNW_damage(b.get()), ZN_DAMAGE_DATA);
  ZarnelClose(b.get(), 0);
}

// Files of the earlier versions (no checks) open and answer as before.
// A log joined to another (AppendLog) is written in the checked version,
// every record under its check; a record of either that fails its check
// is not vouched for anew: the join is refused and the log left as it was.
TEST_F(DamageTest, AppendLogChecksWhatItJoinsAndWritesTheChecks) {
  const std::string tail = dir_.File("tail.mst");
  zntest::WriteBytes(tail, original_[0]);
  ASSERT_TRUE(zarnel50::AppendLog(mst_, tail).ok());
  std::vector<std::string> damage;
  for (const std::string& f : {mst_, dir_.File("log.ndx")}) {
    ASSERT_TRUE(zarnel50::CheckFile(f, &damage).ok());
    EXPECT_EQ(damage, std::vector<std::string>()) << f;
  }
  const std::string joined = zntest::ReadBytes(mst_);
  EXPECT_EQ(fmt::Get32(reinterpret_cast<const uint8_t*>(joined.data()) + fmt::kHdrVersion),
            fmt::kCheckedDataVersion);
  {
    LogBlock b{};
    ASSERT_EQ(ZarnelOpen(0, &b, mst_.c_str(), 0), 0);
    EXPECT_EQ(int32_t{b.RecordCount}, 2 * static_cast<int32_t>(zntest::SampleLog().size()));
    for (int32_t n = 1; n <= b.RecordCount; ++n) {
      QsoView v{};
      EXPECT_EQ(ZNW_readv(&b, n, &v), 0) << n;
    }
    EXPECT_EQ(ZNW_damage(&b), 0);
    ZarnelClose(&b, 0);
  }
  // The texts of the first record (the heap starts behind the header),
  // changed in the log joined to and in the one joined.
  for (const bool in_tail : {false, true}) {
    SCOPED_TRACE(in_tail ? "the log joined" : "the log joined to");
    std::string damaged = original_[0];
    damaged[fmt::kHeaderSize + 1] ^= 0x01;
    zntest::WriteBytes(mst_, in_tail ? original_[0] : damaged);
    zntest::WriteBytes(tail, in_tail ? damaged : original_[0]);
    const std::string before = zntest::ReadBytes(mst_);
    const zarnel50::Status s = zarnel50::AppendLog(mst_, tail);
    EXPECT_EQ(s.code(), zarnel50::Status::kCorruption) << s.message();
    EXPECT_EQ(zntest::ReadBytes(mst_), before);
  }
  Restore();
}

TEST_F(DamageTest, FilesOfTheEarlierVersionsAnswerAsBefore) {
  // The same files without their check tables, in versions 1 and 3.
  auto strip = [](std::string bytes, size_t checks, uint32_t version) {
    bytes.resize(bytes.size() - checks);
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    fmt::Put32(p + fmt::kHdrVersion, version);
    fmt::Put32(p + fmt::kHdrCrc, fmt::Crc32(p, fmt::kHdrCrc));
    return bytes;
  };
  auto data_size = [](std::string bytes, uint64_t size) {
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    fmt::Put64(p + fmt::kHdrHeapOffset, size);
    fmt::Put32(p + fmt::kHdrCrc, fmt::Crc32(p, fmt::kHdrCrc));
    return bytes;
  };
  const uint32_t records = static_cast<uint32_t>(zntest::SampleLog().size());
  const uint32_t users = static_cast<uint32_t>(zntest::SampleUsers().size());
  const std::string mst = strip(original_[0], records * 4, 1);
  const std::string usr = strip(original_[2], users * 4, 1);
  zntest::WriteBytes(Files()[0], mst);
  zntest::WriteBytes(
      Files()[1],
      data_size(strip(original_[1], zarnel50::checks::IndexChecksSize(records, true), 3),
                mst.size()));
  zntest::WriteBytes(Files()[2], usr);
  zntest::WriteBytes(
      Files()[3], data_size(strip(original_[3], zarnel50::checks::IndexChecksSize(users, false), 1),
                            usr.size()));
  UserListBlock u = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &u, usr_.c_str()), 0);
  EXPECT_EQ(u.IndexFlag, 0);  // its own index, not one built in memory
  User_close(&u);
  Answers got = Ask(mst_, usr_);
  ASSERT_TRUE(got.opened);
  ExpectFromSoundParts(sound_, got, /*exact=*/true);
  EXPECT_EQ(got.tallies, sound_.tallies);  // the version-3 index's section is used
  EXPECT_EQ(got.log_damage, 0);
  EXPECT_EQ(got.user_damage, 0);
}

}  // namespace
