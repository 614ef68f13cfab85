// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The writer: files appear whole or not at all, existing files are kept
// unless replacing is asked for, texts are cut at character boundaries, and
// RebuildIndex rewrites exactly the index the writer wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/zarnel50/test_files.h"
#include "zarnel50.h"
#include "zarnel50_writer.h"

namespace {

using zarnel50::LogWriter;
using zarnel50::Status;
using zarnel50::UserListWriter;
using zarnel50::WriteOptions;

// Fields not set here keep their defaults, so a caller may still set more on the result, as
// WriteOddLog does with expected_records. Without an argument the options refuse to replace an
// existing file.
WriteOptions NoSync(bool replace = false) {
  WriteOptions o;
  o.replace_existing = replace;
  o.sync = false;
  return o;
}

// Both writers live in an inner block and are never committed. Their destructors run at its
// closing brace, before the folder is listed again, so the empty list shows that destroying a
// writer removes what it had begun.
TEST(WriterAtomicity, NothingIsLeftWithoutCommit) {
  zntest::TempDir dir;
  {
    std::unique_ptr<LogWriter> w;
    ASSERT_TRUE(LogWriter::Create(dir.File("log.mst"), NoSync(), &w).ok());
    for (const auto& q : zntest::SampleLog()) ASSERT_TRUE(w->Add(zntest::ToRecord(q)).ok());
    std::unique_ptr<UserListWriter> u;
    ASSERT_TRUE(UserListWriter::Create(dir.File("UserList.usr"), NoSync(), &u).ok());
    ASSERT_TRUE(u->Add({"JA1ABC", "x"}).ok());
    // While they write, only names a later clean-up knows as the writers'.
    const std::set<std::string> writing = dir.List();
    // An empty set would let the loop below pass without checking a single name.
    EXPECT_FALSE(writing.empty());
    for (const std::string& name : writing) EXPECT_TRUE(zarnel50::IsWriterTemporaryName(name));
  }
  EXPECT_TRUE(dir.List().empty());
  // Near misses that a clean-up must leave alone: the plain names, a suffix with too few digits,
  // one with other characters in it, one without the leading dot, and one with capital hex digits.
  for (const char* name : {"log.mst", ".log.mst", ".log.mst.tmp0123", ".log.mst.tmp-mine-00000000",
                           "x.tmp0123456789abcdef", ".log.mst.tmp0123456789ABCDEF"}) {
    EXPECT_FALSE(zarnel50::IsWriterTemporaryName(name)) << name;
  }
}

TEST(WriterAtomicity, CommitLeavesExactlyTheDataFileAndItsIndex) {
  zntest::TempDir dir;
  ASSERT_TRUE(zntest::WriteLog(dir.File("log.mst"), zntest::SampleLog()).ok());
  ASSERT_TRUE(zntest::WriteUsers(dir.File("UserList.usr"), zntest::SampleUsers()).ok());
  // The whole folder is compared, so a leftover temporary file would fail this as surely as a
  // missing index.
  EXPECT_EQ(dir.List(),
            (std::set<std::string>{"UserList.udx", "UserList.usr", "log.mst", "log.ndx"}));
  EXPECT_EQ(zarnel50::LogIndexPath(dir.File("log.mst")), dir.File("log.ndx"));
  EXPECT_EQ(zarnel50::UserIndexPath(dir.File("UserList.usr")), dir.File("UserList.udx"));
  // Only a dot inside the last path component starts an extension. The dot in the folder a.b is
  // passed over, and the one that begins .hidden is part of the name, so in both cases the index
  // extension is appended instead of replacing something.
  EXPECT_EQ(zarnel50::LogIndexPath("a.b/log"), "a.b/log.ndx");
  EXPECT_EQ(zarnel50::UserIndexPath("x/.hidden"), "x/.hidden.udx");
}

TEST(WriterAtomicity, AnExistingFileIsKeptUnlessReplacing) {
  zntest::TempDir dir;
  std::string mst = dir.File("log.mst"), usr = dir.File("UserList.usr");
  ASSERT_TRUE(zntest::WriteLog(mst, zntest::SampleLog()).ok());
  ASSERT_TRUE(zntest::WriteUsers(usr, zntest::SampleUsers()).ok());
  const std::string mst_bytes = zntest::ReadBytes(mst), usr_bytes = zntest::ReadBytes(usr);
  const auto files = dir.List();

  std::unique_ptr<LogWriter> w;
  // The refusal comes from Create, before any record is added, and the caller's pointer stays
  // null.
  EXPECT_EQ(LogWriter::Create(mst, NoSync(), &w).code(), Status::kExists);
  EXPECT_EQ(w, nullptr);
  std::unique_ptr<UserListWriter> u;
  EXPECT_EQ(UserListWriter::Create(usr, NoSync(), &u).code(), Status::kExists);
  EXPECT_EQ(zntest::WriteLog(mst, {zntest::SampleLog()[0]}).code(), Status::kExists);
  EXPECT_EQ(zntest::ReadBytes(mst), mst_bytes);
  EXPECT_EQ(zntest::ReadBytes(usr), usr_bytes);
  EXPECT_EQ(dir.List(), files);

  // The replacement holds a single record, so the counts read back below can only come from the
  // new files. The list of names must stay the same, because each index is replaced under its old
  // name too.
  ASSERT_TRUE(zntest::WriteLog(mst, {zntest::SampleLog()[0]}, /*replace=*/true).ok());
  ASSERT_TRUE(zntest::WriteUsers(usr, {{"JA1ABC", "x"}}, /*replace=*/true).ok());
  EXPECT_EQ(dir.List(), files);
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  ASSERT_EQ(ZarnelOpen(0, b.get(), mst.c_str(), 0), 0);
  // EXPECT_EQ takes its arguments by reference. The braces hand it a temporary int32_t instead of
  // the block's own field.
  EXPECT_EQ(int32_t{b->RecordCount}, 1);
  ZarnelClose(b.get(), 0);
  UserListBlock ub = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &ub, usr.c_str()), 0);
  EXPECT_EQ(int32_t{ub.UserCount}, 1);
  EXPECT_EQ(ub.IndexFlag, 0);
  User_close(&ub);
}

