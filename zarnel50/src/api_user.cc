// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// api_user.cc - the user-list operations.
#include <algorithm>
#include <climits>
#include <cstring>

#include "zarnel50.h"
#include "zarnel50/src/api_common.h"
#include "zarnel50/src/user_file.h"

using zarnel50::Kind;
using zarnel50::UserFile;

namespace {

// The cast relies on User_open attaching nothing but a UserFile under Kind::kUser.
UserFile* FindUsers(UserListBlock* block) {
  if (block == nullptr) return nullptr;
  return static_cast<UserFile*>(zarnel50::FindOpen(Kind::kUser, block, block->LibArea1));
}

// The bytes of `name` that fit into `max` without a half character: what
// port::Cp932PrefixLength gives, but a name that fits is judged from its end
// (a run of k lead-byte values ending the text starts at a character
// boundary, so its last byte is a lone lead byte exactly when k is odd).
size_t NameLength(std::string_view name, size_t max) {
  if (name.size() > max) return port::Cp932PrefixLength(name, max);
  size_t k = 0;
  while (k < name.size() &&
         port::IsCp932LeadByte(static_cast<unsigned char>(name[name.size() - 1 - k]))) {
    // With 0x82 as the lead-byte value, a name ending in 41 82 gives k = 1 and loses its last
    // byte; one ending in 41 82 82 gives k = 2 and stays whole. The size test in the loop ends it
    // for an empty name or one made up of such bytes alone.
    ++k;
  }
  return name.size() - (k & 1);
}

// Both fields are zeroed first, so a shorter text leaves nothing of the previous user behind. A
// text that fills its field has no zero byte after it.
void MakeCurrent(UserListBlock* block, std::string_view call, std::string_view name) {
  std::memset(block->UserCall, 0, sizeof(block->UserCall));
  size_t n = std::min(call.size(), sizeof(block->UserCall));
  if (n > 0) std::memcpy(block->UserCall, call.data(), n);
  n = NameLength(name, sizeof(block->UserName));
  std::memset(block->UserName, 0, sizeof(block->UserName));
  if (n > 0) std::memcpy(block->UserName, name.data(), n);
}

}  // namespace

extern "C" {

int32_t User_open(int32_t zero1, int32_t zero2, UserListBlock* block, const char* path) {
  if (block == nullptr || path == nullptr || zero1 != 0 || zero2 != 0) {
    return zarnel50::kBadArguments;
  }
  uint32_t access;
  std::memcpy(&access, &block->AccessValue, sizeof(access));
  if (access != ZN_ACCESS_VALUE) return zarnel50::kBadArguments;
  // A block may be opened again: its earlier list is let go here, so a failure further down leaves
  // the block with no list. The argument failures above leave the earlier list attached.
  zarnel50::Detach(block, block->LibArea1, nullptr);

  bool index_built = false, cannot_open = false;
  auto list = zarnel50::OpenByTextPath<UserFile>(path, &index_built, &cannot_open);
  if (list == nullptr) return cannot_open ? zarnel50::kCannotOpen : zarnel50::kNotValid;
  // Read before the list is moved into Attach, after which this pointer can't be used.
  int32_t count = static_cast<int32_t>(list->count());
  if (!zarnel50::Attach(Kind::kUser, block, nullptr, std::move(list), block->LibArea1, nullptr)) {
    return zarnel50::kTooManyOpen;
  }
  std::memset(block->UserCall, 0, sizeof(block->UserCall));
  std::memset(block->UserName, 0, sizeof(block->UserName));
  block->IndexFlag = index_built ? 1 : 0;
  block->UserCount = count;
  zarnel50::CopyPathField(block->UserListPath, path);
  return zarnel50::kOpened;
}

int32_t User_close(UserListBlock* block) {
  if (block == nullptr) return 1;
  return zarnel50::Detach(block, block->LibArea1, nullptr) ? 0 : 1;
}

// Gives the user's number, counted from 1, so that 0 can mean not found or failed.
int32_t User_Seek(UserListBlock* block, const char* call) {
  UserFile* list = FindUsers(block);
  if (list == nullptr || call == nullptr) return 0;
  uint32_t user = list->Seek(call);
  std::string_view user_call, name;
  if (user == 0 || !list->User(user, &user_call, &name)) return 0;
  MakeCurrent(block, user_call, name);
  // Tested after the copy, since reading the list's bytes can itself bring damage to light. The
  // block's fields may have changed by then, so a caller must go by the result.
  if (list->damaged()) return 0;
  return static_cast<int32_t>(user);
}

// Unlike User_Seek, 0 means success here. A number that User refuses leaves the block's current
// user as it was.
int32_t User_Read(int32_t mode, int32_t number, UserListBlock* block) {
  UserFile* list = FindUsers(block);
  if (list == nullptr || mode != ZN_USER_READ_MODE) return 1;
  std::string_view call, name;
  if (!list->User(number, &call, &name)) return 1;
  MakeCurrent(block, call, name);
  return list->damaged() ? 1 : 0;
}

}  // extern "C"

extern "C" {

int32_t ZNU_damage(UserListBlock* block) {
  UserFile* list = FindUsers(block);
  return list == nullptr ? -1 : list->damage();
}

// The caller provides 7 bytes per user, so 21 for a count of 3. On failure, the keys before the
// unreadable user are already written.
int32_t ZNU_keys(UserListBlock* block, int32_t first, int32_t count, char* keys) {
  UserFile* list = FindUsers(block);
  // Keeps the last number, first + count - 1, within int32_t without overflowing: with first at
  // INT32_MAX a count of 1 passes and 2 is refused.
  if (list == nullptr || keys == nullptr || first < 1 || count < 0 ||
      count > INT32_MAX - first + 1) {
    return 1;
  }
  for (int32_t i = 0; i < count; ++i) {
    std::string_view call, name;
    if (!list->User(int64_t{first} + i, &call, &name)) return 1;
    // What UserCall holds after User_Read, cut to 6 bytes.
    char* key = keys + static_cast<size_t>(i) * 7;
    // The seventh byte stays zero, so even a key of 6 bytes ends as text.
    std::memset(key, 0, 7);
    size_t n = std::min<size_t>(call.size(), 6);
    if (n > 0) std::memcpy(key, call.data(), n);
  }
  return list->damaged() ? 1 : 0;
}

}  // extern "C"
