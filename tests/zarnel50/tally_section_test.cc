// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The tally section of a log index: what it holds per call key and per
// record against the records themselves, that a log whose walks stop at a
// record gets none, the operations' refusals, and an index overwritten in
// place after its check.
#include "zarnel50/src/tally_section.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/zarnel50/test_files.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/format.h"

namespace {

namespace fmt = zarnel50::format;

std::vector<zntest::SampleQso> Log() {
  const char* const calls[] = {"JA1ABC", "JA1ABC/1", "JA1AB", "JA1ABCD", "7K1XYZ", "K1A", ""};
  const char* const freqs[] = {"7", "7.025", "0.136", "abc", "", "1200", " 14 "};
  const char* const modes[] = {"CW", "C", "", "PSK31", "PSK63", "\x83\x41", "FT8"};
  // Every mix of the three confirmations, and "D", which is none.
  const uint16_t flags[] = {0,    ZN_FLAG_CARD, ZN_FLAG_LOTW | ZN_FLAG_EQSL,  ZN_FLAG_DIRECT,
                            0x70, ZN_FLAG_EQSL, ZN_FLAG_DIRECT | ZN_FLAG_LOTW};
  std::vector<zntest::SampleQso> qsos;
  for (int i = 0; i < 70; ++i) {
    qsos.push_back({calls[i % 7], "24/05/01", "12:34", "", "", "", flags[i / 5 % 7], "599", "599",
                    freqs[i / 7 % 7], modes[i / 3 % 7], "", "", "", ""});
  }
  return qsos;
}

std::string KeyOf(const std::string& call) { return call.substr(0, 6); }
std::string ModeKeyOf(const std::string& mode) { return mode.substr(0, 4); }

class TallySectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qsos_ = Log();
    mst_ = dir_.File("log.mst");
    ASSERT_TRUE(zntest::WriteLog(mst_, qsos_).ok());
    ASSERT_TRUE(zntest::WriteUsers(dir_.File("UserList.usr"), zntest::SampleUsers()).ok());
  }
  zntest::TempDir dir_;
  std::vector<zntest::SampleQso> qsos_;
  std::string mst_;
};

TEST_F(TallySectionTest, EveryKeyCountsItsRecordsByClass) {
  LogBlock log{};
  ASSERT_EQ(ZarnelOpen(0, &log, mst_.c_str(), 0), 0);
  const int32_t classes = ZNT_classes(&log);
  ASSERT_GT(classes, 0);
  // Per class, what it stands for; then per key and class the records.
  std::map<std::tuple<int32_t, std::string, int32_t>, int32_t> class_of;
  for (int32_t c = 0; c < classes; ++c) {
    int32_t band = 0, confirmations = -2;
    char mode[5];
    ASSERT_EQ(ZNT_class(&log, c, &band, mode, &confirmations), 0);
    EXPECT_TRUE(
        class_of.emplace(std::make_tuple(band, std::string(mode), confirmations), c).second);
  }
  int32_t band = 0;
  char mode[5];
  EXPECT_NE(ZNT_class(&log, classes, &band, mode, &band), 0);
  EXPECT_NE(ZNT_class(&log, 0, &band, mode, nullptr), 0);
  std::map<std::string, std::map<int32_t, int32_t>> expected;
  for (const auto& q : qsos_) {
    auto it =
        class_of.find({FreqPCheck(q.freq.c_str()), ModeKeyOf(q.mode), q.flags & ZN_CONFIRMATIONS});
    ASSERT_NE(it, class_of.end()) << q.freq << " " << q.mode << " " << q.flags;
    ++expected[KeyOf(q.call)][it->second];
  }
  for (const auto& [key, per_class] : expected) {
    std::vector<int32_t> pair_classes(static_cast<size_t>(classes));
    std::vector<int32_t> pair_records(static_cast<size_t>(classes));
    const int32_t found =
        ZNT_pairs(&log, key.c_str(), pair_classes.data(), pair_records.data(), classes);
    ASSERT_GE(found, 1) << key;
    std::map<int32_t, int32_t> got;
    for (int32_t i = 0; i < found; ++i) got[pair_classes[i]] = pair_records[i];
    EXPECT_EQ(got, per_class) << key;
  }
  int32_t pair_class = -1, pair_records = -1;
  EXPECT_EQ(ZNT_pairs(&log, "JR9ZZZ", &pair_class, &pair_records, 1), 0);
  ZarnelClose(&log, 0);
}

