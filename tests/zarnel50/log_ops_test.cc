// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Log operations on the shared sample log: open, read by number, read a
// whole view, the call-sign order of seek/skip and of the index.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/zarnel50/test_files.h"
#include "zarnel50.h"
#include "zarnel50_writer.h"

namespace {

using zntest::SampleLog;

// The sample log in (call sign cut to 19, record number) order.
const std::vector<std::string> kCallOrder = {
    "7K1ABCDEFGHIJKLMNOPQ@18.100 RTTY",
    "JA1AB@7.010 CW",
    "JA1ABC@7.025 CW",
    "JA1ABC@430.00 FM",
    "JA1ABC@1.910 CW",
    "JA1ABC/1@14.074 FT8",
    "JA1ABCD@50.150 SSB",
    "JE1QQQ@144.20 FM",
    "JH1XYZ@21.200 SSB",
    "JR2AB@3.525 CW",
};
// Each entry is the call of the same row in kCallOrder without frequency and mode, cut to 19
// characters: the 20-character 7K1ABCDEFGHIJKLMNOPQ loses its Q. The index holds one key per
// record, so JA1ABC stands here three times.
const std::vector<std::string> kKeyOrder = {
    "7K1ABCDEFGHIJKLMNOP",
    "JA1AB",
    "JA1ABC",
    "JA1ABC",
    "JA1ABC",
    "JA1ABC/1",
    "JA1ABCD",
    "JE1QQQ",
    "JH1XYZ",
    "JR2AB",
};

// Gives each test a directory and sample log of its own and a block already open on it, so a test
// may close the block or open another log without touching the next test.
class LogOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("log.mst");
    ASSERT_TRUE(zntest::WriteLog(path_, SampleLog()).ok());
    // The block starts out filled rather than zeroed, so a field that opening leaves unset does
    // not pass for an empty one.
    block_ = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0xCC));
    // A fatal failure here keeps the test body from running on a block that never opened.
    ASSERT_EQ(ZarnelOpen(0, block_.get(), path_.c_str(), 0), 0);
  }
  // Also runs after CurrentTextsStayReadableAfterClose, which has closed the block itself, so
  // closing a second time has to be harmless.
  void TearDown() override { ZarnelClose(block_.get(), 0); }

  // Declared first and so destroyed last, after the block that was opened on a file in it.
  zntest::TempDir dir_;
  std::string path_;
  std::unique_ptr<LogBlock> block_;
};

TEST_F(LogOpsTest, OpenFillsCountAndBothPaths) {
  EXPECT_EQ(int32_t{block_->RecordCount}, 10);
  EXPECT_STREQ(block_->DisplayPath, path_.c_str());
  EXPECT_STREQ(block_->ReopenPath, path_.c_str());
}

TEST_F(LogOpsTest, ReadGivesCallFrequencyAndModeOfEveryRecord) {
  // Record numbers start at 1, the sample's vector at 0, hence the n - 1 below.
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    const zntest::SampleQso& q = SampleLog()[n - 1];
    ASSERT_EQ(ZNW_read(block_.get(), n, ZN_READ_MODE), 0);
    // ReadCall holds at most 20 characters of a call; substr leaves shorter calls whole.
    EXPECT_EQ(std::string(block_->ReadCall), q.call.substr(0, 20));
    EXPECT_STREQ(block_->Current.Freq, q.freq.c_str());
    EXPECT_STREQ(block_->Current.Mode, q.mode.c_str());
  }
}

TEST_F(LogOpsTest, ReadRefusesNumbersOutsideTheLogAndOtherModes) {
  // 0 and 11 are the nearest numbers outside 1 to 10; the extremes catch range checks that
  // overflow, as n - 1 would for INT32_MIN.
  for (int32_t n : {0, -1, 11, INT32_MIN, INT32_MAX}) {
    EXPECT_NE(ZNW_read(block_.get(), n, ZN_READ_MODE), 0) << n;
  }
  // Record 1 exists, so only the mode can be the reason for the refusal.
  EXPECT_NE(ZNW_read(block_.get(), 1, 18), 0);
}

