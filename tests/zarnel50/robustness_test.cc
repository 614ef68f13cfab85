// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Damaged and hostile files: cut at every length, bytes flipped at random,
// headers and entries forged with valid checksums.  Opening fails, or single
// reads fail or succeed; nothing reads outside the files, blocks and views.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/zarnel50/test_files.h"
#include "zarnel50.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/format.h"

namespace {

namespace fmt = zarnel50::format;

// True when p points into [area, area + size) with its terminator there too.
bool TextInside(const char* p, const char* area, size_t size) {
  // The two range checks must come first: the length given to memchr is what remains behind p, and
  // for a p outside the area that subtraction would give a meaningless size.
  return p >= area && p < area + size && std::memchr(p, 0, area + size - p) != nullptr;
}

// Call is stored in the block itself, while Freq and Mode point into the block's own TextArea. A
// damaged offset would therefore show up as a pointer outside that area or as a text without its
// end.
void CheckCurrent(const LogBlock& b) {
  EXPECT_NE(std::memchr(b.Current.Call, 0, sizeof(b.Current.Call)), nullptr);
  EXPECT_TRUE(TextInside(b.Current.Freq, b.Current.TextArea, sizeof(b.Current.TextArea)));
  EXPECT_TRUE(TextInside(b.Current.Mode, b.Current.TextArea, sizeof(b.Current.TextArea)));
}

// Runs every operation over whatever opens; returns whether each file opened.
struct Opened {
  // A file that does not open leaves its flag false. index_flag can only become true when the user
  // list opened.
  bool log = false, users = false, index_flag = false;
};

Opened Exercise(const std::string& mst, const std::string& usr) {
  Opened opened;
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0x5A));
  if (ZarnelOpen(0, b.get(), mst.c_str(), 0) == 0) {
    opened.log = true;
    int32_t count = b->RecordCount;
    EXPECT_GE(count, 0);
    QsoView v;
    // Record numbers run from 1 to count, so 0 and, for up to 40 records, count + 1 are tried on
    // purpose: with 10 records the loop goes from 0 to 11. The cap of 40 keeps a forged large
    // count from driving the loop. A refused read is fine here; only what a successful one
    // delivers is checked.
    for (int32_t n = 0; n <= std::min(count, 40) + 1; ++n) {
      if (ZNW_read(b.get(), n, ZN_READ_MODE) == 0) {
        EXPECT_NE(std::memchr(b->ReadCall, 0, 21), nullptr);
        CheckCurrent(*b);
      }
      if (ZNW_readv(b.get(), n, &v) == 0) {
        for (const char* field : {v.Call, v.Date, v.Time, v.Code, v.GridLoc, v.Qsl}) {
          EXPECT_NE(std::memchr(field, 0, 21), nullptr);
        }
        EXPECT_NE(std::memchr(v.TextArea, 0, sizeof(v.TextArea)), nullptr);
        for (const char* t : {v.My, v.Freq, v.Mode, v.Name, v.Qth, v.Remarks1, v.Remarks2}) {
          EXPECT_TRUE(TextInside(t, v.TextArea, sizeof(v.TextArea)));
        }
      }
    }
    // The empty key starts a walk at the front of the index, and "\xFF" sorts behind ASCII keys
    // because bytes are compared unsigned.
    for (const char* key : {"", "JA1ABC", "JR2AB", "\xFF"}) {
      int steps = 0;
      if (ZNW_seek(b.get(), key, ZN_ORDER_CALL) == 0) {
        // steps counts successful skips after the seek, so a full walk over 10 entries gives 9. A
        // walk that went round in circles would be stopped at 12 steps and fail the check below
        // instead of running forever.
        do CheckCurrent(*b);
        while (ZNW_skip(b.get(), 1, ZN_ORDER_CALL) == 0 && ++steps <= count + 1);
      }
      EXPECT_LE(steps, count);
      steps = 0;
      char k[ZN_INDEX_KEY_SIZE];
      // The same walk one level lower: it moves the index position and reads the keys without
      // making a record current, so a damaged key is met even where the record read would have
      // refused it.
      if (idx_search(&b->CallIndex, key, ZN_KEY_COMPARE) >= 0) {
        do {
          Idx_KeyRead(k, b.get(), ZN_ORDER_CALL);
          EXPECT_LT(std::strlen(k), sizeof(k));
        } while (idx_next(&b->CallIndex) > 0 && ++steps <= count + 1);
      }
      EXPECT_LE(steps, count);
    }
    EXPECT_EQ(ZarnelClose(b.get(), 0), 0);
  }
  // The user list is exercised whether or not the log opened, so the result for one file does not
  // depend on damage to the other.
  UserListBlock u = zntest::FreshUserBlock();
  if (User_open(0, 0, &u, usr.c_str()) == 0) {
    opened.users = true;
    // A nonzero IndexFlag means the list opened without accepting its index file; the tests use it
    // to tell a fallback from a normal open.
    opened.index_flag = u.IndexFlag != 0;
    int32_t count = u.UserCount;
    EXPECT_GE(count, 0);
    for (int32_t n = 0; n <= std::min(count, 40) + 1; ++n) User_Read(ZN_USER_READ_MODE, n, &u);
    for (const char* key : {"", "JA1ABC", "JR2AB", "JA1ABCDEF", "\xFF"}) {
      // Whatever the damage, the result stays between 0 and the number of users, so a caller can
      // compare it with UserCount before reading.
      int32_t found = User_Seek(&u, key);
      EXPECT_GE(found, 0);
      EXPECT_LE(found, count);
    }
    EXPECT_EQ(User_close(&u), 0);
  }
  return opened;
}

