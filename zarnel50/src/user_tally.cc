// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zarnel50/src/user_tally.h"

#include <algorithm>
#include <climits>

namespace zarnel50 {

void UserTally::Clear() {
  built_ = false;
  questions_ = 0;
  records_.clear();
  mix_.clear();
  first_.clear();
  classes_.clear();
  pair_records_.clear();
}

std::vector<uint32_t> InPlaceOrder(const std::vector<uint32_t>& places, uint32_t limit) {
  constexpr uint64_t kRanges = 4096;
  const uint64_t width = std::max<uint64_t>(1, (uint64_t{limit} + kRanges - 1) / kRanges);
  auto range = [&](uint32_t place) { return std::min<uint64_t>(place / width, kRanges - 1); };
  std::vector<uint32_t> start(kRanges + 1, 0);
  for (uint32_t place : places) {
    if (place != kNoPlace) ++start[range(place) + 1];
  }
  for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  std::vector<uint32_t> order(start.back());
  for (size_t i = 0; i < places.size(); ++i) {
    if (places[i] != kNoPlace) order[start[range(places[i])]++] = static_cast<uint32_t>(i);
  }
  return order;
}

namespace {

int32_t Clamped(uint64_t n) { return static_cast<int32_t>(std::min<uint64_t>(n, INT32_MAX)); }

// The users that have a slot, in slot order; `places` is left holding
// their slots (kNoPlace for the others).
std::vector<uint32_t> BySlot(const TallyView& t, const std::vector<int32_t>& slots,
                             std::vector<uint32_t>* places) {
  places->assign(slots.size(), kNoPlace);
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] >= 0) (*places)[i] = static_cast<uint32_t>(slots[i]);
  }
  return InPlaceOrder(*places, t.slot_count());
}

}  // namespace

bool CountFromSection(const TallyView& t, const std::vector<int32_t>& slots, const uint8_t* pass,
                      const uint8_t by_mix[8], int32_t* records) {
  // A piece of users at a time: their slots asked for together, then (with
  // a pass) their pair lists or mix counts, so that the misses of a piece
  // overlap.
  const int32_t* at = slots.data();
  const size_t count = slots.size();
  // The classes that pass lie between the first and the last that does.
  uint32_t lowest = 0, highest = t.class_count();
  if (pass != nullptr && by_mix == nullptr) {
    while (lowest < t.class_count() && pass[lowest] == 0) ++lowest;
    while (highest > lowest && pass[highest - 1] == 0) --highest;
  }
  constexpr size_t kPiece = 64;
  for (size_t first = 0; first < count; first += kPiece) {
    const size_t end = std::min(count, first + kPiece);
    for (size_t i = first; i < end; ++i) {
      if (at[i] >= 0) t.PrefetchSlot(static_cast<uint32_t>(at[i]));
    }
    if (pass != nullptr) {
      for (size_t i = first; i < end; ++i) {
        if (at[i] < 0) continue;
        if (by_mix != nullptr) {
          t.PrefetchMixCounts(static_cast<uint32_t>(at[i]));
        } else {
          t.PrefetchPairs(static_cast<uint32_t>(at[i]));
        }
      }
    }
    for (size_t i = first; i < end; ++i) {
      const int32_t s = at[i];
      if (s < 0) {
        records[i] = s == UserTally::kNoRecords ? 0 : -1;
        continue;
      }
      const uint32_t slot = static_cast<uint32_t>(s);
      const uint64_t n = by_mix != nullptr ? t.CountByMix(slot, pass, by_mix)
                                           : t.Count(slot, pass, lowest, highest - 1);
      if (n == TallyView::kChanged) return false;
      records[i] = Clamped(n);
    }
  }
  return !t.failed();
}

namespace {

// The users' slots read in slot order, then their pair lists in the order
// they stand: what both the table and an answer without it are made of.
class SectionPairs {
 public:
  // Reads every user's slot: its number of pairs, records and (for a key
  // of one class) that class; false when a slot no longer holds a sound
  // entry.
  bool ReadSlots(const TallyView& t, const std::vector<int32_t>& slots) {
    const size_t users = slots.size();
    counts_.assign(users, 0);
    records_.assign(users, 0);
    wide_.assign(users, false);
    one_class_.assign(users, -1);
    one_records_.assign(users, 0);
    for (size_t i = 0; i < users; ++i) {
      if (slots[i] == UserTally::kNotAnswered) records_[i] = -1;
    }
    const std::vector<uint32_t> by_slot = BySlot(t, slots, &list_at_);
    for (uint32_t i : by_slot) {
      const uint32_t slot = list_at_[i];
      uint32_t at = 0;
      bool wide = false;
      t.SlotPairs(slot, &counts_[i], &at, &wide);
      wide_[i] = wide;
      const uint64_t records = t.Count(slot, nullptr);
      if (records == TallyView::kChanged) return false;
      records_[i] = Clamped(records);
      list_at_[i] = kNoPlace;
      if (counts_[i] >= 2) {
        // A key's pairs name distinct classes.
        if (counts_[i] > t.class_count()) return false;
        list_at_[i] = at;
      } else if (counts_[i] == 1 && t.Pairs(slot, &one_class_[i], &one_records_[i], 1) != 1) {
        return false;
      }
    }
    return true;
  }
  // Calls take(i, p, class, records) for pair p of every user i; false when
  // a pair list is damaged.
  template <typename F>
  bool ReadLists(const TallyView& t, F&& take) const {
    for (size_t i = 0; i < counts_.size(); ++i) {
      if (counts_[i] == 1) {
        take(i, 0, static_cast<uint32_t>(one_class_[i]), static_cast<uint32_t>(one_records_[i]));
      }
    }
    for (uint32_t i : InPlaceOrder(list_at_, t.pair_count())) {
      if (!t.ForListPairs(list_at_[i], counts_[i], wide_[i],
                          [&](uint32_t p, uint32_t c, uint32_t r) { take(i, p, c, r); })) {
        return false;
      }
    }
    return !t.failed();
  }
  const std::vector<uint32_t>& counts() const { return counts_; }
  const std::vector<int32_t>& records() const { return records_; }