// A file that appears while a writer runs is not overwritten either.
TEST(WriterAtomicity, AFileThatAppearsMeanwhileIsKept) {
  // Create finds the name free, and the foreign file is put there only afterwards. Commit
  // therefore has to look again; relying on the check made in Create would overwrite it.
  zntest::TempDir dir;
  std::string mst = dir.File("log.mst");
  std::unique_ptr<LogWriter> w;
  ASSERT_TRUE(LogWriter::Create(mst, NoSync(), &w).ok());
  ASSERT_TRUE(w->Add(zntest::ToRecord(zntest::SampleLog()[0])).ok());
  zntest::WriteBytes(mst, "someone else's");
  EXPECT_EQ(w->Commit().code(), Status::kExists);
  // The writer is destroyed before the folder is listed, since a failed Commit may leave the
  // removal of temporary files to the destructor. The list then also shows that no log.ndx was
  // left beside the foreign file.
  w.reset();
  EXPECT_EQ(zntest::ReadBytes(mst), "someone else's");
  EXPECT_EQ(dir.List(), std::set<std::string>{"log.mst"});

  std::unique_ptr<UserListWriter> u;
  std::string usr = dir.File("UserList.usr");
  ASSERT_TRUE(UserListWriter::Create(usr, NoSync(), &u).ok());
  ASSERT_TRUE(u->Add({"JA1ABC", "x"}).ok());
  zntest::WriteBytes(usr, "mine");
  EXPECT_EQ(u->Commit().code(), Status::kExists);
  u.reset();
  EXPECT_EQ(zntest::ReadBytes(usr), "mine");
  EXPECT_EQ(dir.List(), (std::set<std::string>{"UserList.usr", "log.mst"}));
}

TEST(WriterAtomicity, AFolderThatCannotBeWrittenFailsCleanly) {
  zntest::TempDir dir;
  std::unique_ptr<LogWriter> w;
  // The parent folders do not exist and the writer does not create them, so the failure shows up
  // in Create and not as late as Commit.
  EXPECT_FALSE(LogWriter::Create(dir.File("no/such/log.mst"), NoSync(), &w).ok());
  EXPECT_EQ(w, nullptr);
  EXPECT_FALSE(LogWriter::Create("", NoSync(), &w).ok());
  std::unique_ptr<UserListWriter> u;
  EXPECT_FALSE(UserListWriter::Create(dir.File("no/such/UserList.usr"), NoSync(), &u).ok());
  EXPECT_EQ(u, nullptr);
  EXPECT_TRUE(dir.List().empty());
}

