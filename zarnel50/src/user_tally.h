// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// user_tally.h - what the tally section holds for each user of one user
// list, copied into one table in the list's order: per user its call key's
// records, their numbers by mix of confirmations, and its (class, records)
// pairs.  The section scatters a user's slot and pair list over tables far
// larger than the caches; a question asked again of the same log and list
// reads this table front to back instead.
//
// Invariants of a built table, for every user i:
//   - pairs(i) are the pairs TallyView::Pairs gives for the user's slot (its
//     one class with all its records for a key of one class), none for a
//     user that no record has or whose key the section does not answer
//     for;
//   - records(i) is TallyView::Count(slot, nullptr) clamped to INT32_MAX,
//     0 for a user that no record has, -1 for one not answered;
//   - mix record m of user i is the sum of the records of its pairs whose
//     class's confirmations have mix m (tally::MixOf).
// The table holds copies: it is read without the section's checks, which
// the build made once.
#ifndef ZARNEL50_SRC_USER_TALLY_H_
#define ZARNEL50_SRC_USER_TALLY_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zarnel50/src/tally_section.h"

namespace zarnel50 {

// The places i of `places` whose entry is not kNoPlace, ordered by that
// entry (below `limit`) in 4096 ranges of equal width, each range in the
// order of i: a counting sort, so that what the places name is read from
// the start of a table to its end.
constexpr uint32_t kNoPlace = UINT32_MAX;
std::vector<uint32_t> InPlaceOrder(const std::vector<uint32_t>& places, uint32_t limit);

// What ZNT_usertally gives, read from the section without a table, a piece
// of users at a time.  `slots` as for UserTally::Build, `by_mix` as for
// UserTally::Count.  False when a block read is damaged or a slot no longer
// holds a sound pair list.
bool CountFromSection(const TallyView& t, const std::vector<int32_t>& slots, const uint8_t* pass,
                      const uint8_t by_mix[8], int32_t* records);

// What ZNT_userpairs gives, read from the section without a table: every
// user's first pair into `first` (users + 1 numbers), and when `room` holds
// them all, the pairs; the number of pairs, or -1 when a block read is
// damaged or a slot no longer holds a sound entry.
int64_t PairsFromSection(const TallyView& t, const std::vector<int32_t>& slots, int32_t* first,
                         int32_t* classes, int32_t* records, uint64_t room);

class UserTally {
 public:
  // What a user's entry of the slots given to Build holds besides a slot of
  // the section.
  static constexpr int32_t kNoRecords = -1, kNotAnswered = -2;

  // Makes the table for the users whose entries `slots` gives (a slot Find
  // gave, kNoRecords or kNotAnswered).  False, the table left unbuilt,
  // when a block read on the way is damaged (then t.failed()) or a slot no
  // longer holds a sound pair list (the file overwritten in place since).
  // May throw std::bad_alloc.
  bool Build(const TallyView& t, const std::vector<int32_t>& slots);
  // Empties the table and forgets the questions noted.
  void Clear();
  bool built() const { return built_; }
  // Notes a question about the list the table is for; true when one was
  // noted before since the last Clear.
  bool AskedAgain() { return questions_++ > 0; }
  size_t users() const { return records_.size(); }

  // For every user i, records[i]: the records of its key whose class c has
  // pass[c] nonzero (every record for a null `pass`), clamped to INT32_MAX;
  // -1 for a user not answered.  `by_mix`, when not null, says that `pass`
  // depends on the confirmations alone: by_mix[m] nonzero for the mixes
  // whose classes pass.
  void Count(const uint8_t* pass, const uint8_t by_mix[8], int32_t* records) const;

  // User i's pairs are pair_classes()[pair_first()[i]] to
  // pair_classes()[pair_first()[i + 1] - 1], with their records at the same
  // places of pair_records().
  const std::vector<uint32_t>& pair_first() const { return first_; }
  const std::vector<uint16_t>& pair_classes() const { return classes_; }
  const std::vector<uint32_t>& pair_records() const { return pair_records_; }

 private:
  bool built_ = false;
  uint32_t questions_ = 0;
  std::vector<int32_t> records_;        // per user
  std::vector<uint32_t> mix_;           // per user, 8 mixes
  std::vector<uint32_t> first_;         // per user and one more
  std::vector<uint16_t> classes_;       // per pair
  std::vector<uint32_t> pair_records_;  // per pair
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_USER_TALLY_H_