TEST_F(LogOpsTest, ReadvFillsTheWholeViewWithTextsInsideIt) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    const zntest::SampleQso& q = SampleLog()[n - 1];
    QsoView v;
    // Whatever the read leaves unfilled keeps the 0xEE bytes and fails the comparisons below.
    std::memset(&v, 0xEE, sizeof(v));
    ASSERT_EQ(ZNW_readv(block_.get(), n, &v), 0);
    EXPECT_EQ(std::string(v.Call), q.call.substr(0, 20));
    EXPECT_EQ(std::string(v.Date), q.date);
    EXPECT_EQ(std::string(v.Time), q.time);
    EXPECT_EQ(std::string(v.Code), q.code);
    EXPECT_EQ(std::string(v.GridLoc), q.grid_loc);
    EXPECT_EQ(std::string(v.Qsl), q.qsl);
    EXPECT_EQ(uint16_t{v.Flags}, q.flags);
    // The texts lie in TextArea with q.his at its start, so the area read as a string gives that
    // text; the others are reached through the view's pointers.
    EXPECT_EQ(std::string(v.TextArea), q.his);
    const char* texts[] = {v.My, v.Freq, v.Mode, v.Name, v.Qth, v.Remarks1, v.Remarks2};
    const std::string* want[] = {&q.my,  &q.freq,     &q.mode,    &q.name,
                                 &q.qth, &q.remarks1, &q.remarks2};
    for (int i = 0; i < 7; ++i) {
      // Both bounds are fatal checks made before the text is read, so a pointer outside the view
      // ends the test instead of being followed.
      ASSERT_GE(texts[i], v.TextArea);
      ASSERT_LT(texts[i], v.TextArea + sizeof(v.TextArea));
      EXPECT_EQ(std::string(texts[i]), *want[i]) << "text " << i;
    }
  }
}

TEST_F(LogOpsTest, ReadvTextsOutliveCloseAndAnotherLog) {
  QsoView v;
  ASSERT_EQ(ZNW_readv(block_.get(), 3, &v), 0);
  // The copy takes the pointers as they are, still aimed at v's text area. The memcmp below
  // therefore covers the pointers too, and the texts are checked through v.
  QsoView copy = v;
  ZarnelClose(block_.get(), 0);
  std::vector<zntest::SampleQso> other = {SampleLog()[0]};
  // A view that shared storage with the block would show this name, or other changed bytes, once
  // the second log is read through the same block.
  other[0].name = "overwritten";
  ASSERT_TRUE(zntest::WriteLog(dir_.File("other.mst"), other).ok());
  ASSERT_EQ(ZarnelOpen(0, block_.get(), dir_.File("other.mst").c_str(), 0), 0);
  ASSERT_EQ(ZNW_read(block_.get(), 1, ZN_READ_MODE), 0);
  EXPECT_EQ(std::memcmp(&v, &copy, sizeof(v)), 0);
  EXPECT_STREQ(v.Name, zntest::kYamada);
  EXPECT_STREQ(v.Remarks2, "second remark");
}

TEST_F(LogOpsTest, CurrentTextsStayReadableAfterClose) {
  ASSERT_EQ(ZNW_read(block_.get(), 2, ZN_READ_MODE), 0);
  ZarnelClose(block_.get(), 0);
  EXPECT_STREQ(block_->Current.Freq, "14.074");
  EXPECT_STREQ(block_->Current.Mode, "FT8");
}

TEST_F(LogOpsTest, SeekAndSkipWalkCallSignOrder) {
  // Equal calls follow their record numbers: of the three JA1ABC, 7.025 is record 1 and comes
  // first, 1.910 is record 10 and comes last.
  EXPECT_EQ(zntest::CallOrderBySeek(block_.get()), kCallOrder);
}

TEST_F(LogOpsTest, IndexWalkReadsKeysInOrder) {
  EXPECT_EQ(zntest::KeysByIndex(block_.get()), kKeyOrder);
}