TEST(WriterAtomicity, SyncedWritesWorkToo) {
  zntest::TempDir dir;
  std::unique_ptr<LogWriter> w;
  // Default options are used here in place of NoSync(), so this test takes the path the others
  // switch off.
  ASSERT_TRUE(LogWriter::Create(dir.File("log.mst"), WriteOptions(), &w).ok());
  ASSERT_TRUE(w->Add(zntest::ToRecord(zntest::SampleLog()[0])).ok());
  ASSERT_TRUE(w->Commit().ok());
  // A successful Commit ends the writer's use: a second Commit and a further Add both report an
  // error, and the two finished files stay in place.
  EXPECT_FALSE(w->Commit().ok());  // once only
  EXPECT_FALSE(w->Add(zntest::ToRecord(zntest::SampleLog()[0])).ok());
  EXPECT_EQ(dir.List(), (std::set<std::string>{"log.mst", "log.ndx"}));
}

// What a record of the log looks like after writing, through ZNW_readv.
struct Written {
  QsoView view;
  // Only one record is written, so this is 0 or 1 however many of its fields were cut.
  int64_t records_cut;
  uint32_t last_cut;  // zarnel50::LogField bits
};

// Sends one record through a writer and back through the reading calls, in a folder of its own.
// The checks are EXPECT and not ASSERT because a failing ASSERT returns without a value, which a
// function with a result does not allow.
Written WriteAndRead(const zarnel50::LogRecord& r) {
  zntest::TempDir dir;
  std::unique_ptr<LogWriter> w;
  // Zeroed first, so a failed step leaves empty texts and zero counts for the caller to compare,
  // not random memory.
  Written out{};
  EXPECT_TRUE(LogWriter::Create(dir.File("log.mst"), NoSync(), &w).ok());
  EXPECT_TRUE(w->Add(r).ok());
  // Tells about the latest Add only, so it is taken right after it.
  out.last_cut = w->last_cut();
  EXPECT_TRUE(w->Commit().ok());
  out.records_cut = w->stats().records_cut;
  auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
  EXPECT_EQ(ZarnelOpen(0, b.get(), dir.File("log.mst").c_str(), 0), 0);
  // The log's only record is read as number 1: records are counted from 1, not 0.
  EXPECT_EQ(ZNW_readv(b.get(), 1, &out.view), 0);
  ZarnelClose(b.get(), 0);
  return out;
}

// Each character is two bytes in CP932, so Dbcs(9) is 18 bytes. The second byte, 0x52, is also the
// ASCII letter R, so a lone byte does not tell whether it is half a character; a cut has to follow
// the text from its start.
std::string Dbcs(int n) {  // n times 山
  std::string s;
  for (int i = 0; i < n; ++i) s += "\x8e\x52";
  return s;
}

