// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// user_file.cc - opening a user list and looking up its users.
#include "zarnel50/src/user_file.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "zarnel50.h"

namespace zarnel50 {

using namespace format;

std::vector<UserIndexEntry> BuildUserIndex(const std::vector<std::string_view>& calls) {
  std::vector<uint32_t> order(calls.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&calls](uint32_t a, uint32_t b) {
    int c = calls[a].compare(calls[b]);  // unsigned bytes, as memcmp
    return c != 0 ? c < 0 : a < b;
  });
  std::vector<UserIndexEntry> entries(calls.size());
  for (size_t i = 0; i < order.size(); ++i) {
    std::string_view call = calls[order[i]];
    std::memset(entries[i].key, 0, kUserKeySize);
    if (!call.empty())
      std::memcpy(entries[i].key, call.data(), std::min(call.size(), kUserKeySize));
    entries[i].user = order[i] + 1;
  }
  return entries;
}

bool ParseUsers(const uint8_t* data, size_t size, UserLayout* layout) {
  return ParseDataFile(data, size, kUserMagic, kUserEntrySize, layout);
}

bool ParseUserIndex(const uint8_t* data, size_t size, const UserLayout& users,
                    const uint8_t** entries) {
  return ParseIndexFile(data, size, kUserIndexMagic, kUserIndexEntrySize, users, entries);
}

bool ReadUser(const UserLayout& layout, int64_t n, std::string_view* call, std::string_view* name) {
  if (n < 1 || n > static_cast<int64_t>(layout.header.count)) return false;
  const uint8_t* e = layout.table + static_cast<size_t>(n - 1) * kUserEntrySize;
  uint64_t off = Get64(e);
  uint64_t call_len = Get32(e + 8), name_len = Get32(e + 12);
  // No user is written without a call sign, so an entry of zeros (what a
  // list cut short in place shows in its last page) is no user either.
  if (call_len == 0) return false;
  if (off > layout.heap_size || call_len + name_len > layout.heap_size - off) return false;
  const char* p = reinterpret_cast<const char*>(layout.heap + off);
  *call = std::string_view(p, call_len);
  *name = std::string_view(p + call_len, name_len);
  return true;
}

std::unique_ptr<UserFile> UserFile::Open(const std::string& path, bool* index_built) {
  auto list = std::make_unique<UserFile>();
  if (!list->data_.Open(path)) return nullptr;
  if (!ParseUsers(list->data_.data(), list->data_.size(), &list->layout_)) return nullptr;
  IndexLayout index;
  if (list->index_file_.Open(IndexPathOf(path, ".udx")) &&
      ParseIndexLayout(list->index_file_.data(), list->index_file_.size(), kUserIndexMagic,
                       kUserIndexEntrySize, list->layout_, /*log=*/false, &index)) {
    list->index_ = index.entries;
    list->index_checks_ = index.checks;
    list->entries_checked_ = index.checks == nullptr;
    *index_built = false;
  } else {
    list->index_file_.Reset();
    list->BuildIndex();
    *index_built = true;
  }
  if (list->damaged()) return nullptr;  // cut short while it was being opened
  return list;
}

void UserFile::BuildIndex() {
  std::vector<std::string_view> calls(count());
  std::string_view name;
  for (uint32_t i = 0; i < count(); ++i) {
    if (!User(i + 1, &calls[i], &name)) calls[i] = {};  // damaged: never found
  }
  built_ = BuildUserIndex(calls);
  index_ = reinterpret_cast<const uint8_t*>(built_.data());
  index_checks_ = nullptr;
  entries_checked_ = true;
}

bool UserFile::CheckUser(uint32_t i, std::string_view call, std::string_view name) const {
  // As LogFile::CheckRecord: the last check is taken at the first user
  // checked.
  if (!last_check_taken_) {
    last_check_ = Get32(layout_.checks + (size_t{count()} - 1) * 4);
    last_check_taken_ = true;
  }
  const uint8_t* e = layout_.table + static_cast<size_t>(i) * kUserEntrySize;
  // Call sign and name stand one after the other (ReadUser).
  if (Get32(layout_.checks + size_t{i} * 4) !=
          checks::EntryCheck(e, kUserEntrySize, reinterpret_cast<const uint8_t*>(call.data()),
                             call.size() + name.size()) ||
      Get32(layout_.checks + (size_t{count()} - 1) * 4) != last_check_) {
    damage_ |= kDataDamage;
    return false;
  }
  passed_.Mark(i, count());
  return true;
}