TEST_F(LogOpsTest, SeekMakesCurrentTheFirstRecordAtOrAfterTheKey) {
  struct Case {
    const char* key;
    const char* current;  // nullptr: none
  };
  // JA1ABB is not in the log, so the next call above it becomes current. \xFF has to compare as an
  // unsigned byte: as a negative char it would sort below every call and find the 7K1 record. The
  // last key has 22 characters and is cut to 19 like the index keys; uncut it would sort above the
  // 7K1 call and land on JA1AB.
  const Case cases[] = {
      {"JA1ABC", "JA1ABC@7.025 CW"},
      {"JA1AB", "JA1AB@7.010 CW"},
      {"JA1ABB", "JA1ABC@7.025 CW"},
      {"JA1ABC/", "JA1ABC/1@14.074 FT8"},
      {"JA1ABCD", "JA1ABCD@50.150 SSB"},
      {"", "7K1ABCDEFGHIJKLMNOPQ@18.100 RTTY"},
      {"JR2AB", "JR2AB@3.525 CW"},
      {"JR2ABC", nullptr},
      {"JZ", nullptr},
      {"\xFF", nullptr},
      {"7K1ABCDEFGHIJKLMNOPQRS", "7K1ABCDEFGHIJKLMNOPQ@18.100 RTTY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    int32_t rc = ZNW_seek(block_.get(), c.key, ZN_ORDER_CALL);
    if (c.current == nullptr) {
      EXPECT_NE(rc, 0);
      continue;
    }
    ASSERT_EQ(rc, 0);
    // The call alone would not tell the three JA1ABC records apart; frequency and mode do.
    EXPECT_EQ(
        std::string(block_->Current.Call) + "@" + block_->Current.Freq + " " + block_->Current.Mode,
        c.current);
  }
  EXPECT_NE(ZNW_seek(block_.get(), "JA1ABC", 15), 0);
  EXPECT_NE(ZNW_seek(block_.get(), nullptr, ZN_ORDER_CALL), 0);
}

TEST_F(LogOpsTest, SkipFailsAtTheEndAndBeforeAnySeek) {
  // Opening sets no position to skip from, so a seek has to come first.
  EXPECT_NE(ZNW_skip(block_.get(), 1, ZN_ORDER_CALL), 0);
  ASSERT_EQ(ZNW_seek(block_.get(), "JR2AB", ZN_ORDER_CALL), 0);
  EXPECT_NE(ZNW_skip(block_.get(), 1, ZN_ORDER_CALL), 0);
  EXPECT_STREQ(block_->Current.Call, "JR2AB");  // still the last one
  EXPECT_NE(ZNW_skip(block_.get(), 1, 15), 0);
}

// idx_search(key, n) tells whether a key agrees with `key` over n
// characters and stands on the first such key; where none does, on the
// first key above.  A longer key is searched by its first n characters.
TEST_F(LogOpsTest, IndexSearchPositionsOnTheFirstKeyThatAgrees) {
  struct Case {
    const char* key;
    int32_t n;
    bool found;
    const char* key_read;  // key at the position afterwards
  };
  // The end of a key counts as a character: JA1AB over 6 agrees with JA1AB but not with JA1ABC,
  // and JA1A needs n = 4 to agree with JA1AB. JA1ABC/1 over 6 stands on the first JA1ABC, over 8
  // on its own key. JR2ABC lies above the last key, so nothing is left to stand on.
  const Case cases[] = {
      {"JA1ABC", 6, true, "JA1ABC"},
      {"JA1AB", 6, true, "JA1AB"},
      {"JA1ABC/1", 6, true, "JA1ABC"},
      {"JA1ABCX", 6, true, "JA1ABC"},
      {"JA1ABC/1", 8, true, "JA1ABC/1"},
      {"JA1ABD", 6, false, "JE1QQQ"},
      {"JA1ABDX", 6, false, "JE1QQQ"},
      {"JR2ABC", 6, false, ""},
      {"JA1A", 6, false, "JA1AB"},
      {"JA1A", 4, true, "JA1AB"},
      {"7K1ABCDEFGHIJKLMNOPQRS", 6, true, "7K1ABCDEFGHIJKLMNOP"},  // cut like the keys
  };
  // Shared by all cases, so a read that fails without clearing it would show the key of the case
  // before.
  char key[ZN_INDEX_KEY_SIZE];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(idx_search(&block_->CallIndex, c.key, c.n) != 0, c.found);
    // An empty key_read also means that the read itself must return 0, as there is no key at the
    // position.
    EXPECT_EQ(Idx_KeyRead(key, block_.get(), ZN_ORDER_CALL) != 0, *c.key_read != 0);
    EXPECT_STREQ(key, c.key_read);
  }
}

