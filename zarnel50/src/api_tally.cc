// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// api_tally.cc - the operations on a log index's tally section.
#include <algorithm>
#include <climits>
#include <cstring>

#include "zarnel50.h"
#include "zarnel50/src/api_common.h"
#include "zarnel50/src/handles.h"
#include "zarnel50/src/log_file.h"
#include "zarnel50/src/user_file.h"

using zarnel50::Kind;
using zarnel50::LogFile;
using zarnel50::TallyView;
using zarnel50::UserFile;
using zarnel50::UserTally;

namespace {

LogFile* FindLog(LogBlock* block) {
  if (block == nullptr) return nullptr;
  return static_cast<LogFile*>(zarnel50::FindOpen(Kind::kLog, block, block->LibArea1));
}

UserFile* FindUsers(UserListBlock* block) {
  if (block == nullptr) return nullptr;
  return static_cast<UserFile*>(zarnel50::FindOpen(Kind::kUser, block, block->LibArea1));
}

// The section of an open log when it is sound in its key part.
TallyView* KeyTally(LogFile* log) {
  if (log == nullptr || log->damaged()) return nullptr;
  TallyView& t = log->tally();
  // The damage test is repeated because VerifyKeys reads the file: one cut short during that check
  // reads as zeros, and its result could not be relied on.
  if (!t.attached() || !t.VerifyKeys() || log->damaged()) return nullptr;
  return &t;
}

// Whether `pass` depends on the classes' confirmations alone; then
// by_mix[m] is 1 for the confirmation mixes m whose classes pass.
bool MixOnly(const TallyView& t, const unsigned char* pass, uint8_t by_mix[8]) {
  constexpr uint8_t kUnseen = 2;
  std::fill(by_mix, by_mix + 8, kUnseen);
  for (uint32_t c = 0; c < t.class_count(); ++c) {
    uint8_t& m = by_mix[zarnel50::tally::MixOf(t.Class(c).confirmations)];
    const uint8_t passes = pass[c] != 0 ? 1 : 0;
    if (m == kUnseen) m = passes;
    if (m != passes) return false;
  }
  for (int i = 0; i < 8; ++i) by_mix[i] = by_mix[i] == 1 ? 1 : 0;
  return true;
}

// The call key as text: its bytes up to the first zero, at most 6.
void KeyText(uint64_t key6, char out[7]) {
  // The lowest byte of the key is the first character: 0x4241 gives "AB" followed by zeros. A key
  // of six characters fills out[0] to out[5], so the seventh byte has to end the text.
  for (int i = 0; i < 6; ++i) out[i] = static_cast<char>((key6 >> (8 * i)) & 0xFF);
  out[6] = 0;
}

// What user_slots() holds for a user besides a slot.
constexpr int32_t kNoRecords = UserTally::kNoRecords, kNotAnswered = UserTally::kNotAnswered,
                  kUnreadable = -3;

// Per user of the open list, the slot of its call key in the section (or
// one of the values above), made at the first question about the list and
// kept; null when a block on the way is damaged or a user cannot be read
// (a question then fails before anything is told).
const std::vector<int32_t>* UserSlots(LogFile* log, UserFile* list, UserListBlock* users,
                                      TallyView* t) {
  std::vector<int32_t>& slots = log->user_slots().table();
  auto readable = [&]() -> const std::vector<int32_t>* {
    return std::find(slots.begin(), slots.end(), kUnreadable) == slots.end() ? &slots : nullptr;
  };
  if (log->user_slots().For(users, users->LibArea1) && slots.size() == list->count()) {
    return readable();
  }
  log->user_tally().Clear();
  slots.assign(list->count(), kUnreadable);
  // The keys first, then their slots, each key's memory asked for a few
  // keys ahead (0: no key to look up).
  std::vector<uint64_t> keys(list->count(), 0);
  for (uint32_t n = 1; n <= list->count(); ++n) {
    std::string_view call, name;
    if (!list->User(n, &call, &name)) continue;
    // The key ZNU_keys gives: up to 6 bytes, ending at a zero byte.
    const uint64_t key6 = zarnel50::format::CallKey6(call);
    const bool ascii = (key6 & 0x808080808080ull) == 0;
    slots[n - 1] = key6 == 0 || !ascii ? kNotAnswered : kNoRecords;
    if (slots[n - 1] == kNoRecords) keys[n - 1] = key6;
  }
  // The keys are looked up in the order of their home slots, so that the
  // slot table and its block checks are read from its start to its end,
  // each run of slots once for all the keys whose probes pass through it,
  // instead of at random.
  std::vector<uint32_t> homes(keys.size(), zarnel50::kNoPlace);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != 0) homes[i] = t->HomeSlot(keys[i]);
  }
  const std::vector<uint32_t> order = zarnel50::InPlaceOrder(homes, t->slot_count());
  constexpr size_t kKeysAhead = 16;
  for (size_t j = 0; j < order.size(); ++j) {
    if (j + kKeysAhead < order.size()) t->PrefetchKey(keys[order[j + kKeysAhead]]);
    const uint32_t i = order[j];
    uint32_t s = 0;
    if (t->Find(keys[i], &s)) slots[i] = static_cast<int32_t>(s);
  }
  if (list->damaged() || log->damaged() || t->failed()) {
    slots.clear();
    return nullptr;
  }
  log->user_slots().SetFor(users, users->LibArea1);
  return readable();
}

