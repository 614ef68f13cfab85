// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The questions as the program asks them (ChooseQuestions: the tally
// section where the log offers a sound one) against the walk: on a log full
// of edge cases, for every condition, with an index of each version and
// with none, and with a damaged section.  The two must agree in the count,
// the rows or the users, and in what the progress sink is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "logaccess/zn_ops.h"
#include "query/conditions.h"
#include "query/questions.h"
#include "tests/support/zn_test_support.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/tally_section.h"

namespace {

namespace fmt = zarnel50::format;
using zntest::Contact;
using zntest::User;

// The random edge cases of the support, and more: frequencies beyond the
// sixteen bands and texts that name no band, modes shorter than four bytes
// and in CP932, call signs of 5 and 7 characters, portable, non-ASCII and
// empty ones, and users listed twice or cut inside a character.
zntest::RandomData EdgeData() {
  zntest::RandomData data = zntest::MakeRandomData(23, 300, 3000);
  const char* const freqs[] = {"0.136",  "5.3",   "70.5",   "222", "24100", "7.",  ".7",
                               "7.0001", " 14 ",  "14 .0",  "+7",  "7e0",   "",    "abc",
                               "1200",   "10000", "0.4725", "3.5", "7",     "0x7", "7.2000001"};
  const char* const modes[] = {"",   "C",        "CW",  "SSB", "FT8", "PSK31", "PSK63", "DSTAR",
                               "cw", "\x83\x41", "FM ", " CW", "CWX", "C4FM",  "DSTARX"};
  const char* const calls[] = {"JA1ABC",
                               "JA1ABC/1",
                               "JA1AB",
                               "JA1ABCD",
                               "JA1ABCDE/P",
                               "7K1XYZ",
                               "K1A",
                               "\x83\x41\x83\x42\x83\x43",
                               "JA1\x83\x41"
                               "B",
                               "JA1AB\x83\x41",
                               "JA1ABC/QRP/P/MM",
                               "",
                               "JA1AB/1",
                               "ja1abc",
                               "7K1XYZ/7",
                               "VK2ABCDEFGHIJKLMNOPQRST"};
  int i = 0;
  for (const char* call : calls) {
    for (const char* freq : freqs) {
      data.contacts.push_back(Contact(call, freq, modes[i++ % std::size(modes)]));
    }
  }
  for (const char* user : {"JA1ABC", "JA1ABCD", "JA1AB", "\x83\x41\x83\x42\x83\x43", "JA1\x83\x41",
                           "JA1AB\x83\x41", "K1A", "JA1ABC", "7K1XYZ/7"}) {
    data.users.push_back({user, "Edge"});
  }
  return data;
}

const char* const kFreqBoxes[] = {"",     "7",   "14",  "1200", "10000", "0.136", "5.3",
                                  "70.5", "abc", "7.5", " 7 ",  "24100", "1.9"};
const char* const kModeBoxes[] = {"",    "CW", "C",     "PSK3",     "PSK31",
                                  "FT8", "cw", "DSTAR", "\x83\x41", "SSB"};

struct Answer {
  std::vector<int64_t> counts;
  std::vector<RecordTable> lists;
  std::vector<std::vector<std::string>> missing;  // number, call and name a line
  std::vector<std::vector<std::string>> events;
};

// The same start for every question: the first record and the first user
// current (a user that cannot be read leaves the block holding the one
// before, whose key the walk then takes).
void Reset(zntest::OpenedFiles* files) {
  Zn().ZNW_read(files->log(), 1, ZN_READ_MODE);
  UserListBlock* users = files->users();
  if (Zn().User_Read(ZN_USER_READ_MODE, 1, users) != 0) {
    std::memcpy(users->UserCall, "JA1ABC", 7);
    std::memcpy(users->UserName, "Reset", 6);
  }
}

// The questions as the program chooses them, or the walk's.
std::unique_ptr<LogQuestions> Questions(zntest::OpenedFiles* files, bool walk) {
  return walk ? WalkQuestions(files->users(), files->log())
              : ChooseQuestions(files->users(), files->log());
}

// Every band and mode box without a confirmation set, and some of them
// with each of the seven sets.
std::vector<Conditions> AllConditions() {
  std::vector<Conditions> all;
  for (const char* freq : kFreqBoxes) {
    for (const char* mode : kModeBoxes) all.push_back(DeriveConditions(freq, mode));
  }
  for (uint16_t confirmations : zntest::kConfirmationSets) {
    if (confirmations == 0) continue;
    for (const char* freq : {"", "7", "5.3", "abc"}) {
      for (const char* mode : {"", "CW", "C", "\x83\x41"}) {
        all.push_back(DeriveConditions(freq, mode, confirmations));
      }
    }
  }
  return all;
}

// Every condition's station and contact award, list and missing users,
// with progress; `walk`: by the walk.
Answer AskEverything(zntest::OpenedFiles* files, bool walk) {
  std::unique_ptr<LogQuestions> questions = Questions(files, walk);
  Answer a;
  for (const Conditions& c : AllConditions()) {
    for (AwardKind kind : {AwardKind::kStation, AwardKind::kContact}) {
      Reset(files);
      zntest::RecordingProgress progress;
      a.counts.push_back(questions->CountAward(kind, c, &progress));
      a.events.push_back(progress.events);
    }
    Reset(files);
    zntest::RecordingProgress progress;
    RecordTable table = {99};
    a.counts.push_back(questions->ScanLog(c, &progress, &table));
    a.lists.push_back(table);
    a.events.push_back(progress.events);
    // And without a sink, in pieces of another size.
    Reset(files);
    RecordTable quiet;
    questions->ScanLog(c, nullptr, &quiet);
    a.lists.push_back(quiet);
    Reset(files);
    zntest::RecordingProgress missing_progress;
    std::vector<std::string> missing;
    for (const MissingUser& u : questions->FindMissingUsers(c, &missing_progress)) {
      missing.push_back(std::to_string(u.Number) + " " + u.Call + " " + u.Name);
    }
    a.missing.push_back(missing);
    a.events.push_back(missing_progress.events);
  }
  return a;
}
Answer AskEverything(zntest::OpenedFiles* files) { return AskEverything(files, false); }

std::vector<std::string> Summary(zntest::OpenedFiles* files, bool walk, uint16_t confirmations) {
  Reset(files);
  zntest::RecordingProgress progress;
  AwardSummary s = Questions(files, walk)->SummarizeAwards(confirmations, &progress);
  std::vector<std::string> out = progress.events;
  for (const SummaryBand& b : s.Bands) {
    out.push_back(std::to_string(b.BandCode) + " " + b.Name + " " + b.FreqText);
  }
  for (const std::string& m : s.Modes) out.push_back("mode " + m);
  for (const std::string& m : s.ModeNames) out.push_back("head " + m);
  for (const SummaryCell& c : s.Cells) {
    out.push_back(std::to_string(c.Station) + "/" + std::to_string(c.Contact) + " " +
                  std::to_string(c.ConfirmedStation) + "/" + std::to_string(c.ConfirmedContact));
  }
  return out;
}

// The table of every band and mode, without and with each confirmation
// set, flattened with its progress; `walk` as above.
std::vector<std::string> Summary(zntest::OpenedFiles* files, bool walk) {
  std::vector<std::string> out;
  for (uint16_t confirmations : zntest::kConfirmationSets) {
    std::vector<std::string> one = Summary(files, walk, confirmations);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}
Answer AskByWalk(zntest::OpenedFiles* files) { return AskEverything(files, true); }

void ExpectSame(const Answer& tally, const Answer& walk, const std::string& what) {
  ASSERT_EQ(tally.counts.size(), walk.counts.size());
  ASSERT_EQ(tally.events.size(), walk.events.size());
  for (size_t i = 0; i < tally.counts.size(); ++i) {
    EXPECT_EQ(tally.counts[i], walk.counts[i]) << what << ", count " << i;
  }
  for (size_t i = 0; i < tally.events.size(); ++i) {
    EXPECT_EQ(tally.events[i], walk.events[i]) << what << ", progress of question " << i;
  }
  for (size_t i = 0; i < tally.lists.size(); ++i) {
    EXPECT_EQ(tally.lists[i], walk.lists[i]) << what << ", list " << i;
  }
  EXPECT_EQ(tally.missing, walk.missing) << what;
}

void SetHeader(std::string* bytes, uint32_t version, uint64_t field48) {
  auto* h = reinterpret_cast<uint8_t*>(bytes->data());
  fmt::Put32(h + fmt::kHdrVersion, version);
  fmt::Put64(h + fmt::kHdrHeapSize, field48);
  fmt::Put32(h + fmt::kHdrCrc, fmt::Crc32(h, fmt::kHdrCrc));
}

class TallyCrossCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = EdgeData();
    ASSERT_TRUE(zntest::WriteUsers(dir_.File("UserList.usr"), data_.users, &error_)) << error_;
    ASSERT_TRUE(zntest::WriteLog(dir_.File("log.mst"), data_.contacts, &error_)) << error_;
    written_ = zntest::TempDir::Read(dir_.File("log.ndx"));
    const size_t n = data_.contacts.size();
    cover_end_ = fmt::kHeaderSize + n * (fmt::kLogIndexEntrySize + fmt::kCoverSize);
    ASSERT_GT(written_.size(), cover_end_);
  }
  std::unique_ptr<zntest::OpenedFiles> Open() {
    auto files = std::make_unique<zntest::OpenedFiles>();
    EXPECT_TRUE(files->Open(dir_.File("UserList.usr"), dir_.File("log.mst")));
    return files;
  }
  void WriteIndex(const std::string& bytes) { zntest::TempDir::Write(dir_.File("log.ndx"), bytes); }