class DamagedFilesTest : public zntest::SampleFilesTest {
 protected:
  // Exact results that survive any damage to an index.
  void ExpectExact() {
    auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
    ASSERT_EQ(ZarnelOpen(0, b.get(), mst_.c_str(), 0), 0);
    EXPECT_EQ(zntest::CallOrderBySeek(b.get()).size(), 10u);
    EXPECT_EQ(zntest::KeysByIndex(b.get()).size(), 10u);
    ZarnelClose(b.get(), 0);
    UserListBlock u = zntest::FreshUserBlock();
    ASSERT_EQ(User_open(0, 0, &u, usr_.c_str()), 0);
    EXPECT_EQ(User_Seek(&u, "JA1ABC"), 1);
    EXPECT_EQ(User_Seek(&u, "JG1ZZZ"), 6);
    User_close(&u);
  }
};

TEST_F(DamagedFilesTest, EveryCutLengthIsRefusedOrRecovered) {
  for (size_t f = 0; f < original_.size(); ++f) {
    // Lengths run from 0 to one below the full size, so an empty file is included and the
    // undamaged one is not.
    for (size_t len = 0; len < original_[f].size(); ++len) {
      SCOPED_TRACE(Files()[f] + " cut to " + std::to_string(len));
      zntest::WriteBytes(Files()[f], original_[f].substr(0, len));
      Opened o = Exercise(mst_, usr_);
      // Data files have nothing to be recovered from and must be refused. An index only repeats
      // what its data file holds, so losing it may cost time but no result.
      switch (f) {
        case 0:  // the log itself: never opens
          EXPECT_FALSE(o.log);
          break;
        case 2:
          EXPECT_FALSE(o.users);
          break;
        case 1:  // an index: the log opens with an index built in memory
          ASSERT_TRUE(o.log);
          ExpectExact();
          break;
        case 3:
          ASSERT_TRUE(o.users);
          EXPECT_TRUE(o.index_flag);
          ExpectExact();
          break;
      }
      // An ASSERT that failed inside ExpectExact returned only from there; without this check the
      // loop would go on through all the remaining lengths.
      if (HasFatalFailure()) return;
    }
    // Put back before the next file is cut, so that one file at a time is damaged and the
    // expectations above stay valid.
    Restore();
  }
}