TEST(WriterCutting, FixedFieldsAreCutAtCharacterBoundaries) {
  struct Case {
    std::string call, date, qsl;
    std::string want_call, want_date, want_qsl;
    bool cut;
  };
  // The rows rest on these limits: 20 bytes for the call, 8 for the date and 3 for the Qsl text. A
  // text also ends at its first zero byte, and even a zero at the very end counts as a cut. Texts
  // with zeros are built with an explicit length, because a string made from a plain literal would
  // stop at the zero.
  const Case cases[] = {
      {"JA1ABC", "24/01/02", "JE", "JA1ABC", "24/01/02", "JE", false},
      {std::string(25, 'A'), "2024/01/02", "JEEE", std::string(20, 'A'), "2024/01/", "JEE", true},
      {"JA1" + Dbcs(9), "", "", "JA1" + Dbcs(8), "", "", true},  // 21 bytes: 19 kept
      {"J" + Dbcs(10) + "X", "", "", "J" + Dbcs(9), "", "", true},
      {"", Dbcs(4) + "x", "\x8e", "", Dbcs(4), "", true},  // a half character is dropped
      {std::string("JA1\0ABC", 7), "", "", "JA1", "", "", true},
      // A zero or a high byte anywhere in texts of every length up to 19.
      {std::string("JA1ABCDE\0", 9), "", "", "JA1ABCDE", "", "", true},
      {std::string("JA1ABCDEFGH\0JK", 14), "", "", "JA1ABCDEFGH", "", "", true},
      {std::string("J\0", 2), "", "", "J", "", "", true},
      {"JA1AB" + Dbcs(1), "", "", "JA1AB" + Dbcs(1), "", "", false},
      {"JA1ABCDEFGHIJKL" + Dbcs(1), "", "", "JA1ABCDEFGHIJKL" + Dbcs(1), "", "", false},
      {std::string("JA\x01\x7F"), "", "", std::string("JA\x01\x7F"), "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want_call);
    zarnel50::LogRecord r;
    r.call = c.call;
    r.date = c.date;
    r.qsl = c.qsl;
    Written w = WriteAndRead(r);
    EXPECT_EQ(std::string(w.view.Call), c.want_call);
    EXPECT_EQ(std::string(w.view.Date), c.want_date);
    EXPECT_EQ(std::string(w.view.Qsl), c.want_qsl);
    EXPECT_EQ(w.records_cut, c.cut ? 1 : 0);
    // The expected bits follow from the table itself: a field counts as cut when what comes back
    // differs from what went in. In the second row the call goes from 25 to 20 bytes, the date
    // from 10 to 8 and Qsl from 4 to 3, so all three bits are due.
    const uint32_t want = (c.want_call != c.call ? uint32_t{zarnel50::kLogCall} : 0u) |
                          (c.want_date != c.date ? uint32_t{zarnel50::kLogDate} : 0u) |
                          (c.want_qsl != c.qsl ? uint32_t{zarnel50::kLogQsl} : 0u);
    EXPECT_EQ(w.last_cut, want);
  }
}

// The eight texts share 764 bytes, terminators included. Remarks2 is shortened first, then
// Remarks1, then Name, and an emptied text still needs its terminator.
TEST(WriterCutting, TheEightTextsShareTheAreaAndTheLastGiveWayFirst) {
  const std::string r1(300, '1'), r2(300, '2'), name(140, 'n');
  struct Case {
    const char* what;
    std::string his, name, remarks1, remarks2;
    // Lengths suffice, as each long text repeats one letter. Remarks2 cut: 764 - 158 - 301 leaves
    // 305, so 304 and a terminator. Remarks1 cut: 764 - 158 - 1 for the empty Remarks2 leaves 605,
    // so 604. Everything but His: of the 51 bytes left, Qth and both remarks take one each, so
    // Name gets 47 and its terminator.
    size_t want_r1, want_r2, want_name;
    uint32_t want_cut;  // the fields cut
  };
  // Besides these texts each record holds My "59", Freq "7.025", Mode "CW"
  // and an empty Qth: 13 bytes with their terminators.  With His "599" and
  // the name that makes 158 bytes, and Remarks1 of 300 another 301.
  const Case cases[] = {
      {"fits", "599", name, r1, r2, 300, 300, 140, 0},  // 760 bytes
      {"remarks2 cut", "599", name, r1, std::string(400, '2'), 300, 304, 140,
       zarnel50::kLogRemarks2},
      {"remarks2 emptied, remarks1 cut", "599", name, std::string(700, '1'), r2, 604, 0, 140,
       zarnel50::kLogRemarks1 | zarnel50::kLogRemarks2},
      // His takes 701 bytes, My, Freq and Mode 12: 51 are left for the rest.
      {"everything but his", std::string(700, 'h'), name, r1, r2, 0, 0, 47,
       zarnel50::kLogName | zarnel50::kLogRemarks1 | zarnel50::kLogRemarks2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zarnel50::LogRecord r;
    r.call = "JA1ABC";
    r.his = c.his;
    r.my = "59";
    r.freq = "7.025";
    r.mode = "CW";
    r.name = c.name;
    r.remarks1 = c.remarks1;
    r.remarks2 = c.remarks2;
    Written w = WriteAndRead(r);
    // His is the first text in the area, so reading the area as a C string gives exactly that
    // text.
    EXPECT_EQ(std::string(w.view.TextArea), c.his);
    EXPECT_STREQ(w.view.Freq, "7.025");
    EXPECT_STREQ(w.view.Mode, "CW");
    EXPECT_EQ(std::strlen(w.view.Remarks1), c.want_r1);
    EXPECT_EQ(std::strlen(w.view.Remarks2), c.want_r2);
    EXPECT_EQ(std::strlen(w.view.Name), c.want_name);
    // Adds up all eight texts with their terminators, to show that the record as read back stays
    // within the area.
    size_t total = 0;
    for (const char* t : {static_cast<const char*>(w.view.TextArea), w.view.My, w.view.Freq,
                          w.view.Mode, w.view.Name, w.view.Qth, w.view.Remarks1, w.view.Remarks2}) {
      total += std::strlen(t) + 1;
    }
    EXPECT_LE(total, sizeof(w.view.TextArea));
    // The count is of records, so the row with three cut fields still gives 1. The label is turned
    // into a std::string because comparing two char pointers would compare addresses.
    EXPECT_EQ(w.records_cut, std::string(c.what) == "fits" ? 0 : 1);
    EXPECT_EQ(w.last_cut, c.want_cut);
  }
}

TEST(WriterCutting, ATextIsCutBeforeHalfACharacter) {
  zarnel50::LogRecord r;
  r.call = "JA1ABC";
  r.freq = "7.025";
  r.mode = "CW";
  // 3 + 3 + 6 + 3 + 1 + 1 + 1 = 18 bytes before Remarks2; 746 are left, an odd
  // number, so the 373rd 山 does not fit.
  r.his = "59";
  r.my = "59";
  std::string dbcs = Dbcs(400);
  r.remarks2 = dbcs;
  Written w = WriteAndRead(r);
  // One of the 746 bytes goes to the terminator. Of the other 745, 372 characters use 744, and the
  // last byte stays unused rather than hold half a character.
  EXPECT_EQ(std::string(w.view.Remarks2), Dbcs(372));
}

TEST(WriterUsers, NamesAreStoredInFullAndHandedOutCut) {
  zntest::TempDir dir;
  std::string usr = dir.File("UserList.usr");
  const std::string long_name = Dbcs(30);  // 60 bytes
  ASSERT_TRUE(zntest::WriteUsers(usr, {{"JA1ABCDEFGH", long_name}}).ok());
  std::string bytes = zntest::ReadBytes(usr);
  // The name follows the call directly in the data file, so all 71 bytes are looked for as one
  // run.
  EXPECT_NE(bytes.find("JA1ABCDEFGH" + long_name), std::string::npos);
  UserListBlock b = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &b, usr.c_str()), 0);
  ASSERT_EQ(User_Read(ZN_USER_READ_MODE, 1, &b), 0);
  EXPECT_EQ(std::string(b.UserCall, 7), "JA1ABCD");
  // Six characters fill twelve bytes, and the thirteenth is zero rather than the first half of a
  // seventh character.
  EXPECT_EQ(std::string(b.UserName, 13), Dbcs(6) + std::string(1, '\0'));
  User_close(&b);
}