  zntest::TempDir dir_;
  zntest::RandomData data_;
  std::string error_, written_;
  size_t cover_end_ = 0;
};

TEST_F(TallyCrossCheckTest, EveryQuestionAgreesWithTheWalkForEveryIndex) {
  const size_t n = data_.contacts.size();
  std::string v2 = written_.substr(0, cover_end_);
  SetHeader(&v2, fmt::kCoveredIndexVersion, fmt::kHeaderSize + n * fmt::kLogIndexEntrySize);
  std::string v1 = written_.substr(0, fmt::kHeaderSize + n * fmt::kLogIndexEntrySize);
  SetHeader(&v1, fmt::kVersion, 0);
  struct Case {
    const char* what;
    const std::string* index;  // nullptr: none
    bool tally;
  };
  const Case cases[] = {{"version 3", &written_, true},
                        {"version 2", &v2, false},
                        {"version 1", &v1, false},
                        {"no index", nullptr, false}};
  Answer reference;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.index) {
      WriteIndex(*c.index);
    } else {
      std::remove(dir_.File("log.ndx").c_str());
    }
    auto files = Open();
    EXPECT_EQ(Zn().ZNT_classes(files->log()) > 0, c.tally);
    Answer walk = AskByWalk(files.get());
    Answer tally = AskEverything(files.get());
    ExpectSame(tally, walk, c.what);
    EXPECT_EQ(Summary(files.get(), false), Summary(files.get(), true));
    // Every index gives the same answers as the first.
    if (reference.counts.empty()) {
      reference = walk;
    } else {
      EXPECT_EQ(walk.counts, reference.counts);
      EXPECT_EQ(walk.lists, reference.lists);
      EXPECT_EQ(walk.missing, reference.missing);
    }
  }
  // The questions have answers worth comparing.
  int64_t nonzero = 0;
  for (int64_t count : reference.counts) nonzero += count > 0;
  EXPECT_GT(nonzero, 100);
}

