// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// tally_section.h - the tally section of a log index (version 3 of the
// ".ndx", docs/file-formats.md "The tally section"): what the award count
// and the list scan compute per record, computed once by the writer.
//
// A record's class is the triple (band code, mode key, confirmations):
// FreqPCheck of its frequency text, the first up to 4 bytes of its mode
// text and its confirmation flags (card, LoTW, eQSL), exactly what the
// band, the mode and the confirmation condition test of a contact.  A record's call key is
// the first up to 6 bytes of its call sign (format::CallKey6), what the
// award and the list cut a call sign to.  The section holds
//   - the classes of the log;
//   - per call key a slot of an open-addressing table (linear probing) with
//     the key, its number of records and its (class, number of records)
//     pairs: the one class itself when all its records have it, otherwise
//     where its list of pairs starts;
//   - per record, in record order, the slot of its call key and its class.
// So a count per call key under a condition is a look-up and a short list,
// and the list scan is one pass over two small columns.
//
// Invariants of a section the writer makes: every record is in exactly one
// pair of its key's list, the pairs of a key name distinct classes and
// count at least 1, each key is in the slot its probe sequence reaches
// first, and at least one slot is empty.  The section's body (all after
// the head) carries a check word per block of kBlockSize bytes, after it.
// A mapped section is trusted block by block: its head and classes when
// first used (VerifyKeys), and every other block the first time a question
// reads it, so that the cost of checking follows the blocks a question
// touches, not the size of the log.  Bounds are checked as each slot, pair
// and record entry is read.  A section in which a block fails is not used
// from then on (failed()) and the questions take the walk along the index.
#ifndef ZARNEL50_SRC_TALLY_SECTION_H_
#define ZARNEL50_SRC_TALLY_SECTION_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "zarnel50.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/log_index.h"
#include "zarnel50/src/log_record.h"