TEST(RebuildIndex, WritesTheSameIndexAndLeavesTheDataFile) {
  zntest::TempDir dir;
  std::string mst = dir.File("log.mst"), usr = dir.File("UserList.usr");
  ASSERT_TRUE(zntest::WriteLog(mst, zntest::SampleLog()).ok());
  ASSERT_TRUE(zntest::WriteUsers(usr, zntest::SampleUsers()).ok());
  const std::string mst_bytes = zntest::ReadBytes(mst), usr_bytes = zntest::ReadBytes(usr);
  const std::string ndx_bytes = zntest::ReadBytes(dir.File("log.ndx"));
  const std::string udx_bytes = zntest::ReadBytes(dir.File("UserList.udx"));

  // The two indexes are spoiled in different ways: one is overwritten with wrong bytes and the
  // other removed. Rebuilding has to work from the data file alone in both cases.
  zntest::WriteBytes(dir.File("log.ndx"), "stale");
  ASSERT_EQ(unlink(dir.File("UserList.udx").c_str()), 0);
  ASSERT_TRUE(zarnel50::RebuildIndex(mst).ok());
  ASSERT_TRUE(zarnel50::RebuildIndex(usr, NoSync()).ok());
  EXPECT_EQ(zntest::ReadBytes(dir.File("log.ndx")), ndx_bytes);
  EXPECT_EQ(zntest::ReadBytes(dir.File("UserList.udx")), udx_bytes);
  EXPECT_EQ(zntest::ReadBytes(mst), mst_bytes);
  EXPECT_EQ(zntest::ReadBytes(usr), usr_bytes);
  EXPECT_EQ(dir.List().size(), 4u);
}