void UserFile::CheckEntries() {
  entries_checked_ = true;
  if (checks::FirstFailingBlock(index_, kUserIndexEntrySize, count(), index_checks_,
                                /*log=*/false, 0) >= 0) {
    // Damaged entries: the index is built from the users, as for a
    // missing one, before any search has used them.
    damage_ |= kIndexDamage;
    BuildIndex();
  }
}

namespace {

// Lists larger than this keep the index search (the table would need 16
// bytes for every user or more).
constexpr uint32_t kMaxTableUsers = 1u << 26;

}  // namespace

bool UserFile::MakeSeekTable() {
  const uint32_t n = count();
  if (n == 0 || n > kMaxTableUsers) return false;
  // Twice as many slots as users: at most half full, so a probe for a key
  // the filter let through ends soon.
  if (!seek_table_.Reset(size_t{n} * 2)) return false;
  std::string_view prev_call;
  uint32_t prev_user = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* e = IndexEntry(i);
    uint32_t user = Get32(e + kUserKeySize);
    std::string_view call, name;
    if (!User(user, &call, &name) || call.empty()) return false;
    uint8_t slot[kUserKeySize] = {};
    std::memcpy(slot, call.data(), std::min(call.size(), kUserKeySize));
    if (std::memcmp(slot, e, kUserKeySize) != 0) return false;
    if (i > 0) {
      int c = prev_call.compare(call);
      if (c > 0 || (c == 0 && prev_user >= user)) return false;
    }
    prev_call = call;
    prev_user = user;
    bool added = false;
    uint32_t* first = seek_table_.Insert(CallKey6(call), &added);
    if (first == nullptr) return false;
    if (added) *first = user;  // the first user with this key in index order
  }
  // Most call signs of a log are no users, so most searches end at the
  // filter: at 16 bits per user (it still stays in the cache) it lets a
  // quarter as many through to the table as at 8.
  return seek_table_.Seal(16) && !damaged();
}

// The Seeks that search the index before the table is made.  Making it
// reads every user once, where a search of the index reads a few of its
// pages: a few Seeks (the certificate holder's name, a call sign typed in
// the program) are answered sooner without it, and the many of a scan of
// the log pay for it at once (docs/benchmarks.md, "The search tables and
// the PDF module").  The two give the same answers (see table_state_).
constexpr uint32_t kSeeksBeforeTable = 64;

uint32_t UserFile::Seek(const char* call) {
  UseIndex();
  if (table_state_ == 0 && seeks_ >= kSeeksBeforeTable) {
    table_state_ = MakeSeekTable() ? 1 : -1;
    if (table_state_ < 0) seek_table_.Release();
  }
  if (table_state_ > 0) {
    const uint32_t* user = seek_table_.Find(CallKey6(call));
    return user != nullptr ? *user : 0;
  }
  if (table_state_ == 0) ++seeks_;
  // Only the first 6 characters of `call` take part.  The key is as long as
  // an index slot plus its end, so a comparison never reads past it.
  char key[kUserKeySize + 1] = {};
  for (size_t i = 0; i < ZN_KEY_COMPARE && call[i] != 0; ++i) key[i] = call[i];
  return SearchIndex(key);
}

uint32_t UserFile::SearchIndex(const char* key) const {
  uint32_t lo = 0, hi = count();
  while (lo < hi) {
    uint32_t mid = lo + (hi - lo) / 2;
    if (CompareSlot(IndexEntry(mid), kUserKeySize, key) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  for (uint32_t i = lo; i < count(); ++i) {
    const uint8_t* e = IndexEntry(i);
    if (!AgreeSlot(e, kUserKeySize, key, ZN_KEY_COMPARE)) break;
    uint32_t user = Get32(e + kUserKeySize);
    std::string_view user_call, user_name;
    if (!User(user, &user_call, &user_name)) continue;  // damaged entry: try the next
    if (AgreeSlot(reinterpret_cast<const uint8_t*>(user_call.data()), user_call.size(), key,
                  ZN_KEY_COMPARE)) {
      return user;
    }
    break;  // the list is in call-sign order: no later user agrees
  }
  return 0;
}

}  // namespace zarnel50
