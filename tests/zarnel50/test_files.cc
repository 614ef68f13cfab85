// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// test_files.cc - the shared files and helpers of the library tests.
#include "tests/zarnel50/test_files.h"

#include <cstring>

namespace zntest {

// Position is identity here: inserting or reordering rows renumbers the records. JA1ABC stands
// three times (records 1, 4 and 10) among near neighbours such as JA1AB, JA1ABC/1 and JA1ABCD, so
// a search that matches too loosely or stops at the wrong duplicate shows up.
const std::vector<SampleQso>& SampleLog() {
  static const std::vector<SampleQso> log = {
      {"JA1ABC", "24/01/02", "0910", "100110", "PM95", "J", 0x08, "599", "579", "7.025", "CW",
       "Taro", "Tokyo", "first", ""},
      {"JA1ABC/1", "24/01/03", "1000", "1001", "PM95", "", 0x10, "59", "59", "14.074", "FT8", "",
       "", "", ""},
      {"JH1XYZ", "24/02/01", "2359", "", "PM96", "JE", 0x20, "59", "57", "21.200", "SSB",
       std::string(kYamada), "Chiba", "", "second remark"},
      {"JA1ABC", "24/02/02", "0000", "", "", "", 0x40, "5", "5", "430.00", "FM", "", "", "", ""},
      {"JR2AB", "24/03/01", "1200", "2001", "PM85", "", 0, "599", "599", "3.525", "CW", "", "", "",
       ""},
      {"JA1ABCD", "24/03/02", "1300", "", "", "", 0x78, "59", "59", "50.150", "SSB", "", "", "",
       ""},
      {"7K1ABCDEFGHIJKLMNOPQRS", "24/03/03", "1400", "", "", "", 0, "", "", "18.100", "RTTY", "",
       "", "", ""},
      {"JA1AB", "24/04/01", "0101", "", "", "", 0, "599", "599", "7.010", "CW", "", "", "", ""},
      {"JE1QQQ", "24/04/02", "0202", "", "", "", 0, "59", "59", "144.20", "FM", "", "", "", ""},
      {"JA1ABC", "24/05/05", "0505", "", "QM05", "", 0xFFFF, "599", "599", "1.910", "CW",
       std::string(kYamada) + kTaroDesu, "Tokyo", "r1", "r2"},
  };
  return log;
}

// User numbers and the count of 6 are written out in user_ops_test.cc, so append or reorder only
// together with it. full13 is 4 + 1 + 8 bytes and just fills the name field; long14 is 2 + 4 + 8,
// and reads back as 12 bytes because the 13th would split a two-byte character.
const std::vector<zarnel50::UserEntry>& SampleUsers() {
  static const std::string full13 = std::string(kYamada) + " " + kTaroDesu;   // 13 bytes
  static const std::string long14 = std::string("AB") + kYamada + kTaroDesu;  // 14 bytes
  static const std::vector<zarnel50::UserEntry> users = {
      {"JA1ABC", full13},  {"JR2AB", "Suzuki"},        {"JH1XYZ", long14},
      {"JA1ABC", "Again"}, {"JA1ABCDEF", "Long call"}, {"JG1ZZZ", "Not worked"},
  };
  return users;
}

LogBlock GarbageLogBlock(unsigned char fill) {
  LogBlock b;
  std::memset(&b, fill, sizeof(b));
  return b;
}

// The access value is overwritten with the pattern too, unlike in FreshUserBlock.
UserListBlock GarbageUserBlock(unsigned char fill) {
  UserListBlock b;
  std::memset(&b, fill, sizeof(b));
  return b;
}

// The access value goes in after the zeroing, which would wipe it; User_open refuses a block
// without it.
UserListBlock FreshUserBlock() {
  UserListBlock b;
  std::memset(&b, 0, sizeof(b));
  b.AccessValue = ZN_ACCESS_VALUE;
  return b;
}

// The seek already makes the first record current, so it is stored before the first skip.
// Frequency and mode tell records of one call sign apart. The cap of 100000 ends a walk whose
// skips never fail.
std::vector<std::string> CallOrderBySeek(LogBlock* block) {
  std::vector<std::string> out;
  if (ZNW_seek(block, "", ZN_ORDER_CALL) != 0) return out;
  do {
    out.push_back(std::string(block->Current.Call) + "@" + block->Current.Freq + " " +
                  block->Current.Mode);
  } while (ZNW_skip(block, 1, ZN_ORDER_CALL) == 0 && out.size() < 100000);
  return out;
}

// Success is nonzero here, the reverse of ZNW_seek, and a zero or negative idx_next ends the walk.
std::vector<std::string> KeysByIndex(LogBlock* block) {
  std::vector<std::string> out;
  char key[ZN_INDEX_KEY_SIZE];
  // Agreeing over 0 characters: nonzero whenever the index holds a key.
  if (idx_search(&block->CallIndex, "", 0) == 0) return out;
  do {
    Idx_KeyRead(key, block, ZN_ORDER_CALL);
    out.push_back(key);
  } while (idx_next(&block->CallIndex) > 0 && out.size() < 100000);
  return out;
}

}  // namespace zntest