// A class's mode entry tells what the modes of all its records are, in
// whatever order they come and whether or not the cover table holds them
// (a long frequency leaves a record's out): the section RebuildIndex makes.
TEST(RebuildIndex, GivesTheWritersClassModesInAnyOrder) {
  // The long mode has 19 letters and starts with USBA, the short mode used beside it. A comparison
  // that looked only at the first four letters would take the two for one mode.
  const std::string long_mode = "USBABCDEFGHIJKLMNOP", long_freq = "14.0741234567";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> records;  // frequency, mode
    // In these rows 0 goes with one shared mode that is handed back, 2 with modes that differ, and
    // 3 with one shared mode of 19 letters. Blanks at the end make no difference. The text is
    // compared only when the result is 0.
    int32_t result;                                            // ZNT_classmode's
    const char* mode;
  };
  const Case cases[] = {
      {"a short mode, then a long one", {{"14.2", "USBA"}, {"14.2", long_mode}}, 2, ""},
      {"a long mode, then a short one", {{"14.2", long_mode}, {"14.2", "USBA"}}, 2, ""},
      {"one long mode", {{"14.2", long_mode}, {"14.2", long_mode}}, 3, ""},
      {"two long modes", {{"14.2", long_mode}, {"14.2", long_mode + "Q"}}, 2, ""},
      {"one long mode, beside a long frequency first",
       {{long_freq, long_mode}, {"14.2", long_mode + "  "}},
       3,
       ""},
      {"one mode, beside a long frequency first",
       {{long_freq, "FT8"}, {"14.074", "FT8"}},
       0,
       "FT8"},
      {"two modes, the first beside a long frequency",
       {{long_freq, "FT8X"}, {"14.074", "FT8XY"}},
       2,
       ""},
      {"blanks after the key",
       {{long_freq, "USBA" + std::string(20, ' ')}, {"14.2", "USBA"}},
       0,
       "USBA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zntest::TempDir dir;
    const std::string mst = dir.File("log.mst");
    std::unique_ptr<LogWriter> w;
    ASSERT_TRUE(LogWriter::Create(mst, NoSync(), &w).ok());
    for (const auto& [freq, mode] : c.records) {
      const zarnel50::OwnedLogRecord r{.call = "JA1ABC", .freq = freq, .mode = mode};
      ASSERT_TRUE(w->Add(r.View()).ok());
    }
    ASSERT_TRUE(w->Commit().ok());
    auto b = std::make_unique<LogBlock>(zntest::GarbageLogBlock(0));
    ASSERT_EQ(ZarnelOpen(0, b.get(), mst.c_str(), 0), 0);
    // Class 0 is asked for next, so the records of a row must all fall into one class; with two
    // classes its mode would cover only some of them.
    ASSERT_EQ(ZNT_classes(b.get()), 1);
    char mode[16] = {};
    EXPECT_EQ(ZNT_classmode(b.get(), 0, mode), c.result);
    if (c.result == 0) {
      EXPECT_STREQ(mode, c.mode);
    }
    ZarnelClose(b.get(), 0);

    const std::string ndx = zntest::ReadBytes(dir.File("log.ndx"));
    // The index written by Commit is still there and NoSync() does not ask for replacing, yet the
    // call succeeds: replace_existing guards data files against a writer, not an index against its
    // rebuilding.
    ASSERT_TRUE(zarnel50::RebuildIndex(mst, NoSync()).ok());
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(zntest::ReadBytes(dir.File("log.ndx")) == ndx);
  }
}

TEST(RebuildIndex, RefusesWhatIsNoLogOrUserList) {
  zntest::TempDir dir;
  ASSERT_TRUE(zntest::WriteLog(dir.File("log.mst"), zntest::SampleLog()).ok());
  std::string bytes = zntest::ReadBytes(dir.File("log.mst"));
  // One missing byte still leaves a recognisable log, so it is reported as corrupt. Plain text,
  // and a log's own index, are refused as the wrong kind of file.
  zntest::WriteBytes(dir.File("cut.mst"), bytes.substr(0, bytes.size() - 1));
  zntest::WriteBytes(dir.File("text.mst"), "just some text");
  EXPECT_EQ(zarnel50::RebuildIndex(dir.File("missing.mst")).code(), Status::kNotFound);
  EXPECT_EQ(zarnel50::RebuildIndex(dir.File("cut.mst")).code(), Status::kCorruption);
  EXPECT_EQ(zarnel50::RebuildIndex(dir.File("text.mst")).code(), Status::kInvalidArgument);
  EXPECT_EQ(zarnel50::RebuildIndex(dir.File("log.ndx")).code(), Status::kInvalidArgument);
  EXPECT_FALSE(zntest::Exists(dir.File("cut.ndx")));
  EXPECT_FALSE(zntest::Exists(dir.File("text.ndx")));
}

// A log large enough for the writer's threads: the tables it sets up
// ahead, the sort in its reserved room, the cover gathered as the index is
// written and the record table written on the log's own thread.  The log
// must be what writers of its two halves give joined (AppendLog), the
// index what RebuildIndex makes from the log in one thread; for room that
// is missing, too small or far too large, on records that are cut, hold
// zero bytes and CP932, and do or do not fit the cover's 14 bytes.
struct LargeLogCase {
  const char* name;
  uint32_t records;
  // A hint for reserving room, not a limit: the cases below add more records than this and fewer,
  // and both must succeed.
  uint64_t expected_records;
};

class LargeLogWriterTest : public ::testing::TestWithParam<LargeLogCase> {};

