// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// key_walk.h - one call-sign key's contacts as the walk visits them, shared
// by both ways of answering (the tally section leaves the keys it does not
// answer for to the walk).
#ifndef PEMRICK_QUERY_KEY_WALK_H_
#define PEMRICK_QUERY_KEY_WALK_H_

#include <cstdint>

#include "logaccess/zn_ops.h"
#include "query/conditions.h"
#include "query/questions.h"
#include "zarnel50.h"

// The bounded comparison over 6 characters of two texts that are arrays of
// at least 6 bytes or end before (AgreeOver, inlined for the walks).
inline bool AgreeOver6(const char* a, const char* b) {
  for (int32_t i = 0; i < kCallKeyLength; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

// The contacts of one call-sign key as the count with a condition visits
// them: from ZNW_seek on in call-sign order, as long as the current record's
// call sign agrees with the key over 6 characters.  `visit(const QsoView&)`
// returns false to stop early.
template <typename Visit>
void VisitKeyContacts(LogBlock* log, const char* key, Visit&& visit) {
  const ZnOps& zn = Zn();
  if (zn.ZNW_seek(log, key, ZN_ORDER_CALL) != 0) return;
  for (;;) {
    const QsoView& current = log->Current;
    if (!AgreeOver6(current.Call, key)) return;
    if (!visit(current)) return;
    if (zn.ZNW_skip(log, 1, ZN_ORDER_CALL) != 0) return;
  }
}

// One user's share of the award count, for the user's call-sign key (the
// call sign cut to at most 6 characters), by the walk: for the station
// award 1 when the key has a contact that passes, else 0; for the contact
// award the number of contacts that pass (saturating).  Without a
// condition the call-sign index answers; with one the key's contacts are
// visited and tested.
int32_t CountUserAward(LogBlock* log, const char* key, AwardKind kind,
                       const Conditions& conditions);

// The user the block holds, as a missing one: the call sign as read, before
// the walk's cut (one that fills the field may have been cut inside a
// character), and the name.
MissingUser HeldUser(const UserListBlock* users, int32_t number);

// Adds without overflowing: stops at INT32_MAX.
inline int32_t SaturatingAdd(int32_t a, int32_t b) { return b > INT32_MAX - a ? INT32_MAX : a + b; }

// The contact list as it is gathered: matches overwrite the table from its
// start, and the old entries are dropped only once the list is complete,
// and only when it has any.
class ListMatches {
 public:
  // Gives `table` room for `records` entries; should that much memory not
  // be there, the table still grows match by match.
  ListMatches(RecordTable* table, int32_t records);
  void Take(int32_t record) {
    if (matches_ < table_->size()) {
      (*table_)[matches_] = record;
    } else {
      table_->push_back(record);
    }
    ++matches_;
  }
  // Cuts the table to the matches when there are any; returns their number.
  int32_t Finish();

 private:
  RecordTable* table_;
  size_t matches_ = 0;
};

// The list scan's walk from record `first` on: reads records with ZNW_read
// until a read fails, looks each call sign up by its first 6 characters
// with User_Seek and takes the listed ones that pass.  Moves `progress`
// (when not null) at every 50th record.
void WalkRecordsFrom(LogBlock* log, UserListBlock* users, const Conditions& conditions,
                     ProgressSink* progress, int32_t first, ListMatches* matches);

#endif  // PEMRICK_QUERY_KEY_WALK_H_
