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

bool UserTally::Build(const TallyView& t, const std::vector<int32_t>& slots) {
  const uint32_t questions = questions_;
  Clear();
  questions_ = questions;
  const uint32_t class_count = t.class_count();
  std::vector<uint8_t> mix_of(class_count);
  for (uint32_t c = 0; c < class_count; ++c) mix_of[c] = tally::MixOf(t.Class(c).confirmations);
  const size_t users = slots.size();
  records_.assign(users, 0);
  mix_.assign(users * 8, 0);
  first_.assign(users + 1, 0);
  // A key's pairs name distinct classes: at most class_count of them.
  std::vector<int32_t> classes(class_count), records(class_count);
  constexpr size_t kUsersAhead = 8;
  for (size_t i = 0; i < users; ++i) {
    if (i + kUsersAhead < users && slots[i + kUsersAhead] >= 0) {
      t.PrefetchPairs(static_cast<uint32_t>(slots[i + kUsersAhead]));
    }
    first_[i] = static_cast<uint32_t>(classes_.size());
    const int32_t s = slots[i];
    if (s == kNotAnswered) records_[i] = -1;
    if (s < 0) continue;
    const uint32_t slot = static_cast<uint32_t>(s);
    const uint32_t found = t.Pairs(slot, classes.data(), records.data(), class_count);
    if (found == TallyView::kPairsChanged || found > class_count ||
        classes_.size() + found > UINT32_MAX) {
      Clear();
      return false;
    }
    records_[i] = static_cast<int32_t>(std::min<uint64_t>(t.Count(slot, nullptr), INT32_MAX));
    for (uint32_t p = 0; p < found; ++p) {
      const uint32_t c = static_cast<uint32_t>(classes[p]);
      const uint32_t r = static_cast<uint32_t>(records[p]);
      classes_.push_back(static_cast<uint16_t>(c));
      pair_records_.push_back(r);
      uint32_t& by_mix = mix_[i * 8 + mix_of[c]];
      by_mix = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{by_mix} + r, UINT32_MAX));
    }
  }
  first_[users] = static_cast<uint32_t>(classes_.size());
  if (t.failed()) {
    Clear();
    return false;
  }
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