// The contact award without a condition: one count per index key of the
// call sign (over 6 characters) ...
TEST_F(LogOpsTest, IndexKeysAgreeingOverSixCountEveryContact) {
  auto count = [this](const char* call) {
    // A failed search still stands on the next key above, JH1XYZ for JG1ZZZ, so its result decides
    // here, not the position.
    if (idx_search(&block_->CallIndex, call, ZN_KEY_COMPARE) == 0) return 0;
    int n = 1;
    char key[ZN_INDEX_KEY_SIZE];
    while (idx_next(&block_->CallIndex) > 0) {
      Idx_KeyRead(key, block_.get(), ZN_ORDER_CALL);
      // Keys that agree stand next to each other in key order, so the first that differs ends the
      // count: JE1QQQ after the five of JA1ABC.
      if (std::strncmp(key, call, ZN_KEY_COMPARE) != 0) break;
      ++n;
    }
    return n;
  };
  EXPECT_EQ(count("JA1ABC"), 5);  // three JA1ABC, JA1ABC/1, JA1ABCD
  EXPECT_EQ(count("JA1AB"), 1);
  // The last key of the index: here idx_next ends the loop, not the comparison.
  EXPECT_EQ(count("JR2AB"), 1);
  EXPECT_EQ(count("JG1ZZZ"), 0);
}

// ... and with a condition the records of the call sign, by seek and skip.
TEST_F(LogOpsTest, SeekAndSkipVisitTheRecordsOfOneCallSign) {
  std::vector<std::string> freqs;
  ASSERT_EQ(ZNW_seek(block_.get(), "JA1ABC", ZN_ORDER_CALL), 0);
  // The seek has already made the first record current, so the body runs before the first skip.
  do {
    if (std::strncmp(block_->Current.Call, "JA1ABC", ZN_KEY_COMPARE) != 0) break;
    freqs.push_back(block_->Current.Freq);
  } while (ZNW_skip(block_.get(), 1, ZN_ORDER_CALL) == 0);
  EXPECT_EQ(freqs, (std::vector<std::string>{"7.025", "430.00", "1.910", "14.074", "50.150"}));
}

TEST_F(LogOpsTest, IndexStepsEndCleanly) {
  // Filled beforehand to show that a read without a position empties the buffer as well as
  // returning 0.
  char key[ZN_INDEX_KEY_SIZE] = "stale";
  EXPECT_EQ(idx_next(&block_->CallIndex), 0);  // not positioned yet
  EXPECT_EQ(Idx_KeyRead(key, block_.get(), ZN_ORDER_CALL), 0);
  EXPECT_STREQ(key, "");
  ASSERT_NE(idx_search(&block_->CallIndex, "JR2AB", ZN_KEY_COMPARE), 0);
  EXPECT_EQ(idx_next(&block_->CallIndex), 0);
  // Stepping again past the end must keep giving 0, not wrap around or start over.
  EXPECT_EQ(idx_next(&block_->CallIndex), 0);
  EXPECT_EQ(Idx_KeyRead(key, block_.get(), ZN_ORDER_CALL), 0);
  EXPECT_STREQ(key, "");
  ASSERT_NE(idx_search(&block_->CallIndex, "JA1ABC", ZN_KEY_COMPARE), 0);
  // The position is valid this time, so only the order number is refused.
  EXPECT_EQ(Idx_KeyRead(key, block_.get(), 15), 0);
  EXPECT_STREQ(key, "");
}

// Seek and skip move one position, idx_search and idx_next another. The calls are interleaved so
// that either would go astray if they shared one: the skip goes from JE1QQQ to JH1XYZ, the index
// step from JA1AB to JA1ABC.
TEST_F(LogOpsTest, IndexAndRecordPositionsAreIndependent) {
  ASSERT_EQ(ZNW_seek(block_.get(), "JE1QQQ", ZN_ORDER_CALL), 0);
  ASSERT_NE(idx_search(&block_->CallIndex, "JA1AB", ZN_KEY_COMPARE), 0);
  ASSERT_EQ(ZNW_skip(block_.get(), 1, ZN_ORDER_CALL), 0);
  EXPECT_STREQ(block_->Current.Call, "JH1XYZ");
  ASSERT_GT(idx_next(&block_->CallIndex), 0);
  char key[ZN_INDEX_KEY_SIZE];
  Idx_KeyRead(key, block_.get(), ZN_ORDER_CALL);
  EXPECT_STREQ(key, "JA1ABC");
}