TEST_F(TallySectionTest, OperationsRefuseWhatTheyCannotAnswer) {
  LogBlock log{};
  UserListBlock users = zntest::FreshUserBlock();
  int32_t found = 0, numbers[80], pair_class = 0, pair_records = 0;
  const unsigned char pass[1] = {1};
  char keys[7 * 4];
  // Nothing open.
  EXPECT_EQ(ZNT_classes(&log), 0);
  EXPECT_EQ(ZNT_pairs(&log, "JA1ABC", &pair_class, &pair_records, 1), -1);
  EXPECT_NE(ZNT_scan(&log, &users, pass, 1, 1, numbers, &found), 0);
  EXPECT_NE(ZNU_keys(&users, 1, 1, keys), 0);
  ASSERT_EQ(ZarnelOpen(0, &log, mst_.c_str(), 0), 0);
  ASSERT_EQ(User_open(0, 0, &users, dir_.File("UserList.usr").c_str()), 0);
  const int32_t n = static_cast<int32_t>(qsos_.size());
  EXPECT_EQ(ZNT_pairs(&log, nullptr, &pair_class, &pair_records, 1), -1);
  EXPECT_NE(ZNT_scan(&log, &users, pass, 0, 1, numbers, &found), 0);
  EXPECT_NE(ZNT_scan(&log, &users, pass, 2, 1, numbers, &found), 0);
  EXPECT_NE(ZNT_scan(&log, &users, pass, 1, n + 1, numbers, &found), 0);
  std::vector<unsigned char> all(static_cast<size_t>(ZNT_classes(&log)), 1);
  EXPECT_EQ(ZNT_scan(&log, &users, all.data(), 1, n, numbers, &found), 0);
  EXPECT_NE(ZNU_keys(&users, 0, 1, keys), 0);
  EXPECT_NE(ZNU_keys(&users, users.UserCount, 2, keys), 0);
  ASSERT_EQ(ZNU_keys(&users, 1, 1, keys), 0);
  ASSERT_EQ(User_Read(ZN_USER_READ_MODE, 1, &users), 0);
  users.UserCall[6] = 0;
  EXPECT_EQ(std::string(keys), std::string(users.UserCall));
  User_close(&users);
  ZarnelClose(&log, 0);
}

// Users' shares straight from the section give their keys' records under
// the pass bytes (the sum of the key's pairs that pass), -1 for keys it does
// not answer for, for each of two user lists opened one after the other in
// the same block; the progress calls come at every step-th user.
TEST_F(TallySectionTest, UsersTallyAsTheirKeysDo) {
  const std::vector<std::vector<zarnel50::UserEntry>> lists = {
      {{"JA1ABC", "a"},
       {"K1A", "b"},
       {"JR9ZZZ", "c"},
       {"\x83\x41\x83\x42", "d"},
       {"JA1ABCDEF", "e"},
       {"7K1XYZ", "f"},
       {"JA1AB", "g"}},
      // As many users, in another order: only the list tells them apart.
      {{"7K1XYZ", "f"},
       {"JA1AB", "g"},
       {"ZZ9\x83\x41", "h"},
       {"JA1ABC/P", "i"},
       {"K1A", "b"},
       {"JR9ZZZ", "c"},
       {"JA1ABCD", "j"}},
  };
  LogBlock log{};
  ASSERT_EQ(ZarnelOpen(0, &log, mst_.c_str(), 0), 0);
  const int32_t classes = ZNT_classes(&log);
  // Every other class passes.
  std::vector<unsigned char> some(static_cast<size_t>(classes));
  for (size_t c = 0; c < some.size(); c += 2) some[c] = 1;
  UserListBlock users = zntest::FreshUserBlock();
  for (size_t l = 0; l < lists.size(); ++l) {
    const std::string path = dir_.File("list" + std::to_string(l) + ".usr");
    ASSERT_TRUE(zntest::WriteUsers(path, lists[l]).ok());
    ASSERT_EQ(User_open(0, 0, &users, path.c_str()), 0);
    const int32_t n = users.UserCount;
    std::vector<char> keys(static_cast<size_t>(n) * 7);
    ASSERT_EQ(ZNU_keys(&users, 1, n, keys.data()), 0);
    for (const unsigned char* pass : {static_cast<const unsigned char*>(nullptr),
                                      static_cast<const unsigned char*>(some.data())}) {
      std::vector<int32_t> want(static_cast<size_t>(n)), got(static_cast<size_t>(n), -7);
      for (int32_t i = 0; i < n; ++i) {
        const std::string key(&keys[static_cast<size_t>(i) * 7]);
        bool ascii = !key.empty();
        for (char c : key) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (!ascii) {
          want[static_cast<size_t>(i)] = -1;
          continue;
        }
        std::vector<int32_t> pair_classes(static_cast<size_t>(classes));
        std::vector<int32_t> pair_records(static_cast<size_t>(classes));
        const int32_t found =
            ZNT_pairs(&log, key.c_str(), pair_classes.data(), pair_records.data(), classes);
        ASSERT_GE(found, 0);
        for (int32_t p = 0; p < found; ++p) {
          if (pass == nullptr || pass[pair_classes[p]])
            want[static_cast<size_t>(i)] += pair_records[p];
        }
      }
      std::vector<int32_t> moves;
      auto moved = [](void* into, int32_t user) {
        static_cast<std::vector<int32_t>*>(into)->push_back(user);
      };
      ASSERT_EQ(ZNT_usertally(&log, &users, pass, got.data(), 3, moved, &moves), 0);
      EXPECT_EQ(got, want) << "list " << l;
      EXPECT_EQ(moves, (std::vector<int32_t>{3, 6})) << "list " << l;
      ASSERT_EQ(ZNT_usertally(&log, &users, pass, got.data(), 1, nullptr, nullptr), 0);
      EXPECT_EQ(got, want) << "list " << l;
    }
    std::vector<int32_t> room(static_cast<size_t>(n));
    EXPECT_NE(ZNT_usertally(&log, &users, nullptr, room.data(), 0, nullptr, nullptr), 0);
    EXPECT_NE(ZNT_usertally(&log, nullptr, nullptr, room.data(), 1, nullptr, nullptr), 0);
    EXPECT_NE(ZNT_usertally(&log, &users, nullptr, nullptr, 1, nullptr, nullptr), 0);
    User_close(&users);
    EXPECT_NE(ZNT_usertally(&log, &users, nullptr, room.data(), 1, nullptr, nullptr), 0);  // closed
  }
  ZarnelClose(&log, 0);
}