TEST_F(DamagedFilesTest, RandomlyFlippedBytesNeverReadOutside) {
  // The seed is fixed and the standard defines the sequence of mt19937, so the trial number in the
  // trace is enough to repeat a failure.
  std::mt19937 rng(20240501);
  for (int trial = 0; trial < 400; ++trial) {
    size_t f = rng() % original_.size();
    std::string bytes = original_[f];
    int flips = 1 + static_cast<int>(rng() % 4);
    // Half the trials spare the header, whose checksum would refuse them.
    size_t from = trial % 2 == 0 ? fmt::kHeaderSize : 0;
    for (int i = 0; i < flips; ++i) {
      size_t at = from + rng() % (bytes.size() - from);
      // The mask lies between 1 and 255 and is never 0, so each flip really changes its byte. Two
      // flips may still hit the same place.
      bytes[at] = static_cast<char>(bytes[at] ^ (1 + rng() % 255));
    }
    SCOPED_TRACE("trial " + std::to_string(trial) + " on " + Files()[f]);
    zntest::WriteBytes(Files()[f], bytes);
    // The result is dropped because a flip may or may not be noticed: a changed letter in a text
    // is still a valid text. What counts are the checks inside Exercise.
    Exercise(mst_, usr_);
    if (HasFatalFailure()) return;
    zntest::WriteBytes(Files()[f], original_[f]);
  }
}

// Headers with a valid checksum but impossible positions and sizes.
struct HeaderForgery {
  const char* what;
  // Offset of the field from the start of the file, since the header comes first.
  size_t field;
  int width;  // 4 or 8
  // For width 4 only the low 32 bits are written.
  uint64_t value;
};

// bytes is taken by value, so the caller's original stays untouched and can be forged again for
// the next case.
std::string Forge(std::string bytes, size_t field, int width, uint64_t value) {
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  if (width == 4) {
    fmt::Put32(p + field, static_cast<uint32_t>(value));
  } else {
    fmt::Put64(p + field, value);
  }
  // The checksum covers the bytes in front of its own field, so kHdrCrc serves as both position
  // and length. It has to be computed after the change; otherwise the file would be refused for
  // its checksum and the checks of the single fields would not be reached.
  fmt::Put32(p + fmt::kHdrCrc, fmt::Crc32(p, fmt::kHdrCrc));
  return bytes;
}

const HeaderForgery kForgeries[] = {
    {"count max", fmt::kHdrCount, 4, UINT32_MAX},
    {"count int max", fmt::kHdrCount, 4, INT32_MAX},
    {"count 2^31", fmt::kHdrCount, 4, 0x80000000u},
    {"count + 1", fmt::kHdrCount, 4, 11},
    {"count - 1", fmt::kHdrCount, 4, 5},
    {"table at the end", fmt::kHdrTableOffset, 8, UINT64_MAX},
    {"table near the end", fmt::kHdrTableOffset, 8, UINT64_MAX - 100},
    {"table in the header", fmt::kHdrTableOffset, 8, 0},
    {"table at 63", fmt::kHdrTableOffset, 8, 63},
    {"heap at 0", fmt::kHdrHeapOffset, 8, 0},
    {"heap at the end", fmt::kHdrHeapOffset, 8, UINT64_MAX},
    {"heap size max", fmt::kHdrHeapSize, 8, UINT64_MAX},
    {"heap size wraps", fmt::kHdrHeapSize, 8, UINT64_MAX - 63},
    {"heap over everything", fmt::kHdrHeapSize, 8, 100000},
    {"entry size", fmt::kHdrEntrySize, 4, 71},
    {"entry size 0", fmt::kHdrEntrySize, 4, 0},
    {"version", fmt::kHdrVersion, 4, 5},
    {"header size", fmt::kHdrHeaderSize, 4, 65},
    {"reserved", fmt::kHdrReserved, 4, 1},
};

TEST_F(DamagedFilesTest, ForgedDataHeadersAreRefused) {
  for (const HeaderForgery& h : kForgeries) {
    for (size_t f : {size_t{0}, size_t{2}}) {
      SCOPED_TRACE(std::string(h.what) + " in " + Files()[f]);
      zntest::WriteBytes(Files()[f], Forge(original_[f], h.field, h.width, h.value));
      Opened o = Exercise(mst_, usr_);
      // Only the forged file has to be refused; the other one is intact.
      EXPECT_FALSE(f == 0 ? o.log : o.users);
      Restore();
    }
  }
}