namespace zarnel50 {

namespace tally {

constexpr char kMagic[8] = {'Z', 'N', 'T', 'A', 'L', 'L', 'Y', '3'};
constexpr size_t kHeadSize = 64;
// Head positions.
constexpr size_t kRecords = 8;       // u32: records (= index entries)
constexpr size_t kKeys = 12;         // u32: distinct call keys
constexpr size_t kSlots = 16;        // u32: slots, a power of two above the keys
constexpr size_t kClasses = 20;      // u32: classes, 1 to 65535 (0 for an empty log)
constexpr size_t kPairs = 24;        // u32: the pair table's size in 4-byte units (even)
constexpr size_t kHeadReserve = 28;  // 32 bytes: zero
constexpr size_t kHeadCrc = 60;      // u32: CRC-32 of bytes 0 to 59
// Class entry: i16 band code, u8 confirmations (the record's flag bits
// ZN_CONFIRMATIONS), u8 zero, 4 bytes mode key.
constexpr size_t kClassSize = 8;
// Slot: key | pairs << 48, u32 records (bit 31: its pairs are wide), u32
// its one class or its first pair's unit.
constexpr size_t kSlotSize = 16;
// A pair is one 4-byte unit (u16 class, u16 records) or, for every pair
// of a key that has more records of one class than a u16 holds, two (u32
// class, u32 records).
constexpr size_t kPairSize = 4;
constexpr size_t kWidePairSize = 8;
constexpr uint32_t kWidePairs = 0x80000000u;  // in a slot's records
constexpr uint32_t kNarrowRecords = 0xFFFF;   // the most a narrow pair holds
// Per slot, behind the record columns: 8 x u16, the key's records of each
// confirmation mix m (a record's confirmations >> 4, 0 to 7); all 0xFFFF
// for a key with more records of one mix than a u16 holds, 0 for an empty
// slot.
constexpr size_t kMixCountsSize = 16;
constexpr uint16_t kMixCountsTooMany = 0xFFFF;
inline uint8_t MixOf(uint8_t confirmations) { return (confirmations & ZN_CONFIRMATIONS) >> 4; }

// Per class, behind the mix counts: u8 state, then 15 bytes, the mode text
// its records share (zero-padded; blanks after its first 4 bytes left
// off) in state kOneMode; kSeveralModes when they have more than one text,
// kLongMode when they share one of more than 15 bytes.
constexpr size_t kClassModeSize = 16;
constexpr uint8_t kOneMode = 0, kSeveralModes = 1, kLongMode = 2;
constexpr size_t kClassModeRoom = kClassModeSize - 1;

// The size of a section's body: classes, slots, pairs, the two record
// columns (padded to a multiple of 8), the mix counts and the class modes.
inline uint64_t BodySize(uint64_t classes, uint64_t slots, uint64_t pairs, uint64_t records) {
  return classes * kClassSize + slots * kSlotSize + pairs * kPairSize +
         ((records * 6 + 7) & ~uint64_t{7}) + slots * kMixCountsSize + classes * kClassModeSize;
}
constexpr uint32_t kMaxClasses = 65535;

// The body (classes to record columns) is checked in blocks of this many
// bytes, the last one shorter; block b's check word is the u64 at
// b x 8 of the check table after the body.
constexpr size_t kBlockSize = 64;
inline size_t BlockCount(size_t body_size) { return (body_size + kBlockSize - 1) / kBlockSize; }
// Writes the check words of the `body_size` bytes of `body` (a multiple of
// 8) to `checks` (BlockCount(body_size) x 8 bytes).
void WriteBlockChecks(const uint8_t* body, size_t body_size, uint8_t* checks);

// The check word of `size` bytes (a multiple of 8): four chains of 64-bit
// words, each step (h ^ word) * odd constant, a bijection of h, so any
// change of a single word always changes its chain; the final mixing of
// the chains is not one-to-one, so the result stays the same only by
// chance (about one in 2^64).
uint64_t CheckWord(const uint8_t* data, size_t size);

// The first slot a key's probe sequence tries, for a table of 2^bits slots.
inline uint32_t HomeSlot(uint64_t key6, uint32_t bits) {
  return bits == 0 ? 0 : static_cast<uint32_t>((key6 * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

}  // namespace tally

// A record's class: band code, mode key (zero-padded) and confirmation
// flags (Flags & ZN_CONFIRMATIONS).
struct RecordClass {
  int32_t band = 0;
  uint8_t mode[4] = {};
  uint8_t confirmations = 0;
  bool operator==(const RecordClass&) const = default;
};

// Collects the class of every record while a log is written or read.
class ClassCollector {
 public:
  ClassCollector();
  // The record's band code, its mode text (`mode_len` bytes up to its
  // terminator) and its flags (only the confirmations count).
  void Add(int32_t band, const uint8_t* mode, size_t mode_len, uint16_t flags);
  // A record of band code `band` whose class is found later, by Resolve
  // or ResolveKept.  The classes' mode entries depend on the order their
  // records are resolved in: in record order, they are Add's.
  void AddDeferred(int32_t band, uint16_t flags) {
    ids_.push_back(kDeferred);
    deferred_.push_back(static_cast<uint8_t>(flags & ZN_CONFIRMATIONS));
    deferred_bands_.push_back(band);
  }
  // Keeps the mode text of the record last added with AddDeferred, for
  // ResolveKept: what of it a class needs.
  void KeepMode(const uint8_t* mode, size_t mode_len);
  // Room for `records` records at once (a hint; may throw std::bad_alloc).
  void Reserve(size_t records) {
    ids_.reserve(records);
    deferred_.reserve(records);
    deferred_bands_.reserve(records);
  }
  // The class of record `index` (counted from 0), the `nth` added with
  // AddDeferred (counted from 0), from its mode.
  void Resolve(size_t index, size_t nth, const uint8_t* mode, size_t mode_len) {
    ids_[index] = IdOf(deferred_bands_[nth], mode, ModeLength(mode, mode_len), deferred_[nth]);
  }
  // The same from the `kth` mode kept with KeepMode (counted from 0).
  void ResolveKept(size_t index, size_t nth, size_t kth) {
    const KeptMode& k = kept_[kth];
    ids_[index] = IdOf(deferred_bands_[nth], kept_bytes_.data() + k.at, k.length, deferred_[nth]);
  }
  static constexpr uint16_t kDeferred = 0xFFFF;  // never a class: at most 65535 of them
  // A record whose texts cannot be read: no section can be made.
  void AddUnreadable() { ok_ = false; }
  bool ok() const { return ok_; }
  const port::LargeVector<uint16_t>& ids() const { return ids_; }
  const std::vector<RecordClass>& classes() const { return classes_; }
  // Class i's mode entry (tally::kClassModeSize bytes, as the section keeps
  // it).
  const uint8_t* class_mode(size_t i) const { return modes_[i].entry; }

 private:
  // The length of a mode text but for blanks after its key's 4 bytes,
  // which name no other mode.
  static size_t ModeLength(const uint8_t* mode, size_t mode_len) {
    while (mode_len > 4 && mode[mode_len - 1] == ' ') --mode_len;
    return mode_len;
  }
  // The class's id, from a mode of `length` bytes as ModeLength gives it.
  uint16_t IdOf(int32_t band, const uint8_t* mode, size_t length, uint8_t confirmations);
  // Notes a record's whole mode text (ModeLength's length) in its class's
  // mode entry.
  void NoteMode(uint16_t id, const uint8_t* mode, size_t length);
  // A mode kept by KeepMode: kept_bytes_[at, at + length).
  struct KeptMode {
    size_t at = 0;
    size_t length = 0;
  };
  port::LargeVector<KeptMode> kept_;  // in the order kept
  port::LargeVector<uint8_t> kept_bytes_;
  struct ClassMode {
    uint8_t entry[tally::kClassModeSize] = {};
    uint8_t length = 0;
    bool seen = false;
    std::string long_mode;  // the one mode, when longer than the entry's room
  };
  std::vector<ClassMode> modes_;  // per class

  port::LargeVector<uint16_t> ids_;            // per record, in record order
  port::LargeVector<uint8_t> deferred_;        // confirmations of the deferred records, in order
  port::LargeVector<int32_t> deferred_bands_;  // their band codes, in order
  std::vector<RecordClass> classes_;
  // Open addressing from the class as one number; an id of kDeferred
  // marks an empty slot (every 64-bit number is some class's).
  std::vector<uint64_t> table_keys_;
  std::vector<uint16_t> table_ids_;
  uint32_t table_bits_ = 0;  // the table has 2^table_bits_ slots
  bool have_last_ = false;
  uint64_t last_key_ = 0;
  uint16_t last_id_ = 0;
  bool ok_ = true;
};

// The classes of every record of a checked log, read from its records;
// `band_of` is FreqPCheck.  A record that a read would refuse (a fixed text
// field without its end, texts outside the heap, frequency or mode without
// an end) makes the collector not ok.
ClassCollector CollectLogClasses(const LogLayout& log, int32_t (*band_of)(const char*));

// The section for the sorted `entries` of a log whose records' classes
// were collected (one per record, in record order); empty when none can be
// made (an unreadable record, too many classes).  Its fresh memory is set
// up on up to `threads` threads at once; the bytes are the same whatever
// their number.
port::LargeVector<uint8_t> BuildTallySection(const ClassCollector& classes,
                                             const LogIndexEntries& entries, int threads = 1);

// A read-only view of a mapped section.
class TallyView {
 public:
  // Takes a section of `size` bytes of an index of `records` entries when
  // its head is sound and its parts fit exactly; false otherwise (the view
  // stays empty).  Reads only the head.
  bool Attach(const uint8_t* data, size_t size, uint32_t records);
  bool attached() const { return data_ != nullptr; }

  // The classes (their check words, their order and bounds), at most once;
  // false when damaged.  The other parts are checked as they are read.
  bool VerifyKeys();
  // Every block of the slots, at most once; false when damaged.
  bool VerifySlots() const;
  // The blocks of the record columns of records first to last (from 1);
  // false when damaged or out of range.
  bool VerifyRecords(uint32_t first, uint32_t last) const;
  // Every block of the body (classes to mix counts), for a check of the
  // whole file; false when damaged.
  bool VerifyBody() const { return keys_state_ > 0 && Sound(body_, body_size_); }
  // Whether a block was found damaged: then nothing more is read and every
  // answer since the last check must be discarded by the caller.
  bool failed() const { return blocks_failed_; }

  uint32_t class_count() const { return classes_; }
  RecordClass Class(uint32_t i) const;
  // Class i's mode state (tally::kOneMode and the others) and, in kOneMode,
  // its records' mode text into `text` (16 bytes of room, zero-terminated);
  // -1 when the entry's block is damaged (then failed()).
  int ClassMode(uint32_t i, char text[16]) const;
  uint32_t slot_count() const { return slots_; }
  // The first slot a key's probe tries.
  uint32_t HomeSlot(uint64_t key6) const { return tally::HomeSlot(key6, slot_bits_); }
  uint32_t records() const { return records_; }
  // The key of slot i, or false when the slot is empty.
  bool SlotKey(uint32_t i, uint64_t* key6) const {
    uint64_t w = format::Get64(Slot(i));
    *key6 = w & kKeyMask;
    return (w >> 48) != 0;
  }
  // The slot of a call key, or false when no record has it or a block on
  // its way is damaged (then failed()).  After VerifyKeys.
  bool Find(uint64_t key6, uint32_t* slot) const;
  // Records of the key in `slot` (a slot Find gave) whose class c has
  // pass[c] nonzero (every record for a null `pass`); kChanged when its
  // pair list is damaged or the slot no longer holds what Find found (the
  // file overwritten in place since): a class or pair list outside the
  // section is never read.  Every class that passes lies in [lowest,
  // highest], so that the pairs of other classes need not be read.
  static constexpr uint64_t kChanged = UINT64_MAX;
  uint64_t Count(uint32_t slot, const uint8_t* pass, uint32_t lowest = 0,
                 uint32_t highest = UINT32_MAX) const;
  // The slot's number of pairs and, for more than one, where its pair list
  // starts (for one, its class).  A slot Find gave.
  void SlotPairs(uint32_t slot, uint32_t* count, uint32_t* at, bool* wide) const {
    const uint8_t* s = Slot(slot);
    *count = format::Get16(s + 6);
    *at = format::Get32(s + 12);
    *wide = SlotWide(s);
  }
  // Calls f(i, class, records) for each pair i of the list of `count` (2 or
  // more) pairs at `at` that SlotPairs gave, in turn, without reading the
  // slot again (so that a question can read the slots in one order and the
  // pair lists in another), each pair checked as Pairs checks it; false at
  // the first that fails (or a damaged block, a list outside the pairs).
  template <typename F>
  bool ForListPairs(uint32_t at, uint32_t count, bool wide, F&& f) const {
    if (!ListWithin(at, count, wide)) return false;
    const uint8_t* p = PairAt(at);
    if (!Sound(p, ListBytes(count, wide))) return false;
    uint32_t before = 0;
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t c = PairClass(p, wide, i), r = PairRecords(p, wide, i);
      if (c >= classes_ || r == 0 || (i > 0 && c <= before)) return false;
      // A key has no more records than the log.
      total += r;
      if (total > records_) return false;
      before = c;
      f(i, c, r);
    }
    return true;
  }
  uint32_t pair_count() const { return pairs_; }
  // Count for a `pass` that depends on the confirmations alone: `by_mix[m]`
  // nonzero for the mixes m whose classes pass.  A key of several classes
  // is answered from its mix counts, one that has too many records for
  // them from its pairs.
  uint64_t CountByMix(uint32_t slot, const uint8_t* pass, const uint8_t by_mix[8]) const;
  void PrefetchMixCounts(uint32_t slot) const {
    __builtin_prefetch(mix_counts_ + size_t{slot} * tally::kMixCountsSize);
  }
  void PrefetchSlot(uint32_t slot) const { __builtin_prefetch(Slot(slot)); }
  // Asks for the pair list of the key in `slot` (a slot Find gave) and its
  // block's check word; reads the slot.
  void PrefetchPairs(uint32_t slot) const {
    const uint8_t* s = Slot(slot);
    const uint32_t count = format::Get16(s + 6), at = format::Get32(s + 12);
    if (count < 2 || uint64_t{at} + count > pairs_) return;
    const uint8_t* p = PairAt(at);
    __builtin_prefetch(p);
    __builtin_prefetch(checks_ + static_cast<size_t>(p - body_) / tally::kBlockSize * 8);
  }
  // Asks for the memory Find(key6) reads first: its home slot and that
  // slot's check word.
  void PrefetchKey(uint64_t key6) const {
    const uint8_t* home = Slot(tally::HomeSlot(key6, slot_bits_));
    __builtin_prefetch(home);
    __builtin_prefetch(checks_ + static_cast<size_t>(home - body_) / tally::kBlockSize * 8);
  }

  // The (class, records) pairs of the key in `slot`, at most `room` of them
  // into the two arrays; returns how many the key has, or kPairsChanged as
  // Count gives kChanged.
  static constexpr uint32_t kPairsChanged = UINT32_MAX;
  uint32_t Pairs(uint32_t slot, int32_t* classes, int32_t* records, uint32_t room) const;

  // The record columns: slot of record n at n - 1, class of record n at n - 1.
  const uint8_t* record_slots() const { return record_slots_; }
  const uint8_t* record_classes() const { return record_classes_; }

 private:
  static constexpr uint64_t kKeyMask = (uint64_t{1} << 48) - 1;
  const uint8_t* Slot(uint32_t i) const { return slot_table_ + size_t{i} * tally::kSlotSize; }
  // The key's records in a slot, without the wide bit, and that bit.
  static uint32_t SlotRecords(const uint8_t* s) {
    return format::Get32(s + 8) & ~tally::kWidePairs;
  }
  static bool SlotWide(const uint8_t* s) { return (format::Get32(s + 8) & tally::kWidePairs) != 0; }
  // Count and Pairs of a list as ForListPairs takes it.
  uint64_t CountList(uint32_t at, uint32_t count, bool wide, const uint8_t* pass, uint32_t lowest,
                     uint32_t highest) const;
  uint32_t ListPairs(uint32_t at, uint32_t count, bool wide, int32_t* classes, int32_t* records,
                     uint32_t room) const;
  const uint8_t* PairAt(uint32_t unit) const {
    return pair_table_ + size_t{unit} * tally::kPairSize;
  }
  // Pair i of a list at `p`, narrow or wide.
  static uint32_t PairClass(const uint8_t* p, bool wide, uint32_t i) {
    return wide ? format::Get32(p + size_t{i} * tally::kWidePairSize)
                : format::Get16(p + size_t{i} * tally::kPairSize);
  }
  static uint32_t PairRecords(const uint8_t* p, bool wide, uint32_t i) {
    return wide ? format::Get32(p + size_t{i} * tally::kWidePairSize + 4)
                : format::Get16(p + size_t{i} * tally::kPairSize + 2);
  }
  // The bytes of a list of `count` pairs; whether it lies within the pair
  // table from unit `at`.
  static size_t ListBytes(uint32_t count, bool wide) {
    return size_t{count} * (wide ? tally::kWidePairSize : tally::kPairSize);
  }
  bool ListWithin(uint32_t at, uint32_t count, bool wide) const {
    return uint64_t{at} + uint64_t{count} * (wide ? 2 : 1) <= pairs_;
  }
  // Whether the blocks holding the `size` bytes at `at` are sound, checking
  // those not yet checked.
  bool Sound(const uint8_t* at, size_t size) const {
    if (size == 0) return !blocks_failed_;
    const size_t from = static_cast<size_t>(at - body_) / tally::kBlockSize;
    const size_t to = (static_cast<size_t>(at - body_) + size - 1) / tally::kBlockSize;
    for (size_t b = from; b <= to; ++b) {
      if ((block_sound_[b / 64] >> (b % 64) & 1) == 0 && !CheckBlock(b)) return false;
    }
    return true;
  }
  bool CheckBlock(size_t block) const;

  const uint8_t* data_ = nullptr;
  uint32_t records_ = 0, keys_ = 0, slots_ = 0, slot_bits_ = 0, classes_ = 0, pairs_ = 0;
  const uint8_t* class_table_ = nullptr;
  const uint8_t* slot_table_ = nullptr;
  const uint8_t* pair_table_ = nullptr;
  const uint8_t* record_slots_ = nullptr;
  const uint8_t* record_classes_ = nullptr;
  const uint8_t* mix_counts_ = nullptr;
  const uint8_t* class_modes_ = nullptr;
  const uint8_t* body_ = nullptr;    // the classes' start
  const uint8_t* checks_ = nullptr;  // the check table
  size_t body_size_ = 0;
  int8_t keys_state_ = 0;  // 0: not checked, 1: sound, -1: damaged
  // One bit per block, set once the block was found sound; once a block is
  // found damaged, the whole section is (blocks_failed_).  calloc'd: only
  // the pages of the bits asked for are ever touched.
  struct Free {
    void operator()(uint64_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint64_t[], Free> block_sound_;
  mutable bool blocks_failed_ = false;
  mutable bool slots_checked_ = false;
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_TALLY_SECTION_H_
