// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// user_file.h - an open user list: the mapped ".usr" and its call-sign index
// (mapped from the ".udx" beside it, or built in memory when that one is
// missing or does not belong to the list).
#ifndef ZARNEL50_SRC_USER_FILE_H_
#define ZARNEL50_SRC_USER_FILE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "port/mapped_file.h"
#include "zarnel50/src/call_key_table.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/handles.h"

namespace zarnel50 {

// One entry of a user index, exactly as the ".udx" stores it.
struct UserIndexEntry {
  uint8_t key[format::kUserKeySize];  // first 8 bytes of the call sign, zero-padded
  uint32_t user;                      // counted from 1
};
static_assert(sizeof(UserIndexEntry) == format::kUserIndexEntrySize);

// The index of users given as their call signs (user n = calls[n - 1]),
// sorted by (call sign, user number).
std::vector<UserIndexEntry> BuildUserIndex(const std::vector<std::string_view>& calls);

// The sections of a checked ".usr" (its table: count entries of 16 bytes).
using UserLayout = format::DataLayout;

bool ParseUsers(const uint8_t* data, size_t size, UserLayout* layout);
bool ParseUserIndex(const uint8_t* data, size_t size, const UserLayout& users,
                    const uint8_t** entries);

// User n (1..count) of a checked list: false when out of range or damaged.
bool ReadUser(const UserLayout& layout, int64_t n, std::string_view* call, std::string_view* name);

class UserFile : public OpenFile {
 public:
  // nullptr when the list is unusable; `index_built` tells whether its index
  // had to be built in memory.
  static std::unique_ptr<UserFile> Open(const std::string& path, bool* index_built);

  uint32_t count() const { return layout_.header.count; }
  // True once the list or its mapped index was cut short beneath the
  // mapping by another program (see port::MappedFile): every read fails then.
  bool damaged() const { return data_.damaged() || index_file_.damaged(); }
  // User n, false when out of range, damaged or failing its check.  A user
  // within the list that cannot be read is noted (damage()).
  bool User(int64_t n, std::string_view* call, std::string_view* name) const {
    if (!ReadUser(layout_, n, call, name)) {
      if (n >= 1 && n <= static_cast<int64_t>(count())) damage_ |= kDataDamage;
      return false;
    }
    if (layout_.checks == nullptr) return true;
    // As LogFile::Sound: a user that passed before, while the last check
    // still stands.
    if (passed_.Passed(static_cast<uint32_t>(n - 1)) &&
        format::Get32(layout_.checks + (size_t{count()} - 1) * 4) == last_check_) {
      return true;
    }
    return CheckUser(static_cast<uint32_t>(n - 1), *call, *name);
  }
  // What has been found damaged since the open (ZNU_damage), as
  // LogFile::damage() tells it: kIndexDamage when the index's entries
  // failed their check (it is then built in memory), kDataDamage when a
  // user could not be read or failed its check, or the files were cut short
  // beneath the mapping.
  static constexpr int32_t kIndexDamage = 1, kDataDamage = 2;
  int32_t damage() const { return damage_ | (damaged() ? kDataDamage : 0); }
  // The first listed user, in (call sign, user number) order, whose call
  // sign agrees with `call` over 6 characters; 0 when there is none.
  uint32_t Seek(const char* call);

 private:
  const uint8_t* IndexEntry(uint32_t i) const {
    return index_ + static_cast<size_t>(i) * format::kUserIndexEntrySize;
  }

  bool CheckUser(uint32_t i, std::string_view call, std::string_view name) const;
  // Checks the index's entries at their first use; when they fail, the
  // index is built in memory from the users.
  void UseIndex() {
    if (!entries_checked_) CheckEntries();
  }
  void CheckEntries();
  void BuildIndex();

  // The index search behind Seek; `key` is the cut call sign, zero-padded
  // to 9 bytes.
  uint32_t SearchIndex(const char* key) const;
  // Makes the seek table when the index is in order; false otherwise.
  bool MakeSeekTable();

  // Seek's table: from the key of a call sign (format::CallKey6) to the
  // first user in index order with that key.  Made at the Seek after the
  // first kSeeksBeforeTable (user_file.cc), and only when every index entry names a readable user
  // whose call sign begins with the entry's key and the entries are in (call sign, user number)
  // order: then it gives exactly what the index search gives. Otherwise Seek keeps searching the
  // index.  Most call signs of a log are no users, and the table's filter turns most of them away
  // at once.
  int8_t table_state_ = 0;  // 0: not tried yet, 1: made, -1: not used
  uint32_t seeks_ = 0;      // Seeks answered by the index search while the table waits
  CallKeyTable<uint32_t> seek_table_;

  port::MappedFile data_, index_file_;
  UserLayout layout_;
  std::vector<UserIndexEntry> built_;
  const uint8_t* index_ = nullptr;
  const uint8_t* index_checks_ = nullptr;  // an index of version 2: its block checks
  bool entries_checked_ = true;
  mutable checks::PassedEntries passed_;  // users that passed their check
  mutable int32_t damage_ = 0;
  // The last u32 of a list of version 2, as it was when the first user was
  // checked.
  mutable uint32_t last_check_ = 0;
  mutable bool last_check_taken_ = false;
};

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_USER_FILE_H_