// The record depends on i alone. The tests need this, because they make the same records again in
// halves and in batches and expect equal files.
zarnel50::OwnedLogRecord OddRecord(uint32_t i) {
  // The 1 is added so that record 0 does not start from zero: the steps in next turn zero into
  // zero, and every draw would then be 0. Draws depend on their order, so adding or moving one
  // changes all later fields of the record.
  uint64_t x = (i + 1) * 0x9E3779B97F4A7C15ull;
  auto next = [&x] {
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return static_cast<uint32_t>(x);
  };
  static const char* const kModes[] = {"CW", "SSB", "FT8", "", "JT65B-WIDEBAND", "RTTY"};
  static const char* const kFreqs[] = {"7.025", "14.07412345678", "", "144.5", "21", "1.9"};
  zarnel50::OwnedLogRecord r;
  const uint32_t station = next() % 5000;
  // Station 1234 gives the digit 4, the letter M (1234 % 26 = 12) and the letter V (1234 / 26 =
  // 47, 47 % 26 = 21), so JA4MV. With fewer than 5000 stations the calls repeat often in a large
  // log.
  r.call = "JA" + std::to_string(station % 10) + static_cast<char>('A' + station % 26) +
           static_cast<char>('A' + station / 26 % 26);
  // Draws 4 to 15 keep the plain call; the other four give a suffix, a call that is too long, an
  // empty one, and one with a zero byte inside.
  switch (next() % 16) {
    case 0:
      r.call += "/1";
      break;
    case 1:
      r.call = std::string(zntest::kYamada) + r.call + r.call;
      break;  // cut
    case 2:
      r.call = "";
      break;
    case 3:
      r.call += std::string(1, '\0') + "X";
      break;
    default:
      break;
  }
  // This is 9 or 10 bytes long and a date keeps 8, so 2026-12-5 is stored as 2026-12- and every
  // one of these records counts as cut.
  r.date = "2026-12-" + std::to_string(1 + i % 28);
  r.time = std::to_string(1000 + i % 1300);
  r.flags = static_cast<uint16_t>(next() & 0x70);
  r.his = "599";
  r.my = std::to_string(next() % 600);
  // The 6 here and in the next line is the length of the tables above and has to change with them.
  r.freq = kFreqs[next() % 6];
  r.mode = kModes[next() % 6];
  if (next() % 3 == 0) r.name = zntest::kTaroDesu;
  if (next() % 50 == 0) r.remarks1 = std::string(700, 'R');  // the texts do not fit
  if (next() % 40 == 0) r.remarks2 = std::string(zntest::kYamada) + std::string(1, '\0') + "Z";
  return r;
}

// Writes records from up to but not including to. The loop stops at the first error, which is
// returned; the check of s also keeps Add from being called when Create gave no writer.
zarnel50::Status WriteOddLog(const std::string& path, uint32_t from, uint32_t to,
                             uint64_t expected) {
  WriteOptions o = NoSync();
  o.expected_records = expected;
  std::unique_ptr<LogWriter> w;
  Status s = LogWriter::Create(path, o, &w);
  for (uint32_t i = from; s.ok() && i < to; ++i) s = w->Add(OddRecord(i).View());
  return s.ok() ? w->Commit() : s;
}

// The log's bytes but its file id and header check.
std::string WithoutFileId(std::string bytes) {
  // Clears 8 bytes at offset 16 and 4 at offset 60, so that files written separately can be
  // compared in everything else. Anything shorter than 64 bytes comes back unchanged.
  if (bytes.size() >= 64) {
    bytes.replace(16, 8, 8, '\0');
    bytes.replace(60, 4, 4, '\0');
  }
  return bytes;
}

TEST_P(LargeLogWriterTest, WritesWhatTheOneThreadPathsWrite) {
  const LargeLogCase& c = GetParam();
  zntest::TempDir dir;
  const std::string whole = dir.File("whole.mst");
  ASSERT_TRUE(WriteOddLog(whole, 0, c.records, c.expected_records).ok());
  // Read before the rebuild further down, which overwrites this index.
  const std::string ndx = zntest::ReadBytes(dir.File("whole.ndx"));

  // Halves below the size from which the writer uses threads.
  const uint32_t half = c.records / 2;
  const std::string joined = dir.File("joined.mst"), tail = dir.File("tail.mst");
  ASSERT_TRUE(WriteOddLog(joined, 0, half, 0).ok());
  ASSERT_TRUE(WriteOddLog(tail, half, c.records, 0).ok());
  // The tail is added to the joined file, which already exists, so replacing has to be allowed.
  ASSERT_TRUE(zarnel50::AppendLog(joined, tail, NoSync(true)).ok());
  EXPECT_TRUE(WithoutFileId(zntest::ReadBytes(joined)) == WithoutFileId(zntest::ReadBytes(whole)));

  ASSERT_TRUE(zarnel50::RebuildIndex(whole, NoSync()).ok());
  EXPECT_TRUE(zntest::ReadBytes(dir.File("whole.ndx")) == ndx);
  std::vector<std::string> damage;
  ASSERT_TRUE(zarnel50::CheckFile(dir.File("whole.ndx"), &damage).ok());
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(damage.empty()) << damage.front();
}