// A user whose entry cannot be read leaves the block holding the user
// before it, so the walk counts that user's key again: the questions answer
// as the walk does, from any place in the list.
TEST_F(TallyCrossCheckTest, UsersThatCannotBeReadAreAnsweredAsTheWalkAnswers) {
  data_.users.push_back({"\xEA\xA4\xEA\xA4", "Above"});
  ASSERT_TRUE(zntest::WriteUsers(dir_.File("UserList.usr"), data_.users, &error_)) << error_;
  const std::string intact = zntest::TempDir::Read(dir_.File("UserList.usr"));
  const int32_t last = static_cast<int32_t>(data_.users.size());
  struct Case {
    const char* what;
    std::vector<int32_t> unreadable;
  };
  const Case cases[] = {
      {"the one before the last", {last - 1}},
      {"the two before the last", {last - 2, last - 1}},
      {"the first and the one before the last", {1, last - 1}},
      {"in the first piece", {7, 30}},
      {"the last", {last}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = intact;
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    const uint64_t table = fmt::Get64(data + fmt::kHdrTableOffset);
    // No call sign: the entry is no user.
    for (int32_t n : c.unreadable) fmt::Put32(data + table + (n - 1) * fmt::kUserEntrySize + 8, 0);
    zntest::TempDir::Write(dir_.File("UserList.usr"), bytes);
    // Each from a fresh open: a first user that cannot be read takes the
    // key the block held before.
    Answer tally, walk;
    {
      auto files = Open();
      ASSERT_NE(Zn().User_Read(ZN_USER_READ_MODE, c.unreadable[0], files->users()), 0);
      ASSERT_GT(Zn().ZNT_classes(files->log()), 0);
      tally = AskEverything(files.get());
    }
    walk = AskByWalk(Open().get());
    ExpectSame(tally, walk, c.what);
  }
}

// A section of an earlier kind (magic ZNTALLY1: whole-part check words,
// classes without confirmations; ZNTALLY2: pairs of 8 bytes) is not read
// as one of today's: the walk answers every question, the confirmed ones
// too.
TEST_F(TallyCrossCheckTest, ASectionOfAnEarlierKindIsNotUsed) {
  namespace tally = zarnel50::tally;
  const Answer sound = AskEverything(Open().get());
  for (const char* magic : {"ZNTALLY1", "ZNTALLY2"}) {
    std::string bytes = written_;
    uint8_t* t = reinterpret_cast<uint8_t*>(bytes.data()) + cover_end_;
    ASSERT_EQ(std::memcmp(t, tally::kMagic, 8), 0);
    std::memcpy(t, magic, 8);
    fmt::Put32(t + tally::kHeadCrc, fmt::Crc32(t, tally::kHeadCrc));
    WriteIndex(bytes);
    auto files = Open();
    EXPECT_EQ(Zn().ZNT_classes(files->log()), 0) << magic;
    EXPECT_EQ(TallyQuestions(files->users(), files->log()), nullptr) << magic;
    ExpectSame(AskEverything(files.get()), sound, magic);
  }
}

TEST_F(TallyCrossCheckTest, ADamagedSectionIsNotUsedAndTheWalkAnswers) {
  auto intact = Open();
  const Answer walk = AskByWalk(intact.get());
  intact.reset();
  namespace tally = zarnel50::tally;
  const uint8_t* section = reinterpret_cast<const uint8_t*>(written_.data()) + cover_end_;
  const size_t slots = fmt::Get32(section + tally::kSlots);
  const size_t classes = fmt::Get32(section + tally::kClasses);
  const size_t slots_at = tally::kHeadSize + classes * tally::kClassSize;
  const size_t pairs_at = slots_at + slots * tally::kSlotSize;
  const size_t n = data_.contacts.size();
  const size_t record_slots_at = pairs_at + fmt::Get32(section + tally::kPairs) * tally::kPairSize;
  const size_t record_classes_at = record_slots_at + n * 4;
  const size_t mix_counts_at = record_slots_at + ((n * 6 + 7) & ~size_t{7});
  const size_t class_modes_at = mix_counts_at + slots * tally::kMixCountsSize;
  const size_t body = class_modes_at + classes * tally::kClassModeSize - tally::kHeadSize;
  const size_t checks_at = tally::kHeadSize + body;
  // The index's own check table ends the file, behind the section.
  const size_t index_checks = zarnel50::checks::IndexChecksSize(static_cast<uint32_t>(n), true);
  ASSERT_EQ(checks_at + tally::BlockCount(body) * 8, written_.size() - index_checks - cover_end_);
  // A used slot, for damage where a look-up must meet it.
  size_t used_slot = 0;
  while (fmt::Get16(section + slots_at + used_slot * tally::kSlotSize + 6) == 0) ++used_slot;
  const size_t used_slot_at = slots_at + used_slot * tally::kSlotSize;
  struct Damage {
    const char* what;
    size_t at;  // within the section; SIZE_MAX: cut the last 8 bytes
  };
  const Damage damages[] = {
      {"head", tally::kKeys},
      {"a class", tally::kHeadSize + 4},
      {"a used slot's records", used_slot_at + 8},
      {"a used slot's key", used_slot_at},
      {"a pair's count", pairs_at + 4},
      {"a pair in the middle", pairs_at + (record_slots_at - pairs_at) / 16 * 8},
      {"a record's class", record_classes_at + 2 * (n / 2)},
      {"a record's key", record_slots_at + 4 * (n / 3)},
      {"a used slot's mix counts", mix_counts_at + used_slot * tally::kMixCountsSize + 2},
      {"a class's mode", class_modes_at + 3},
      {"the check word of a used slot's block",
       checks_at + (used_slot_at - tally::kHeadSize) / tally::kBlockSize * 8},
      {"the check word of the last block", checks_at + (tally::BlockCount(body) - 1) * 8},
      {"cut short", SIZE_MAX},
  };
  // Damage is found in its block where a question first reads it, so that
  // answers stay those of the walk: the classes at the first question, the
  // rest as a question reads it (the list scan reads the slots and the
  // record columns, never the pairs).
  auto block_reaches = [&](size_t at, size_t from, size_t to) {
    if (at == SIZE_MAX || at < tally::kHeadSize) return true;
    const size_t block =
        at >= checks_at ? (at - checks_at) / 8 : (at - tally::kHeadSize) / tally::kBlockSize;
    const size_t start = tally::kHeadSize + block * tally::kBlockSize;
    return start < to && start + tally::kBlockSize > from;
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::string bytes = written_;
    if (d.at == SIZE_MAX) {
      bytes.resize(bytes.size() - 8);
    } else {
      bytes[cover_end_ + d.at] ^= 0x01;
    }
    WriteIndex(bytes);
    auto files = Open();
    EXPECT_EQ(Zn().ZNT_classes(files->log()) > 0, !block_reaches(d.at, tally::kHeadSize, slots_at));
    {
      // A scan of every record, in a log opened for it alone.
      auto scanned = Open();
      int32_t found = 0;
      std::vector<int32_t> numbers(n);
      const std::vector<unsigned char> pass(std::max<size_t>(classes, 1), 1);
      const bool scan_reads_it = block_reaches(d.at, tally::kHeadSize, pairs_at) ||
                                 block_reaches(d.at, record_slots_at, mix_counts_at);
      EXPECT_EQ(Zn().ZNT_scan(scanned->log(), scanned->users(), pass.data(), 1,
                              static_cast<int32_t>(n), numbers.data(), &found) != 0,
                scan_reads_it);
    }
    ExpectSame(AskEverything(files.get()), walk, d.what);
    EXPECT_EQ(Summary(files.get(), false), Summary(files.get(), true));
  }
  // Classes changed with the check words made to agree, as a tool of its own
  // might write them: a band code FreqPCheck never gives, a mode key with a
  // byte after its end, two classes out of order.  None is used.
  const size_t class0 = tally::kHeadSize, class1 = class0 + tally::kClassSize;
  ASSERT_GE(classes, 2u);
  struct Forged {
    const char* what;
    void (*forge)(uint8_t* section, size_t class0, size_t class1);
  };
  const Forged forgeries[] = {
      {"band beyond the codes",
       [](uint8_t* t, size_t c0, size_t) { fmt::Put32(t + c0, static_cast<uint32_t>(99)); }},
      {"mode key with a byte after its end",
       [](uint8_t* t, size_t c0, size_t) { std::memcpy(t + c0 + 4, "C\0W\0", 4); }},
      {"classes out of order",
       [](uint8_t* t, size_t c0, size_t c1) {
         uint8_t first[tally::kClassSize];
         std::memcpy(first, t + c0, sizeof first);
         std::memmove(t + c0, t + c1, sizeof first);
         std::memcpy(t + c1, first, sizeof first);
       }},
  };
  for (const Forged& f : forgeries) {
    SCOPED_TRACE(f.what);
    std::string bytes = written_;
    uint8_t* t = reinterpret_cast<uint8_t*>(bytes.data()) + cover_end_;
    f.forge(t, class0, class1);
    tally::WriteBlockChecks(t + tally::kHeadSize, body, t + checks_at);
    fmt::Put32(t + tally::kHeadCrc, fmt::Crc32(t, tally::kHeadCrc));
    WriteIndex(bytes);
    auto files = Open();
    EXPECT_EQ(Zn().ZNT_classes(files->log()), 0);
    ExpectSame(AskEverything(files.get()), walk, f.what);
  }
}

TEST(TallySectionTest, CheckWordChangesWithAnySingleWord) {
  std::vector<uint8_t> bytes(256);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  const uint64_t whole = zarnel50::tally::CheckWord(bytes.data(), bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    for (uint8_t flip : {0x01, 0x80}) {
      bytes[i] ^= flip;
      EXPECT_NE(zarnel50::tally::CheckWord(bytes.data(), bytes.size()), whole) << i;
      bytes[i] ^= flip;
    }
  }
}

}  // namespace