TEST_F(DamagedFilesTest, ForgedIndexHeadersFallBackToExactResults) {
  for (const HeaderForgery& h : kForgeries) {
    // Places 1 and 3 are the indexes. The same forgeries that make a data file unusable must here
    // lead to an index built from the intact data.
    for (size_t f : {size_t{1}, size_t{3}}) {
      SCOPED_TRACE(std::string(h.what) + " in " + Files()[f]);
      zntest::WriteBytes(Files()[f], Forge(original_[f], h.field, h.width, h.value));
      Opened o = Exercise(mst_, usr_);
      EXPECT_TRUE(o.log);
      EXPECT_TRUE(o.users);
      if (f == 3) {
        EXPECT_TRUE(o.index_flag);
      }
      ExpectExact();
      Restore();
    }
  }
}

// The sections of a checked data file, for forging entries.
fmt::Header HeaderOf(const std::string& bytes) {
  // Fields not filled in below stay zero, so callers may rely only on the magic, the count, the
  // table offset and the heap size.
  fmt::Header h{};
  std::memcpy(h.magic, bytes.data(), 8);
  h.count = fmt::Get32(reinterpret_cast<const uint8_t*>(bytes.data()) + fmt::kHdrCount);
  h.table_offset =
      fmt::Get64(reinterpret_cast<const uint8_t*>(bytes.data()) + fmt::kHdrTableOffset);
  h.heap_size = fmt::Get64(reinterpret_cast<const uint8_t*>(bytes.data()) + fmt::kHdrHeapSize);
  return h;
}

