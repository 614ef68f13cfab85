// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_file.h - an open log: the mapped ".mst", its call-sign index (mapped
// from the ".ndx" beside it, or built in memory when that one is missing or
// does not belong to the log), the searches of that index and the two
// positions the block moves.
//
// The searches answer from the index alone; two structures made from it
// while the log is open only make them faster: the sampled search (every
// lower bound) and the key table (idx_search of up to 6 characters).  Each
// gives exactly the answer of a binary search of the index.
#ifndef ZARNEL50_SRC_LOG_FILE_H_
#define ZARNEL50_SRC_LOG_FILE_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "port/mapped_file.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/handles.h"
#include "zarnel50/src/log_index.h"
#include "zarnel50/src/log_key_table.h"
#include "zarnel50/src/log_record.h"
#include "zarnel50/src/sampled_search.h"
#include "zarnel50/src/tally_section.h"
#include "zarnel50/src/user_tally.h"

namespace zarnel50 {

// Checks the header and the positions and sizes of both sections.
bool ParseLog(const uint8_t* data, size_t size, LogLayout* layout);

class LogFile : public OpenFile {
 public:
  // Maps the log at `path` and its index; nullptr when the log is unusable.
  // `index_built` tells whether the index had to be built in memory.
  static std::unique_ptr<LogFile> Open(const std::string& path, bool* index_built);

  uint32_t count() const { return layout_.header.count; }

  // True once the log or its mapped index was cut short beneath the
  // mapping by another program (see port::MappedFile): every read fails then.
  bool damaged() const { return data_.damaged() || index_file_.damaged(); }

  // What has been found damaged since the open (ZNW_damage): kIndexDamage
  // when a part of the index failed its check (the answers then come from
  // the records, exactly), kDataDamage when a record could not be read or
  // failed its check, or the files were cut short beneath the mapping (the
  // answers then lack it).
  static constexpr int32_t kIndexDamage = 1, kDataDamage = 2;
  int32_t damage() const {
    int32_t d = damage_;
    if (damaged()) d |= kDataDamage;
    if (tally_.attached() && tally_.failed()) d |= kIndexDamage;
    return d;
  }
  void NoteDamagedRecord() { damage_ |= kDataDamage; }

  // Whether record n (1..count), whose entry is `rec` and texts `texts`,
  // passes its check (every record of a log of version 1, which has none).
  // A record that fails is noted (damage()).
  bool Sound(uint32_t n, const uint8_t* rec, const uint8_t* texts, size_t length) {
    if (layout_.checks == nullptr) return true;
    // A record that passed before is taken as it is while the file's last
    // check still stands: a file cut short in place loses that one first
    // (a fault there marks the mapping damaged, bytes past a cut within
    // its last page read as zeros).
    if (passed_.Passed(n - 1) && format::Get32(data_end() - 4) == last_check_) return true;
    return CheckRecord(n - 1, rec, texts, length);
  }

  // Each block of a mapped index's entries is checked when an entry of it
  // is first read.  When one has failed, whoever read through it asks again
  // after ReplaceFailedIndex: the index is then one built in memory from
  // the records, as for a missing index (positions stay those of the sound
  // index: both are the records in (key, number) order).
  bool IndexFailed() const { return index_checks_ != nullptr && entry_checks_.failed(); }
  void ReplaceFailedIndex();

  // The 72-byte table entry of record n (1..count), or nullptr.
  const uint8_t* Record(int64_t n) const {
    if (n < 1 || n > static_cast<int64_t>(count())) return nullptr;
    return layout_.table + static_cast<size_t>(n - 1) * format::kRecordSize;
  }
  // The texts of a record entry, checked to lie within the heap and to be
  // no longer than a text area.
  bool Texts(const uint8_t* rec, const uint8_t** texts, size_t* length) const {
    return RecordTexts(layout_, rec, texts, length);
  }

  // The end of the mapped log: bytes before it may be read (a text lies
  // before it, and so may a read of a few bytes beyond the text).
  const uint8_t* data_end() const { return data_.data() + data_.size(); }

  uint32_t index_count() const { return index_.count(); }
  // Index entry i (below index_count()): its key slot and its record number.
  const uint8_t* IndexKey(uint32_t i) const { return index_.Key(i); }
  uint32_t IndexRecord(uint32_t i) const { return index_.Record(i); }
  // The cover entry of index position i (below index_count()), or nullptr
  // when the index has no cover table, or a block of it failed its check
  // (from then on the walks read the records).
  const uint8_t* Cover(uint32_t i) {
    if (cover_ == nullptr) return nullptr;
    if (index_checks_ != nullptr) {
      cover_checks_.Touch(i);
      if (cover_checks_.failed()) {
        damage_ |= kIndexDamage;
        cover_ = nullptr;
        return nullptr;
      }
    }
    return cover_ + static_cast<size_t>(i) * format::kCoverSize;
  }

