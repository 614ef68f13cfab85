// tally_section.h - the tally section of a log index (version 3 of the
// ".ndx", docs/file-formats.md "The tally section"): what the award count
// and the list scan compute per record, computed once by the writer.
//
// A record's class is the pair (band code, mode key): FreqPCheck of its
// frequency text and the first up to 4 bytes of its mode text, exactly what
// the band and the mode condition test of a contact.  A record's call key is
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
// first, and at least one slot is empty.  A mapped section is trusted only
// after its two check words and the bounds of every slot, pair and record
// entry have been checked (Verify*), once per open file; a section that
// fails is not used and the questions take the walk along the index.
#ifndef ZARNEL50_SRC_TALLY_SECTION_H_
#define ZARNEL50_SRC_TALLY_SECTION_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zarnel50/src/call_key_filter.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/log_index.h"
#include "zarnel50/src/log_record.h"

namespace zarnel50 {

namespace tally {

constexpr char kMagic[8] = {'Z', 'N', 'T', 'A', 'L', 'L', 'Y', '1'};
constexpr size_t kHeadSize = 64;
// Head positions.
constexpr size_t kRecords = 8;       // u32: records (= index entries)
constexpr size_t kKeys = 12;         // u32: distinct call keys
constexpr size_t kSlots = 16;        // u32: slots, a power of two above the keys
constexpr size_t kClasses = 20;      // u32: classes, 1 to 65535 (0 for an empty log)
constexpr size_t kPairs = 24;        // u32: (class, count) pairs of all keys
constexpr size_t kKeyCheck = 32;     // u64: check word of classes, slots and pairs
constexpr size_t kRecordCheck = 40;  // u64: check word of the two record columns
constexpr size_t kHeadCrc = 60;      // u32: CRC-32 of bytes 0 to 59
constexpr size_t kClassSize = 8;     // i32 band code, 4 bytes mode key
constexpr size_t kSlotSize = 16;     // key | pairs << 48, u32 records, u32 class or 1st pair
constexpr size_t kPairSize = 8;      // u32 class, u32 records
constexpr uint32_t kMaxClasses = 65535;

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

// A record's class: band code and mode key (zero-padded).
struct RecordClass {
  int32_t band = 0;
  uint8_t mode[4] = {};
  bool operator==(const RecordClass&) const = default;
};

// Collects the class of every record while a log is written or read.
class ClassCollector {
 public:
  ClassCollector();
  // The record's band code and its mode text (`mode_len` bytes up to its
  // terminator).
  void Add(int32_t band, const uint8_t* mode, size_t mode_len);
  // A record whose class is given later, by Resolve.
  void AddDeferred() { ids_.push_back(kDeferred); }
  // Room for `records` records at once (a hint; may throw std::bad_alloc).
  void Reserve(size_t records) { ids_.reserve(records); }
  // The class of record `index` (counted from 0), added with AddDeferred.
  void Resolve(size_t index, int32_t band, const uint8_t* mode, size_t mode_len) {
    ids_[index] = IdOf(band, mode, mode_len);
  }
  static constexpr uint16_t kDeferred = 0xFFFF;  // never a class: at most 65535 of them
  // A record whose texts cannot be read: no section can be made.
  void AddUnreadable() { ok_ = false; }
  bool ok() const { return ok_; }
  const port::LargeVector<uint16_t>& ids() const { return ids_; }
  const std::vector<RecordClass>& classes() const { return classes_; }

 private:
  uint16_t IdOf(int32_t band, const uint8_t* mode, size_t mode_len);

  port::LargeVector<uint16_t> ids_;  // per record, in record order
  std::vector<RecordClass> classes_;
  // Open addressing from (band, mode) as one number; an id of kDeferred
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
// made (an unreadable record, too many classes).
port::LargeVector<uint8_t> BuildTallySection(const ClassCollector& classes,
                                             const LogIndexEntries& entries);

// A read-only view of a mapped section.
class TallyView {
 public:
  // Takes a section of `size` bytes of an index of `records` entries when
  // its head is sound and its parts fit exactly; false otherwise (the view
  // stays empty).  Reads only the head.
  bool Attach(const uint8_t* data, size_t size, uint32_t records);
  bool attached() const { return data_ != nullptr; }

  // Check words and bounds, each at most once; false when damaged.
  bool VerifyKeys();
  bool VerifyRecords();
  // Whether a check of the section has failed since it was attached.
  bool failed() const { return keys_state_ < 0 || records_state_ < 0; }

  uint32_t class_count() const { return classes_; }
  RecordClass Class(uint32_t i) const;
  uint32_t slot_count() const { return slots_; }
  uint32_t records() const { return records_; }
  // The key of slot i, or false when the slot is empty.
  bool SlotKey(uint32_t i, uint64_t* key6) const {
    uint64_t w = format::Get64(Slot(i));
    *key6 = w & kKeyMask;
    return (w >> 48) != 0;
  }
  // The slot of a call key, or false when no record has it.  After
  // VerifyKeys.
  bool Find(uint64_t key6, uint32_t* slot) const;
  // Records of the key in `slot` whose class c has pass[c] nonzero (every
  // record for a null `pass`); kChanged when the slot no longer holds what
  // VerifyKeys found (the file overwritten in place since): a class or pair
  // list outside the section is never read.
  static constexpr uint64_t kChanged = UINT64_MAX;
  uint64_t Count(uint32_t slot, const uint8_t* pass) const;
  void PrefetchSlot(uint32_t slot) const { __builtin_prefetch(Slot(slot)); }

  // The (class, records) pairs of the key in `slot`, at most `room` of them
  // into the two arrays; returns how many the key has, or kPairsChanged as
  // Count gives kChanged.
  static constexpr uint32_t kPairsChanged = UINT32_MAX;
  uint32_t Pairs(uint32_t slot, int32_t* classes, int32_t* records, uint32_t room) const;

  // Count for each of `n` keys (Find, then Count; 0 for a key no record
  // has, kChanged as above), the keys' memory asked for together so that
  // their misses overlap.
  void CountMany(const uint64_t* keys, size_t n, const uint8_t* pass, uint64_t* out) const;

  // The record columns: slot of record n at n - 1, class of record n at n - 1.
  const uint8_t* record_slots() const { return record_slots_; }
  const uint8_t* record_classes() const { return record_classes_; }

 private:
  static constexpr uint64_t kKeyMask = (uint64_t{1} << 48) - 1;
  const uint8_t* Slot(uint32_t i) const { return slot_table_ + size_t{i} * tally::kSlotSize; }

  const uint8_t* data_ = nullptr;
  uint32_t records_ = 0, keys_ = 0, slots_ = 0, slot_bits_ = 0, classes_ = 0, pairs_ = 0;
  const uint8_t* class_table_ = nullptr;
  const uint8_t* slot_table_ = nullptr;
  const uint8_t* pair_table_ = nullptr;
  const uint8_t* record_slots_ = nullptr;
  const uint8_t* record_classes_ = nullptr;
  size_t key_part_size_ = 0, record_part_size_ = 0;
  int8_t keys_state_ = 0, records_state_ = 0;  // 0: not checked, 1: sound, -1: damaged
  // In front of the slots, made by VerifyKeys: most keys of a user list
  // that no record has are turned away without a probe.
  CallKeyFilter filter_;
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_TALLY_SECTION_H_