TEST_F(DamagedFilesTest, ForgedRecordsFailOnlyTheirOwnReads) {
  const std::string& mst = original_[0];
  const fmt::Header h = HeaderOf(mst);
  // Record numbers start at 1, so the first entry of the table is record 1 and needs no further
  // offset.
  const size_t rec1 = h.table_offset;  // record 1: JA1ABC 7.025 CW
  struct Case {
    const char* what;
    size_t pos;
    int width;
    uint64_t value;
    bool read_may_pass;  // ZNW_read only needs Call, Freq and Mode
  };
  // With a text offset of heap_size - 1 a single byte remains, too little for the texts.
  // UINT64_MAX - 10 plus a length of 11 or more wraps round to a small number. In the one case
  // marked true the frequency points at another text that has its end, so ZNW_read may accept it
  // while ZNW_readv must not.
  const Case cases[] = {
      {"text offset max", fmt::kRecTextOffset, 8, UINT64_MAX, false},
      {"text offset at the heap's end", fmt::kRecTextOffset, 8, h.heap_size - 1, false},
      {"text offset wraps", fmt::kRecTextOffset, 8, UINT64_MAX - 10, false},
      {"text length 0", fmt::kRecTextLength, 2, 0, false},
      {"text length 765", fmt::kRecTextLength, 2, 765, false},
      {"text length 1", fmt::kRecTextLength, 2, 1, false},
      {"freq at 0", fmt::kRecFreqOffset, 2, 0, false},
      {"freq at the end", fmt::kRecFreqOffset, 2, 0xFFFF, false},
      {"freq at the mode", fmt::kRecFreqOffset, 2, 4 + 4 + 6, true},
      {"call unterminated", 0, 21, 'A', false},
      {"date unterminated", 21, 9, '2', false},
      {"qsl unterminated", 51, 4, 'J', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = mst;
    auto* p = reinterpret_cast<uint8_t*>(bytes.data()) + rec1 + c.pos;
    if (c.width == 8) {
      fmt::Put64(p, c.value);
    } else if (c.width == 2) {
      fmt::Put16(p, static_cast<uint16_t>(c.value));
    } else {
      // The remaining widths are those of whole fixed fields, 21, 9 and 4 bytes. Filling one
      // completely with a character leaves no room for its terminating zero.
      std::memset(p, static_cast<int>(c.value), c.width);
    }
    zntest::WriteBytes(mst_, bytes);
    auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
    // Opening succeeds although record 1 is damaged: entries are checked when they are read, not
    // when the log is opened.
    ASSERT_EQ(ZarnelOpen(0, b.get(), mst_.c_str(), 0), 0);
    QsoView v;
    if (!c.read_may_pass) {
      EXPECT_NE(ZNW_read(b.get(), 1, ZN_READ_MODE), 0);
    }
    EXPECT_NE(ZNW_readv(b.get(), 1, &v), 0);
    // The failed reads must leave the block usable, and the damage must not spread to the records
    // behind it.
    EXPECT_EQ(ZNW_read(b.get(), 2, ZN_READ_MODE), 0);
    EXPECT_EQ(ZNW_readv(b.get(), 10, &v), 0);
    ZarnelClose(b.get(), 0);
    Exercise(mst_, usr_);
  }
  Restore();
}

TEST_F(DamagedFilesTest, ForgedUserEntriesFailOnlyTheirOwnReads) {
  const std::string& usr = original_[2];
  const fmt::Header h = HeaderOf(usr);
  const size_t user1 = h.table_offset;  // user 1: JA1ABC
  struct Case {
    const char* what;
    size_t pos;
    int width;
    uint64_t value;
  };
  // An entry holds an 8-byte offset at 0, the call length at 8 and the name length at 12. The last
  // case writes both lengths at once as 0x7FFFFFFF: each fits a signed 32-bit number, but their
  // sum, 0xFFFFFFFE, does not.
  const Case cases[] = {
      {"offset max", 0, 8, UINT64_MAX},
      {"offset at the end", 0, 8, h.heap_size},
      {"call length max", 8, 4, UINT32_MAX},
      {"name length max", 12, 4, UINT32_MAX},
      {"both lengths large", 8, 8, 0x7FFFFFFF7FFFFFFFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = usr;
    auto* p = reinterpret_cast<uint8_t*>(bytes.data()) + user1 + c.pos;
    if (c.width == 8) {
      fmt::Put64(p, c.value);
    } else {
      fmt::Put32(p, static_cast<uint32_t>(c.value));
    }
    zntest::WriteBytes(usr_, bytes);
    UserListBlock u = zntest::FreshUserBlock();
    ASSERT_EQ(User_open(0, 0, &u, usr_.c_str()), 0);
    EXPECT_EQ(u.IndexFlag, 0);  // the index still belongs to the list
    EXPECT_NE(User_Read(ZN_USER_READ_MODE, 1, &u), 0);
    EXPECT_EQ(User_Read(ZN_USER_READ_MODE, 2, &u), 0);
    EXPECT_EQ(User_Seek(&u, "JA1ABC"), 4);  // user 1 cannot be read: the next one
    User_close(&u);
    // Without its index the list still opens; user 1 is never found.
    std::string udx = zntest::ReadBytes(dir_.File("UserList.udx"));
    ASSERT_EQ(unlink(dir_.File("UserList.udx").c_str()), 0);
    ASSERT_EQ(User_open(0, 0, &u, usr_.c_str()), 0);
    EXPECT_EQ(User_Seek(&u, "JA1ABC"), 4);
    User_close(&u);
    zntest::WriteBytes(dir_.File("UserList.udx"), udx);
  }
  Restore();
}

TEST_F(DamagedFilesTest, ForgedIndexEntriesFailOnlyTheirOwnSteps) {
  const std::string& ndx = original_[1];
  const size_t first = fmt::kHeaderSize;  // entry 1: 7K1ABCDEFGHIJKLMNOP, record 7
  const size_t cover = first + zntest::SampleLog().size() * fmt::kLogIndexEntrySize;  // its cover
  // The cover table, then the tally section and the checks up to the end.
  ASSERT_GT(ndx.size(), cover + zntest::SampleLog().size() * fmt::kCoverSize);
  ASSERT_EQ(fmt::Get32(reinterpret_cast<const uint8_t*>(ndx.data()) + fmt::kHdrVersion),
            fmt::kCheckedLogIndexVersion);
  ASSERT_NE(ndx[cover + fmt::kCoverTextLength], 0);  // the cover holds entry 1
  // What each damage does to the bytes of the index; every one fails the
  // seek that lands on entry 1 and nothing else.
  struct Forgery {
    const char* what;
    void (*apply)(uint8_t* index, size_t first, size_t cover);
  };
  const Forgery forgeries[] = {
      // Not held by the cover: the record is read, through a wrong number.
      {"record 0",
       [](uint8_t* p, size_t f, size_t c) {
         p[c + fmt::kCoverTextLength] = 0;
         fmt::Put32(p + f + fmt::kKeySize, 0);
       }},
      {"record 11",
       [](uint8_t* p, size_t f, size_t c) {
         p[c + fmt::kCoverTextLength] = 0;
         fmt::Put32(p + f + fmt::kKeySize, 11);
       }},
      {"record UINT32_MAX",
       [](uint8_t* p, size_t f, size_t c) {
         p[c + fmt::kCoverTextLength] = 0;
         fmt::Put32(p + f + fmt::kKeySize, UINT32_MAX);
       }},
      // Record 3 exists but has another call sign.
      {"record 3",
       [](uint8_t* p, size_t f, size_t c) {
         p[c + fmt::kCoverTextLength] = 0;
         fmt::Put32(p + f + fmt::kKeySize, 3);
       }},
      // The cover entry itself.
      {"cover of another call sign", [](uint8_t* p, size_t, size_t c) { p[c + 2] = '2'; }},
      {"cover call without its end",
       [](uint8_t* p, size_t, size_t c) { std::memset(p + c, 'Z', fmt::kCall.width); }},
      {"cover text length beyond its room",
       [](uint8_t* p, size_t, size_t c) { p[c + fmt::kCoverTextLength] = 15; }},
      {"cover texts without their ends",
       [](uint8_t* p, size_t, size_t c) {
         std::memset(p + c + fmt::kCoverTexts, 'X', fmt::kCoverTextRoom);
       }},
  };
  for (const Forgery& forgery : forgeries) {
    SCOPED_TRACE(forgery.what);
    std::string bytes = ndx;
    forgery.apply(reinterpret_cast<uint8_t*>(bytes.data()), first, cover);
    // Checks made to match: an index that vouches for its damage.
    ASSERT_TRUE(
        zarnel50::checks::RecomputeChecks(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    zntest::WriteBytes(Files()[1], bytes);
    auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
    ASSERT_EQ(ZarnelOpen(0, b.get(), mst_.c_str(), 0), 0);
    EXPECT_NE(ZNW_seek(b.get(), "7K1", ZN_ORDER_CALL), 0);
    EXPECT_EQ(ZNW_skip(b.get(), 1, ZN_ORDER_CALL), 0);
    EXPECT_STREQ(b->Current.Call, "JA1AB");
    ZarnelClose(b.get(), 0);
  }
  std::string bytes = ndx;
  std::memset(bytes.data() + first, 'Z', fmt::kKeySize);  // a key without its end
  ASSERT_TRUE(
      zarnel50::checks::RecomputeChecks(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  zntest::WriteBytes(Files()[1], bytes);
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  ASSERT_EQ(ZarnelOpen(0, b.get(), mst_.c_str(), 0), 0);
  ASSERT_NE(idx_search(&b->CallIndex, "", 0), 0);
  char key[ZN_INDEX_KEY_SIZE];
  EXPECT_EQ(Idx_KeyRead(key, b.get(), ZN_ORDER_CALL), 1);
  EXPECT_EQ(std::string(key), std::string(19, 'Z'));
  ZarnelClose(b.get(), 0);
  Restore();
}

}  // namespace

namespace {

// Everything a walk along the index made current, step by step: the fixed
// fields as bytes, then frequency and mode.
std::vector<std::string> CurrentAlongTheIndex(const std::string& mst) {
  std::vector<std::string> out;
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0x5A));
  if (ZarnelOpen(0, b.get(), mst.c_str(), 0) != 0) return out;
  // The loop ends at the first result other than 0, whether that is the end of the index or a
  // failed step. A walk that broke off is therefore just shorter, which the caller notices by
  // comparing the size.
  for (int32_t r = ZNW_seek(b.get(), "", ZN_ORDER_CALL); r == 0;
       r = ZNW_skip(b.get(), 1, ZN_ORDER_CALL)) {
    // The fixed fields are compared as raw bytes, including those behind each terminating zero, so
    // stale bytes left in a field would show. The bars keep an empty frequency apart from an empty
    // mode.
    std::string fixed(reinterpret_cast<const char*>(&b->Current), fmt::kFixedSize);
    out.push_back(fixed + "|" + b->Current.Freq + "|" + b->Current.Mode);
  }
  ZarnelClose(b.get(), 0);
  return out;
}

}  // namespace

// The cover table of the index holds what a walk along it makes current;
// a walk over it gives exactly what one that reads the records gives: with
// the index as written (frequency and mode held for most entries, not for
// those too long to fit), with an index of the first version (no cover
// table) and with none at all (built while opening).
TEST(IndexCoverTest, AWalkGivesWhatTheRecordsHold) {
  zntest::TempDir dir;
  const std::string mst = dir.File("log.mst"), ndx = dir.File("log.ndx");
  const std::pair<const char*, const char*> freq_modes[] = {
      {"7.025", "CW"},       {"1296.100", "C4FM"}, {"14.07400", "PSK31"}, {"", ""},
      {"144.123456789", ""}, {"", "DSTAR"},        {"21", "FT8"}};
  std::vector<zntest::SampleQso> qsos;
  for (int i = 0; i < 60; ++i) {
    auto [freq, mode] = freq_modes[i % 7];
    // The call signs repeat after 45 records, so records 0 and 45 both have "JA0A". Entries with
    // equal keys must therefore come in the same order in every variant compared below.
    std::string call =
        "JA" + std::to_string(i % 9) + std::string(1, static_cast<char>('A' + i % 5));
    qsos.push_back({call, "24/05/0" + std::to_string(i % 9), "12:3" + std::to_string(i % 10),
                    "1001", "PM95", "Y/N", static_cast<uint16_t>(i * 8), "599", "579", freq, mode,
                    zntest::kYamada, "", "", ""});
  }
  ASSERT_TRUE(zntest::WriteLog(mst, qsos).ok());
  const std::string written = zntest::ReadBytes(ndx);
  const size_t cover = fmt::kHeaderSize + qsos.size() * fmt::kLogIndexEntrySize;
  ASSERT_GT(written.size(), cover + qsos.size() * fmt::kCoverSize);  // and the tally section
  size_t held = 0;
  for (size_t i = 0; i < qsos.size(); ++i) {
    held += written[cover + i * fmt::kCoverSize + fmt::kCoverTextLength] != 0;
  }
  EXPECT_GT(held, 0u);
  EXPECT_LT(held, qsos.size());  // "14.07400 PSK31" and "144.123456789" do not fit

  std::vector<std::string> covered = CurrentAlongTheIndex(mst);
  ASSERT_EQ(covered.size(), qsos.size());

  // Cutting the file alone would not do: the version and heap size must describe the shorter file
  // and the checksum must be renewed last. Otherwise the index would be refused and this would
  // test the same path as having no index.
  std::string first = written.substr(0, cover);
  auto* h = reinterpret_cast<uint8_t*>(first.data());
  fmt::Put32(h + fmt::kHdrVersion, 1);
  fmt::Put64(h + fmt::kHdrHeapSize, 0);
  fmt::Put32(h + fmt::kHdrCrc, fmt::Crc32(h, fmt::kHdrCrc));
  zntest::WriteBytes(ndx, first);
  EXPECT_EQ(CurrentAlongTheIndex(mst), covered);

  std::remove(ndx.c_str());
  EXPECT_EQ(CurrentAlongTheIndex(mst), covered);

  // And the rebuilt index is the one the writer wrote.
  ASSERT_TRUE(zarnel50::RebuildIndex(mst).ok());
  // The comparison covers the whole file, including the cover table and the tally section.
  EXPECT_EQ(zntest::ReadBytes(ndx), written);
}