// RebuildIndex writes no section for a log whose walks stop at a record
// the section cannot tell: one a read refuses, or one whose call sign ends
// inside a character within its first 6 bytes (its index key is cut
// shorter; the writer itself never stores such a call sign).
TEST_F(TallySectionTest, ALogWhoseWalksStopAtARecordGetsNoSection) {
  const std::string written = zntest::ReadBytes(mst_);
  struct Damage {
    const char* what;
    void (*make)(uint8_t* rec);
  };
  const Damage damages[] = {
      {"no frequency", [](uint8_t* rec) { fmt::Put16(rec + fmt::kRecFreqOffset, 0); }},
      {"a call sign ending inside a character",
       [](uint8_t* rec) {
         rec[fmt::kCall.pos + 1] = 0x81;  // "7K1XYZ" as "7\x81"
         rec[fmt::kCall.pos + 2] = 0;
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::string bytes = written;
    auto* data = reinterpret_cast<uint8_t*>(bytes.data());
    fmt::DataLayout layout;
    ASSERT_TRUE(fmt::ParseDataFile(data, bytes.size(), fmt::kLogMagic, fmt::kRecordSize, &layout));
    d.make(data + static_cast<size_t>(layout.table - data) + 4 * fmt::kRecordSize);  // record 5
    // A record written so (its check made to match), not damaged later.
    ASSERT_TRUE(zarnel50::checks::RecomputeChecks(data, bytes.size()));
    zntest::WriteBytes(mst_, bytes);
    ASSERT_TRUE(zarnel50::RebuildIndex(mst_).ok());
    std::string ndx = zntest::ReadBytes(dir_.File("log.ndx"));
    EXPECT_EQ(fmt::Get32(reinterpret_cast<const uint8_t*>(ndx.data()) + fmt::kHdrVersion),
              fmt::kCheckedLogIndexVersion);
    LogBlock log{};
    ASSERT_EQ(ZarnelOpen(0, &log, mst_.c_str(), 0), 0);
    EXPECT_EQ(ZNT_classes(&log), 0);
    ZarnelClose(&log, 0);
  }
}

// The class table grows as classes come: every class (band, mode and
// confirmations) keeps the number it got first, up to the most there can be.
TEST(TallyClassTest, ClassesKeepTheirNumbersAsTheTableGrows) {
  zarnel50::ClassCollector c;
  auto mode_of = [](uint32_t i, uint8_t m[4]) {
    m[0] = static_cast<uint8_t>('A' + i % 26);
    m[1] = static_cast<uint8_t>('A' + i / 26 % 26);
    m[2] = static_cast<uint8_t>('A' + i / 676 % 26);
    m[3] = static_cast<uint8_t>('A' + i / 17576);
  };
  auto flags_of = [](uint32_t i) -> uint16_t { return i % 2 != 0 ? ZN_FLAG_LOTW : 0; };
  const uint32_t most = zarnel50::tally::kMaxClasses;
  for (uint32_t i = 0; i < most; ++i) {
    uint8_t m[4];
    mode_of(i, m);
    c.Add(static_cast<int32_t>(i % 3) - 1, m, 4, flags_of(i));
    if (i % 1000 == 0) {  // an earlier class again, as a later record has it
      uint8_t again[4];
      mode_of(i / 2, again);
      c.Add(static_cast<int32_t>(i / 2 % 3) - 1, again, 4, flags_of(i / 2));
      ASSERT_EQ(c.ids().back(), i / 2);
    }
    ASSERT_EQ(c.ids()[c.ids().size() - 1 - (i % 1000 == 0 ? 1 : 0)], i);
  }
  EXPECT_TRUE(c.ok());
  EXPECT_EQ(c.classes().size(), most);
  uint8_t m[4];
  mode_of(most, m);
  c.Add(5, m, 4, 0);  // one more than there can be
  EXPECT_FALSE(c.ok());
}

// A section made on several threads (its keys tallied in shares) is the
// one made on one: keys of one record and of many, of one class and of
// several, one with a class of more records than a narrow pair holds,
// longer call signs that share its first 6 bytes (one key with it, their
// run across the threads' shares), and enough keys that their home slots
// collide.
TEST(TallySectionBuildTest, ThreadsMakeTheSameSection) {
  constexpr uint32_t kKeys = 40000, kWideRecords = 70000;
  std::vector<std::pair<std::string, uint32_t>> records;  // call, class
  for (uint32_t k = 0; k < kKeys; ++k) {
    std::string call = "J" + std::to_string(k * 7919 % 100000);
    for (uint32_t r = 0; r < 1 + k % 5; ++r) records.push_back({call, (k + r * (k % 3)) % 7});
  }
  for (uint32_t r = 0; r < kWideRecords; ++r) records.push_back({"JA1WID", r % 2000 == 0 ? 1 : 2});
  for (const char* longer : {"JA1WIDE", "JA1WID/P", "JA1WIDEST/3"}) records.push_back({longer, 3});
  // In record order: calls spread over the log.
  std::vector<uint32_t> order(records.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::mt19937 random(7);
  std::shuffle(order.begin(), order.end(), random);
  zarnel50::ClassCollector classes;
  zarnel50::LogIndexEntries entries(records.size());
  const uint8_t modes[7][4] = {{'C', 'W'}, {'F', 'T', '8'},      {'S', 'S', 'B'}, {'A', 'M'},
                               {'F', 'M'}, {'R', 'T', 'T', 'Y'}, {'P', 'S', 'K'}};
  for (uint32_t i = 0; i < order.size(); ++i) {
    const auto& [call, c] = records[order[i]];
    classes.Add(static_cast<int32_t>(c % 3), modes[c], 4, c % 2 != 0 ? ZN_FLAG_LOTW : 0);
    std::memset(entries[i].key, 0, sizeof entries[i].key);
    std::memcpy(entries[i].key, call.data(), call.size());
    entries[i].record = i + 1;
  }
  zarnel50::SortLogIndex(&entries);
  const auto one = zarnel50::BuildTallySection(classes, entries, 1);
  ASSERT_FALSE(one.empty());
  for (int threads : {2, 4}) {
    SCOPED_TRACE(threads);
    EXPECT_TRUE(zarnel50::BuildTallySection(classes, entries, threads) == one);
  }
  zarnel50::TallyView view;
  ASSERT_TRUE(view.Attach(one.data(), one.size(), static_cast<uint32_t>(records.size())));
  ASSERT_TRUE(view.VerifyKeys());
  uint32_t slot = 0;
  ASSERT_TRUE(view.Find(zarnel50::format::CallKey6("JA1WID"), &slot));
  int32_t pair_classes[8], pair_records[8];
  ASSERT_EQ(view.Pairs(slot, pair_classes, pair_records, 8), 3u);
  std::vector<int32_t> counts(pair_records, pair_records + 3);
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts,
            (std::vector<int32_t>{3, kWideRecords / 2000, kWideRecords - kWideRecords / 2000}));
}

// Every band code and mode key is a class of its own, whatever number the
// two make together (band -1 with mode bytes FF FF FF FF make all ones).
// A user's share under a pass that asks only for confirmations comes from
// its key's mix counts, and from its pairs where a mix holds more records
// than the counts can: both as the pairs give it.
TEST(TallyMixTest, SharesByConfirmationsAsThePairsGiveThem) {
  zntest::TempDir dir;
  std::vector<zntest::SampleQso> qsos;
  auto add = [&](const char* call, const char* mode, uint16_t flags, int times) {
    for (int i = 0; i < times; ++i) {
      qsos.push_back(
          {call, "24/05/01", "12:34", "", "", "", flags, "599", "599", "7", mode, "", "", "", ""});
    }
  };
  add("K1A", "CW", 0, 70000);  // more of one mix than a u16 holds
  add("K1A", "SSB", ZN_FLAG_LOTW, 2);
  add("JA1ABC", "CW", ZN_FLAG_CARD, 3);
  add("JA1ABC", "SSB", ZN_FLAG_CARD | ZN_FLAG_EQSL | ZN_FLAG_DIRECT, 4);
  add("JA1ABC", "FT8", 0, 5);
  ASSERT_TRUE(zntest::WriteLog(dir.File("log.mst"), qsos).ok());
  ASSERT_TRUE(zntest::WriteUsers(dir.File("UserList.usr"), {{"K1A", "a"}, {"JA1ABC", "b"}}).ok());
  LogBlock log{};
  ASSERT_EQ(ZarnelOpen(0, &log, dir.File("log.mst").c_str(), 0), 0);
  UserListBlock users = zntest::FreshUserBlock();
  ASSERT_EQ(User_open(0, 0, &users, dir.File("UserList.usr").c_str()), 0);
  const int32_t classes = ZNT_classes(&log);
  std::vector<int32_t> mix(static_cast<size_t>(classes));
  for (int32_t c = 0; c < classes; ++c) {
    int32_t band = 0, confirmations = 0;
    char mode[5];
    ASSERT_EQ(ZNT_class(&log, c, &band, mode, &confirmations), 0);
    mix[static_cast<size_t>(c)] = confirmations >> 4;
  }
  struct {
    const char* what;
    bool (*passes)(int32_t mix);
    int32_t k1a, ja1abc;
  } cases[] = {
      {"no confirmation", [](int32_t m) { return m == 0; }, 70000, 5},
      {"card", [](int32_t m) { return (m & 1) != 0; }, 0, 7},
      {"LoTW or eQSL", [](int32_t m) { return (m & 6) != 0; }, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> pass(static_cast<size_t>(classes));
    for (size_t i = 0; i < pass.size(); ++i) pass[i] = c.passes(mix[i]) ? 1 : 0;
    int32_t records[2] = {-1, -1};
    ASSERT_EQ(ZNT_usertally(&log, &users, pass.data(), records, 1, nullptr, nullptr), 0);
    EXPECT_EQ(records[0], c.k1a);
    EXPECT_EQ(records[1], c.ja1abc);
  }
  User_close(&users);
  ZarnelClose(&log, 0);
}

TEST(TallyClassTest, EveryBandAndModeKeyIsAClassOfItsOwn) {
  zntest::TempDir dir;
  std::vector<zntest::SampleQso> qsos;
  for (const auto& [freq, mode] : std::vector<std::pair<const char*, const char*>>{
           {"0.136", "\xFF\xFF\xFF\xFF"}, {"14", "CW"}, {"0.136", "\xFF\xFF\xFF\xFF"}}) {
    qsos.push_back(
        {"K1A", "24/05/01", "12:34", "", "", "", 0, "599", "599", freq, mode, "", "", "", ""});
  }
  ASSERT_TRUE(zntest::WriteLog(dir.File("log.mst"), qsos).ok());
  LogBlock log{};
  ASSERT_EQ(ZarnelOpen(0, &log, dir.File("log.mst").c_str(), 0), 0);
  ASSERT_EQ(ZNT_classes(&log), 2);
  int32_t classes[2], records[2], band = 0, confirmations = 0;
  char mode[5];
  ASSERT_EQ(ZNT_pairs(&log, "K1A", classes, records, 2), 2);
  std::map<std::pair<int32_t, std::string>, int32_t> got;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(ZNT_class(&log, classes[i], &band, mode, &confirmations), 0);
    got[{band, mode}] = records[i];
  }
  const std::map<std::pair<int32_t, std::string>, int32_t> want = {
      {{FreqPCheck("0.136"), "\xFF\xFF\xFF\xFF"}, 2}, {{FreqPCheck("14"), "CW"}, 1}};
  EXPECT_EQ(got, want);
  ZarnelClose(&log, 0);
}

// The index overwritten in place, at its size, after the section was
// checked: a class or pair list that now lies outside the section fails the
// question (the count and the scan then walk), a record's slot is taken as
// some slot's; nothing reads outside the section.
TEST_F(TallySectionTest, AnIndexOverwrittenInPlaceAfterTheCheckFailsItsQuestions) {
  namespace tally = zarnel50::tally;
  const std::string ndx_path = dir_.File("log.ndx");
  const std::string ndx = zntest::ReadBytes(ndx_path);
  const size_t n = qsos_.size();
  const size_t at = fmt::kHeaderSize + n * (fmt::kLogIndexEntrySize + fmt::kCoverSize);
  const auto* t = reinterpret_cast<const uint8_t*>(ndx.data()) + at;
  const uint32_t classes = fmt::Get32(t + tally::kClasses), slots = fmt::Get32(t + tally::kSlots),
                 pairs = fmt::Get32(t + tally::kPairs);
  const size_t slot_table = tally::kHeadSize + size_t{classes} * tally::kClassSize;
  // JA1ABC's slot: its records have several classes.
  size_t slot = 0;
  for (uint32_t s = 0; s < slots; ++s) {
    const uint8_t* p = t + slot_table + size_t{s} * tally::kSlotSize;
    if ((fmt::Get64(p) & 0xFFFFFFFFFFFFull) == fmt::CallKey6("JA1ABC")) slot = at + (p - t);
  }
  ASSERT_NE(slot, 0u);
  ASSERT_GT(fmt::Get16(reinterpret_cast<const uint8_t*>(ndx.data()) + slot + 6), 1);
  const size_t record_slots =
      at + slot_table + size_t{slots} * tally::kSlotSize + size_t{pairs} * tally::kPairSize;
  struct Change {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  const Change changes[] = {
      {"a pair list beyond the pairs", slot + 12, 0xFFFFFFF0u},
      {"a record's slot beyond the slots", record_slots, 0xFFFFFFF0u},
      {"a record's class beyond the classes", record_slots + n * 4, 0xFFFFFFFFu},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    zntest::WriteBytes(ndx_path, ndx);
    LogBlock log{};
    UserListBlock users = zntest::FreshUserBlock();
    ASSERT_EQ(ZarnelOpen(0, &log, mst_.c_str(), 0), 0);
    ASSERT_EQ(User_open(0, 0, &users, dir_.File("UserList.usr").c_str()), 0);
    std::vector<unsigned char> pass(static_cast<size_t>(ZNT_classes(&log)), 1);
    ASSERT_FALSE(pass.empty());
    std::vector<int32_t> numbers(n);
    int32_t found = 0, pair_classes[8], pair_records[8];
    ASSERT_EQ(
        ZNT_scan(&log, &users, pass.data(), 1, static_cast<int32_t>(n), numbers.data(), &found),
        0);  // both parts checked
    // Written in place, as another program might (the mapping sees it).
    int fd = ::open(ndx_path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    uint8_t bytes[4];
    fmt::Put32(bytes, c.value);
    ASSERT_EQ(
        ::pwrite(fd, bytes, c.offset == record_slots + n * 4 ? 2 : 4, static_cast<off_t>(c.offset)),
        c.offset == record_slots + n * 4 ? 2 : 4);
    ::close(fd);
    if (c.offset == slot + 12) {
      EXPECT_EQ(ZNT_pairs(&log, "JA1ABC", pair_classes, pair_records, 8), -1);
    } else if (c.offset == record_slots) {
      // Taken as some slot's: a record of the new content, read within the
      // section (the sanitizer build would see any read outside).
      found = -1;
      EXPECT_EQ(
          ZNT_scan(&log, &users, pass.data(), 1, static_cast<int32_t>(n), numbers.data(), &found),
          0);
      EXPECT_GE(found, 0);
      EXPECT_LE(found, static_cast<int32_t>(n));
    } else {
      EXPECT_NE(
          ZNT_scan(&log, &users, pass.data(), 1, static_cast<int32_t>(n), numbers.data(), &found),
          0);
    }
    User_close(&users);
    ZarnelClose(&log, 0);
  }
}

}  // namespace