TEST(LogEmpty, AnEmptyLogOpensAndFindsNothing) {
  zntest::TempDir dir;
  ASSERT_TRUE(zntest::WriteLog(dir.File("empty.mst"), {}).ok());
  LogBlock b = zntest::GarbageLogBlock(0);
  ASSERT_EQ(ZarnelOpen(0, &b, dir.File("empty.mst").c_str(), 0), 0);
  EXPECT_EQ(int32_t{b.RecordCount}, 0);
  EXPECT_NE(ZNW_read(&b, 1, ZN_READ_MODE), 0);
  EXPECT_NE(ZNW_seek(&b, "", ZN_ORDER_CALL), 0);
  // Over 0 characters any key would agree, so 0 here means that there is no key at all.
  EXPECT_EQ(idx_search(&b.CallIndex, "", 0), 0);
  ZarnelClose(&b, 0);
}

// A log whose index is missing, stale or another log's opens all the same,
// with exact results (the index is then built when the log is opened).
enum class IndexState { kWritten, kMissing, kStale, kForeign, kCut, kRebuilt };

class LogIndexStateTest : public ::testing::TestWithParam<IndexState> {};

// Each case leaves a sample log with its index in one state; the checks after the switch are the
// same for all of them.
TEST_P(LogIndexStateTest, ResultsStayExact) {
  zntest::TempDir dir;
  std::string mst = dir.File("log.mst"), ndx = dir.File("log.ndx");
  // Another log of the same size, its calls in reverse.
  std::vector<zntest::SampleQso> other = SampleLog();
  // With the same number of records, the count cannot give the wrong index away.
  std::reverse(other.begin(), other.end());
  switch (GetParam()) {
    case IndexState::kWritten:
      ASSERT_TRUE(zntest::WriteLog(mst, SampleLog()).ok());
      break;
    case IndexState::kMissing:
      ASSERT_TRUE(zntest::WriteLog(mst, SampleLog()).ok());
      ASSERT_EQ(unlink(ndx.c_str()), 0);
      break;
    case IndexState::kStale: {
      ASSERT_TRUE(zntest::WriteLog(mst, other).ok());
      std::string old_index = zntest::ReadBytes(ndx);
      // Writing the log writes a matching index too, so the old one is saved before and put back
      // after.
      ASSERT_TRUE(zntest::WriteLog(mst, SampleLog(), /*replace=*/true).ok());
      zntest::WriteBytes(ndx, old_index);
      break;
    }
    case IndexState::kForeign:
      ASSERT_TRUE(zntest::WriteLog(dir.File("other.mst"), other).ok());
      ASSERT_TRUE(zntest::WriteLog(mst, SampleLog()).ok());
      zntest::WriteBytes(ndx, zntest::ReadBytes(dir.File("other.ndx")));
      break;
    case IndexState::kCut: {
      ASSERT_TRUE(zntest::WriteLog(mst, SampleLog()).ok());
      std::string bytes = zntest::ReadBytes(ndx);
      // One byte short, the smallest cut there is.
      zntest::WriteBytes(ndx, bytes.substr(0, bytes.size() - 1));
      break;
    }
    case IndexState::kRebuilt:
      ASSERT_TRUE(zntest::WriteLog(mst, SampleLog()).ok());
      // Removed first, so the index found when opening can only be the one RebuildIndex made.
      ASSERT_EQ(unlink(ndx.c_str()), 0);
      ASSERT_TRUE(zarnel50::RebuildIndex(mst).ok());
      break;
  }
  LogBlock b = zntest::GarbageLogBlock(0x11);
  ASSERT_EQ(ZarnelOpen(0, &b, mst.c_str(), 0), 0);
  EXPECT_EQ(int32_t{b.RecordCount}, 10);
  EXPECT_EQ(zntest::CallOrderBySeek(&b), kCallOrder);
  EXPECT_EQ(zntest::KeysByIndex(&b), kKeyOrder);
  ASSERT_EQ(ZNW_read(&b, 10, ZN_READ_MODE), 0);
  EXPECT_STREQ(b.Current.Freq, "1.910");
  ZarnelClose(&b, 0);
}

// The names are looked up by enumerator value, so kNames has to keep the order of IndexState. A
// new state needs a name here and an entry in the Values list below, without which it is not run.
std::string IndexStateName(const ::testing::TestParamInfo<IndexState>& info) {
  static const char* const kNames[] = {"Written", "Missing", "Stale", "Foreign", "Cut", "Rebuilt"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(States, LogIndexStateTest,
                         ::testing::Values(IndexState::kWritten, IndexState::kMissing,
                                           IndexState::kStale, IndexState::kForeign,
                                           IndexState::kCut, IndexState::kRebuilt),
                         IndexStateName);

}  // namespace
