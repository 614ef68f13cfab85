// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// call_key_table.h - a hash table from the call key of a call sign (its
// first 6 bytes as a number, format::CallKey6) to what a file's searches
// keep of the call signs with that key, with a CallKeyFilter in front.
//
// Both open files use it: the log for where each key's index entries stand
// (log_key_table.h), the user list for the first user of each key.  A file
// fills the table from its index in one pass, seals it, and from then on
// only asks it.
//
// Open addressing with linear probing; a slot holds the key beside its
// Value, so a probe that finds its key has the value in the same cache
// line or the next.  The key is kept as 8 bytes (read with memcpy), so a
// slot takes only its value's alignment: 12 bytes beside a user number.
// Invariants:
// - slots_.size() is a power of two, and at most 4/5 of the slots are used
//   (Insert grows the table before it would be fuller), so every probe
//   sequence ends at an empty slot;
// - each key is in at most one slot, and that slot lies on the probe
//   sequence from the key's home slot before any empty slot;
// - after Seal, the filter holds every key of the table.
#ifndef ZARNEL50_SRC_CALL_KEY_TABLE_H_
#define ZARNEL50_SRC_CALL_KEY_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "zarnel50/src/call_key_filter.h"

namespace zarnel50 {

// Value: what is kept per key, trivially copyable; a new key's value is
// value-initialised (Value{}).
template <typename Value>
class CallKeyTable {
 public:
  static_assert(std::is_trivially_copyable_v<Value>);
  // Call keys take the low 48 bits.
  static constexpr uint64_t kKeyMask = 0x0000FFFFFFFFFFFFull;

  // Empties the table and gives it at least `min_slots` slots: the
  // smallest power of two of them, at least 16.  (A table of n slots takes
  // 4n/5 keys before it grows.)  False when memory is short (the table is
  // then empty and holds no slots).
  bool Reset(size_t min_slots) {
    size_t slots = 16;
    while (slots < min_slots) slots *= 2;
    used_ = 0;
    filter_.Release();
    try {
      slots_.assign(slots, Slot::Make(kEmpty, Value{}));
    } catch (const std::bad_alloc&) {
      Release();
      return false;
    }
    shift_ = 64 - __builtin_ctzll(slots);
    return true;
  }
  // Frees the table's memory; Find must not be called until the next Seal.
  void Release() {
    slots_ = std::vector<Slot>();
    used_ = 0;
    shift_ = 60;
    filter_.Release();
  }

  // The value of `key` (within kKeyMask), added value-initialised when the
  // table has none; *added tells which.  nullptr when the table had to grow
  // and memory was short (it is then unchanged).  A pointer stays valid
  // until the next Insert.  Only after a successful Reset and before Seal
  // (the filter would not know a key added later).
  Value* Insert(uint64_t key, bool* added) {
    size_t s = Probe(key);
    if (slots_[s].key() == key) {
      *added = false;
      return &slots_[s].value;
    }
    if ((used_ + 1) * 5 > slots_.size() * 4) {
      if (!Grow()) return nullptr;
      s = Probe(key);
    }
    slots_[s] = Slot::Make(key, Value{});
    ++used_;
    *added = true;
    return &slots_[s].value;
  }

  // Makes the filter of the keys now in the table, of at least
  // `filter_bits_per_key` bits per key (see CallKeyFilter); Find answers
  // from then on.  False when memory is short.
  bool Seal(size_t filter_bits_per_key = 8) {
    if (!filter_.Reset(used_, filter_bits_per_key)) return false;
    for (const Slot& slot : slots_) {
      if (slot.key() != kEmpty) filter_.Add(slot.key());
    }
    return true;
  }

  // The value of `key`, or nullptr when the table has no such key.  Only
  // after a successful Seal.
  const Value* Find(uint64_t key) const {
    if (!filter_.MayHold(key)) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t s = Home(key, shift_);; s = (s + 1) & mask) {
      const Slot& slot = slots_[s];
      const uint64_t k = slot.key();
      if (k == key) return &slot.value;
      if (k == kEmpty) return nullptr;
    }
  }

  // Keys in the table.
  size_t size() const { return used_; }
  // Memory the table and its filter take.
  size_t bytes() const { return slots_.size() * sizeof(Slot) + filter_.bytes(); }

 private:
  // No call key has bits above kKeyMask: this marks an empty slot.
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  struct Slot {
    uint8_t key_bytes[8];  // the key, little-endian; kEmpty: no key
    Value value;

    uint64_t key() const {
      uint64_t k;
      std::memcpy(&k, key_bytes, sizeof k);
      return k;
    }
    static Slot Make(uint64_t key, const Value& value) {
      Slot slot;
      std::memcpy(slot.key_bytes, &key, sizeof key);
      slot.value = value;
      return slot;
    }
  };

  // Fibonacci hashing: the top bits of the product, well spread even for
  // keys that differ only in their last character.
  static size_t Home(uint64_t key, int shift) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift);
  }
  // The slot that holds `key`, or the empty slot where it belongs.
  size_t Probe(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t s = Home(key, shift_);
    while (slots_[s].key() != kEmpty && slots_[s].key() != key) s = (s + 1) & mask;
    return s;
  }

  // Doubles the slots, keeping every key and value.
  bool Grow() {
    std::vector<Slot> grown;
    try {
      grown.assign(slots_.size() * 2, Slot::Make(kEmpty, Value{}));
    } catch (const std::bad_alloc&) {
      return false;
    }
    const int shift = shift_ - 1;
    const size_t mask = grown.size() - 1;
    for (const Slot& old : slots_) {
      if (old.key() == kEmpty) continue;
      size_t t = Home(old.key(), shift);
      while (grown[t].key() != kEmpty) t = (t + 1) & mask;
      grown[t] = old;
    }
    slots_.swap(grown);
    shift_ = shift;
    return true;
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
  int shift_ = 60;  // 64 - log2(slots_.size())
  CallKeyFilter filter_;
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_CALL_KEY_TABLE_H_