// Records put into the writer's form on threads of their own, a batch at a
// time, and added in order: the same files, cuts and counts as Add.
TEST_P(LargeLogWriterTest, PreparedRecordsWriteWhatAddWrites) {
  const LargeLogCase& c = GetParam();
  zntest::TempDir dir;
  WriteOptions o = NoSync();
  o.expected_records = c.expected_records;
  std::unique_ptr<LogWriter> added, prepared;
  ASSERT_TRUE(LogWriter::Create(dir.File("added.mst"), o, &added).ok());
  ASSERT_TRUE(LogWriter::Create(dir.File("prepared.mst"), o, &prepared).ok());
  constexpr uint32_t kBatch = 4096;
  constexpr int kThreads = 3;
  constexpr size_t kRoom = zarnel50::PreparedLogRecord::kTextRoom;
  std::vector<zarnel50::OwnedLogRecord> batch(kBatch);
  std::vector<zarnel50::PreparedLogRecord> ready(kBatch);
  // Each record of a batch has its own stretch of kRoom bytes, so the threads write to separate
  // places. The three buffers are made once and filled again for every batch.
  std::vector<uint8_t> texts(kBatch * kRoom);
  for (uint32_t first = 0; first < c.records; first += kBatch) {
    // The last batch may be short: 70001 records make 17 full batches and one of 369.
    const uint32_t n = std::min(kBatch, c.records - first);
    for (uint32_t i = 0; i < n; ++i) batch[i] = OddRecord(first + i);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        // Thread t takes records t, t + 3, t + 6 and so on, so no two threads share one. In a
        // batch of one record the second and third threads have nothing to do.
        for (uint32_t i = t; i < n; i += kThreads) {
          LogWriter::Prepare(batch[i].View(), texts.data() + i * kRoom, &ready[i]);
        }
      });
    }
    // All threads must be done before their results are added and before the next round refills
    // the batch they read from.
    for (std::thread& t : threads) t.join();
    for (uint32_t i = 0; i < n; ++i) {
      ASSERT_TRUE(added->Add(batch[i].View()).ok());
      ASSERT_TRUE(prepared->AddPrepared(ready[i]).ok());
      // Checked after every record, since last_cut speaks only of the latest one; equal totals at
      // the end could hide two differences that cancel out.
      ASSERT_EQ(prepared->last_cut(), added->last_cut()) << "record " << first + i;
    }
  }
  ASSERT_TRUE(added->Commit().ok());
  ASSERT_TRUE(prepared->Commit().ok());
  EXPECT_EQ(prepared->stats().records_cut, added->stats().records_cut);
  // Makes sure cutting did take place, as equal counts of zero would prove nothing.
  EXPECT_GT(added->stats().records_cut, 0);
  EXPECT_TRUE(WithoutFileId(zntest::ReadBytes(dir.File("prepared.mst"))) ==
              WithoutFileId(zntest::ReadBytes(dir.File("added.mst"))));
  // The index holds its log's file id where the log does.
  EXPECT_TRUE(WithoutFileId(zntest::ReadBytes(dir.File("prepared.ndx"))) ==
              WithoutFileId(zntest::ReadBytes(dir.File("added.ndx"))));
}

// The hints are exact, absent, 4465 records short and far too large. The last case has few records
// but a large hint, so room is reserved that is hardly used.
INSTANTIATE_TEST_SUITE_P(Cases, LargeLogWriterTest,
                         ::testing::Values(LargeLogCase{"RoomForAll", 70001, 70001},
                                           LargeLogCase{"NoRoom", 66561, 0},
                                           LargeLogCase{"RoomTooSmall", 70001, 65536},
                                           LargeLogCase{"FarTooMuchRoom", 65537, 400000},
                                           LargeLogCase{"SmallLogWithRoom", 4097, 100000}),
                         [](const ::testing::TestParamInfo<LargeLogCase>& info) {
                           // GoogleTest makes this part of the test's name, so it has to be unique
                           // and consist of letters, digits and underscores.
                           return info.param.name;
                         });

}  // namespace