 private:
  std::vector<uint32_t> counts_, list_at_;
  std::vector<int32_t> records_, one_class_, one_records_;
  std::vector<bool> wide_;
};

// Where each user's pairs start, and the number of them all; false when
// they are more than a u32 numbers.
bool FirstPairs(const std::vector<uint32_t>& counts, std::vector<uint32_t>* first) {
  first->assign(counts.size() + 1, 0);
  uint64_t total = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    (*first)[i] = static_cast<uint32_t>(total);
    total += counts[i];
    if (total > UINT32_MAX) return false;
  }
  first->back() = static_cast<uint32_t>(total);
  return true;
}

}  // namespace

int64_t PairsFromSection(const TallyView& t, const std::vector<int32_t>& slots, int32_t* first,
                         int32_t* classes, int32_t* records, uint64_t room) {
  SectionPairs section;
  std::vector<uint32_t> at;
  if (!section.ReadSlots(t, slots) || !FirstPairs(section.counts(), &at)) return -1;
  for (size_t i = 0; i < at.size(); ++i) first[i] = static_cast<int32_t>(at[i]);
  if (room < at.back()) return t.failed() ? -1 : at.back();
  const bool sound = section.ReadLists(t, [&](size_t i, uint32_t p, uint32_t c, uint32_t r) {
    classes[at[i] + p] = static_cast<int32_t>(c);
    records[at[i] + p] = static_cast<int32_t>(std::min<uint32_t>(r, INT32_MAX));
  });
  return sound ? at.back() : -1;
}

bool UserTally::Build(const TallyView& t, const std::vector<int32_t>& slots) {
  const uint32_t questions = questions_;
  Clear();
  questions_ = questions;
  auto fail = [&] {
    Clear();
    questions_ = questions;
    return false;
  };
  const uint32_t class_count = t.class_count();
  std::vector<uint8_t> mix_of(class_count);
  for (uint32_t c = 0; c < class_count; ++c) mix_of[c] = tally::MixOf(t.Class(c).confirmations);
  SectionPairs section;
  if (!section.ReadSlots(t, slots) || !FirstPairs(section.counts(), &first_)) return fail();
  records_ = section.records();
  mix_.assign(slots.size() * 8, 0);
  classes_.assign(first_.back(), 0);
  pair_records_.assign(first_.back(), 0);
  const bool sound = section.ReadLists(t, [&](size_t i, uint32_t p, uint32_t c, uint32_t r) {
    classes_[first_[i] + p] = static_cast<uint16_t>(c);
    pair_records_[first_[i] + p] = r;
    uint32_t& by_mix = mix_[i * 8 + mix_of[c]];
    by_mix = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{by_mix} + r, UINT32_MAX));
  });
  if (!sound) return fail();
  built_ = true;
  return true;
}

void UserTally::Count(const uint8_t* pass, const uint8_t by_mix[8], int32_t* records) const {
  const size_t users = records_.size();
  if (pass == nullptr) {
    std::copy(records_.begin(), records_.end(), records);
    return;
  }
  if (by_mix != nullptr) {
    uint32_t mask[8];
    for (int m = 0; m < 8; ++m) mask[m] = by_mix[m] ? UINT32_MAX : 0;
    const uint32_t* mix = mix_.data();
    for (size_t i = 0; i < users; ++i, mix += 8) {
      uint64_t sum = 0;
      for (int m = 0; m < 8; ++m) sum += mix[m] & mask[m];
      records[i] = records_[i] < 0 ? -1 : static_cast<int32_t>(std::min<uint64_t>(sum, INT32_MAX));
    }
    return;
  }
  const uint16_t* classes = classes_.data();
  const uint32_t* counts = pair_records_.data();
  for (size_t i = 0; i < users; ++i) {
    uint64_t sum = 0;
    for (uint32_t p = first_[i], end = first_[i + 1]; p < end; ++p) {
      sum += pass[classes[p]] ? counts[p] : 0;
    }
    records[i] = records_[i] < 0 ? -1 : static_cast<int32_t>(std::min<uint64_t>(sum, INT32_MAX));
  }
}

}  // namespace zarnel50