  // The first index position whose key is not less than `key` cut to 19
  // bytes (at a character boundary, as the keys are).
  uint32_t LowerBound(const char* key);

  // idx_search for n >= 1: moves the index position to the lower bound of
  // `key` and tells whether the key there agrees with `key` over n
  // characters.
  bool IndexSearch(const char* key, size_t n);

  // Position of idx_search / idx_next (-1: none yet; index_count: the end).
  // A search that the key table answered with "no such call sign" leaves it
  // to be found when it is first asked for.
  int64_t index_pos() {
    if (index_pos_pending_) {
      index_pos_ = search_.LowerBound(pending_key_);
      index_pos_pending_ = false;
    }
    return index_pos_;
  }
  void set_index_pos(int64_t pos) {
    index_pos_ = pos;
    index_pos_pending_ = false;
  }

  // Writes the key slot of index position `pos` (below index_count()) into
  // `out` when the last search of the key table already knows it; false
  // otherwise.
  bool KnownKey(uint32_t pos, uint8_t out[format::kKeySize]) const { return known_.Get(pos, out); }

  // The index's tally section (attached only for a version-3 index whose
  // section head is sound; its body is checked at first use).
  TallyView& tally() { return tally_; }
  // A table made for one user list, named by its block (`owner`) and that
  // block's reference bytes (`ref`): kept for the last list asked about,
  // made again when another one is asked about.
  template <typename T>
  class ForUserList {
   public:
    std::vector<T>& table() { return table_; }
    bool For(const void* owner, const unsigned char* ref) const {
      return owner_ == owner && std::memcmp(ref_, ref, sizeof(ref_)) == 0;
    }
    void SetFor(const void* owner, const unsigned char* ref) {
      owner_ = owner;
      std::memcpy(ref_, ref, sizeof(ref_));
    }

   private:
    std::vector<T> table_;
    const void* owner_ = nullptr;
    unsigned char ref_[kRefSize] = {};
  };
  // Per slot of the tally section, whether User_Seek finds its call key in
  // the list (ZNT_scan).
  ForUserList<uint8_t>& listed() { return listed_; }
  // Per user of the list, the slot of the tally section its call key has
  // (ZNT_usertally).
  ForUserList<int32_t>& user_slots() { return user_slots_; }
  // The users' share of the section for the list user_slots() was made
  // for, once a second question asked for it (ZNT_usertally, ZNT_userpairs).
  UserTally& user_tally() { return user_tally_; }

  // Position of ZNW_seek / ZNW_skip in the same order (-1: none yet).
  int64_t record_pos() const { return record_pos_; }
  void set_record_pos(int64_t pos) { record_pos_ = pos; }

 private:
  // Makes the key table once idx_search has searched often enough.
  void MaybeMakeKeyTable();
  bool CheckRecord(uint32_t i, const uint8_t* rec, const uint8_t* texts, size_t length);
  uint32_t LowerBoundOnce(const char* key);
  bool IndexSearchOnce(const char* key, size_t n);

  port::MappedFile data_, index_file_;
  LogLayout layout_;
  LogIndexEntries built_;  // the index, when built in memory
  LogIndexView index_;
  const uint8_t* cover_ = nullptr;
  const uint8_t* index_checks_ = nullptr;  // an index of version 4: its block checks
  checks::BlockChecks entry_checks_, cover_checks_;
  checks::PassedEntries passed_;  // records that passed their check
  int32_t damage_ = 0;
  // The last u32 of a log of version 2, as it was when the first record
  // was checked: a record that passed is taken as it is while it stands.
  uint32_t last_check_ = 0;
  bool last_check_taken_ = false;
  TallyView tally_;
  ForUserList<uint8_t> listed_;
  ForUserList<int32_t> user_slots_;
  UserTally user_tally_;

  SampledSearch search_;
  // The key table is made at the (index_count / kSearchesPerTable)-th
  // search of up to 6 characters, and only when the index is in key order;
  // otherwise the searches stay binary.
  static constexpr uint32_t kSearchesPerTable = 8;
  uint32_t searches_ = 0;
  int8_t key_table_state_ = 0;  // 0: not tried yet, 1: made, -1: none
  LogKeyTable key_table_;
  KnownKeys known_;

  int64_t index_pos_ = -1;
  bool index_pos_pending_ = false;
  uint8_t pending_key_[format::kKeySize + 1] = {};
  int64_t record_pos_ = -1;
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_LOG_FILE_H_