// The users' table, made at the second question about the list: the first
// one reads the section where it stands, so that a program that asks once
// pays nothing for a table it would not read again.  Null while there is
// none (the first question, or a damaged block or a refused entry found
// while it was made).
UserTally* TableOfUsers(LogFile* log, const TallyView& t, const std::vector<int32_t>& slots) {
  UserTally& table = log->user_tally();
  if (table.built()) return &table;
  if (!table.AskedAgain()) return nullptr;
  return table.Build(t, slots) ? &table : nullptr;
}

}  // namespace

extern "C" {

// Gives 0 both for a log without a usable section and for a section with no classes; a caller
// cannot tell the two apart here.
int32_t ZNT_classes(LogBlock* block) {
  TallyView* t = KeyTally(FindLog(block));
  return t ? static_cast<int32_t>(t->class_count()) : 0;
}

int32_t ZNT_class(LogBlock* block, int32_t number, int32_t* band_code, char* mode_key,
                  int32_t* confirmations) {
  TallyView* t = KeyTally(FindLog(block));
  if (t == nullptr || band_code == nullptr || mode_key == nullptr || confirmations == nullptr ||
      number < 0 || static_cast<uint32_t>(number) >= t->class_count()) {
    return 1;
  }
  zarnel50::RecordClass c = t->Class(static_cast<uint32_t>(number));
  *band_code = c.band;
  std::memcpy(mode_key, c.mode, 4);
  mode_key[4] = 0;
  *confirmations = c.confirmations;
  return 0;
}

int32_t ZNT_classmode(LogBlock* block, int32_t number, char* mode) {
  TallyView* t = KeyTally(FindLog(block));
  if (t == nullptr || mode == nullptr || number < 0 ||
      static_cast<uint32_t>(number) >= t->class_count()) {
    return 1;
  }
  switch (t->ClassMode(static_cast<uint32_t>(number), mode)) {
    case zarnel50::tally::kOneMode:
      return 0;
    case zarnel50::tally::kSeveralModes:
      return 2;
    case zarnel50::tally::kLongMode:
      return 3;
    default:
      return 1;
  }
}

int32_t ZNT_pairs(LogBlock* block, const char* key, int32_t* classes, int32_t* records,
                  int32_t room) {
  LogFile* log = FindLog(block);
  TallyView* t = KeyTally(log);
  if (t == nullptr || key == nullptr || room < 0 ||
      (room > 0 && (classes == nullptr || records == nullptr))) {
    return -1;
  }
  uint32_t slot;
  uint32_t n = t->Find(zarnel50::format::CallKey6(key), &slot)
                   ? t->Pairs(slot, classes, records, static_cast<uint32_t>(room))
                   : 0;
  return n == TallyView::kPairsChanged || t->failed() || log->damaged() ? -1
                                                                        : static_cast<int32_t>(n);
}

int32_t ZNT_scan(LogBlock* block, UserListBlock* users, const unsigned char* pass, int32_t first,
                 int32_t last, int32_t* numbers, int32_t* matches) {
  LogFile* log = FindLog(block);
  UserFile* list = FindUsers(users);
  if (log == nullptr || list == nullptr || pass == nullptr || numbers == nullptr ||
      matches == nullptr || log->damaged() || list->damaged()) {
    return 1;
  }
  TallyView& t = log->tally();
  if (!t.attached() || !t.VerifyKeys() || first < 1 || last < first ||
      static_cast<uint32_t>(last) > t.records() || !t.VerifySlots() ||
      !t.VerifyRecords(static_cast<uint32_t>(first), static_cast<uint32_t>(last))) {
    return 1;
  }
  std::vector<uint8_t>& listed = log->listed().table();
  if (!log->listed().For(users, users->LibArea1) || listed.size() != t.slot_count()) {
    // What User_Seek answers for each call key, asked once: found, and the
    // user it finds readable (User_Seek's own test, without its copy into
    // the block).
    listed.assign(t.slot_count(), 0);
    char text[7];
    for (uint32_t s = 0; s < t.slot_count(); ++s) {
      uint64_t key6;
      if (!t.SlotKey(s, &key6)) continue;
      KeyText(key6, text);
      uint32_t user = list->Seek(text);
      std::string_view call, name;
      listed[s] = user != 0 && list->User(user, &call, &name) ? 1 : 0;
    }
    if (list->damaged()) {
      listed.clear();
      return 1;
    }
    log->listed().SetFor(users, users->LibArea1);
  }
  const uint8_t* slots = t.record_slots();
  const uint8_t* classes = t.record_classes();
  const uint8_t* on = listed.data();
  // Checked by VerifyRecords, but the file may have been overwritten
  // in place since: a slot is kept within the slots (their number is a
  // power of two), a listed record's class is checked.
  // Without branches, since whether a record is listed and passes is as
  // good as random: each number is written, and kept when it counts.
  const uint32_t slot_mask = t.slot_count() - 1, last_class = t.class_count() - 1;
  int32_t found = 0;
  uint32_t outside = 0;  // a listed record's class outside the classes
  for (int64_t r = first - 1; r < last; ++r) {
    const uint32_t s = zarnel50::format::Get32(slots + r * 4) & slot_mask;
    const uint32_t c = zarnel50::format::Get16(classes + r * 2);
    const uint32_t listed = on[s];
    outside |= listed & (c > last_class ? 1u : 0u);
    numbers[found] = static_cast<int32_t>(r + 1);
    found += static_cast<int32_t>(listed & (pass[std::min(c, last_class)] != 0 ? 1u : 0u));
  }
  if (outside != 0 || log->damaged() || list->damaged()) return 1;
  *matches = found;
  return 0;
}

int32_t ZNT_usertally(LogBlock* block, UserListBlock* users, const unsigned char* pass,
                      int32_t* records, int32_t step, void (*progress)(void*, int32_t),
                      void* context) {
  LogFile* log = FindLog(block);
  UserFile* list = FindUsers(users);
  TallyView* t = KeyTally(log);
  if (t == nullptr || list == nullptr || list->damaged() || step < 1 ||
      (list->count() > 0 && records == nullptr)) {
    return 1;
  }
  const std::vector<int32_t>* slots = UserSlots(log, list, users, t);
  if (slots == nullptr) return 1;
  // A pass that asks only for confirmations is answered from the keys' mix
  // counts instead of their pair lists.
  uint8_t by_mix[8];
  const bool mix_only = pass != nullptr && MixOnly(*t, pass, by_mix);
  const int32_t count = static_cast<int32_t>(list->count());
  UserTally* table = TableOfUsers(log, *t, *slots);
  if (table != nullptr) {
    table->Count(pass, mix_only ? by_mix : nullptr, records);
  } else if (t->failed() ||
             !zarnel50::CountFromSection(*t, *slots, pass, mix_only ? by_mix : nullptr, records)) {
    return 1;
  }
  // Told once every user is answered, so that a failure (a damaged block
  // found on the way) has told nothing.
  if (log->damaged() || list->damaged() || t->failed()) return 1;
  for (int32_t n = step; progress != nullptr && n <= count; n += step) {
    progress(context, n);
    if (n > INT32_MAX - step) break;
  }
  return log->damaged() || list->damaged() || t->failed() ? 1 : 0;
}

int32_t ZNT_userpairs(LogBlock* block, UserListBlock* users, int32_t* first, int32_t* classes,
                      int32_t* records, int32_t room) {
  LogFile* log = FindLog(block);
  UserFile* list = FindUsers(users);
  TallyView* t = KeyTally(log);
  if (t == nullptr || list == nullptr || list->damaged() || first == nullptr || room < 0 ||
      (room > 0 && (classes == nullptr || records == nullptr))) {
    return -1;
  }
  const std::vector<int32_t>* slots = UserSlots(log, list, users, t);
  if (slots == nullptr) return -1;
  // A call that only asks how many pairs there are is no question: the
  // table is made, as for ZNT_usertally, at the second question.
  const bool asks_pairs = room > 0 || classes != nullptr;
  const UserTally* table =
      asks_pairs || log->user_tally().built() ? TableOfUsers(log, *t, *slots) : nullptr;
  uint64_t total = 0;
  if (table != nullptr) {
    const std::vector<uint32_t>& at = table->pair_first();
    total = at.back();
    for (size_t i = 0; i < at.size(); ++i) first[i] = static_cast<int32_t>(at[i]);
    if (total <= INT32_MAX && static_cast<uint32_t>(room) >= total) {
      for (uint32_t p = 0; p < total; ++p) {
        classes[p] = table->pair_classes()[p];
        records[p] = static_cast<int32_t>(std::min<uint32_t>(table->pair_records()[p], INT32_MAX));
      }
    }
  } else {
    const int64_t found = zarnel50::PairsFromSection(*t, *slots, first, classes, records,
                                                     static_cast<uint64_t>(room));
    if (found < 0) return -1;
    total = static_cast<uint64_t>(found);
  }
  if (total > INT32_MAX) return -1;
  return log->damaged() || list->damaged() || t->failed() ? -1 : static_cast<int32_t>(total);
}

}  // extern "C"
