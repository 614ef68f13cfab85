// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/import_check.h"

#include <cstring>
#include <memory>

#include "fuzz/support.h"
#include "port/cp932.h"
#include "zarnel50.h"

namespace fuzz {
namespace {

// The index key of a call sign: cut to 19 bytes at a character boundary.
std::string KeyOf(const char* call) {
  std::string_view c(call);
  return std::string(c.substr(0, port::Cp932PrefixLength(c, 19)));
}

}  // namespace

void CheckImportedLog(const std::string& mst_path, int64_t imported) {
  auto log = std::make_unique<LogBlock>();
  FUZZ_CHECK(ZarnelOpen(0, log.get(), mst_path.c_str(), 0) == 0);
  FUZZ_CHECK(log->RecordCount == imported);
  auto view = std::make_unique<QsoView>();
  for (int32_t n = 1; n <= log->RecordCount; ++n) {
    FUZZ_CHECK(ZNW_readv(log.get(), n, view.get()) == 0);
    FUZZ_CHECK(ZNW_read(log.get(), n, ZN_READ_MODE) == 0);
    FUZZ_CHECK(std::strcmp(view->Call, log->ReadCall) == 0);
    FUZZ_CHECK(view->Call[0] != 0);  // no record is imported without a call sign
    // The record is found again under its own call sign.
    std::string key = KeyOf(view->Call);
    FUZZ_CHECK(idx_search(&log->CallIndex, key.c_str(), static_cast<int32_t>(key.size())) == 1);
  }
  // The index holds every record once, in order.
  int64_t in_order = 0;
  if (ZNW_seek(log.get(), "", ZN_ORDER_CALL) == 0) {
    std::string last;
    do {
      std::string key = KeyOf(log->Current.Call);
      FUZZ_CHECK(in_order == 0 || last.compare(key) <= 0);  // unsigned bytes
      last = key;
      ++in_order;
    } while (ZNW_skip(log.get(), 1, ZN_ORDER_CALL) == 0);
  }
  FUZZ_CHECK(in_order == imported);
  ZarnelClose(log.get(), 0);
}

void CheckImportedUsers(const std::string& usr_path, int64_t imported) {
  UserListBlock users{};
  users.UserCount = -1;
  users.AccessValue = ZN_ACCESS_VALUE;
  FUZZ_CHECK(User_open(0, 0, &users, usr_path.c_str()) == 0);
  FUZZ_CHECK(users.IndexFlag == 0);  // written with its index
  FUZZ_CHECK(users.UserCount == imported);
  for (int32_t n = 1; n <= users.UserCount; ++n) {
    FUZZ_CHECK(User_Read(ZN_USER_READ_MODE, n, &users) == 0);
    char call[8] = {};
    std::memcpy(call, users.UserCall, 7);
    FUZZ_CHECK(call[0] != 0);
    // Every listed call sign is found, as some user that agrees with it
    // over 6 characters.
    FUZZ_CHECK(User_Seek(&users, call) > 0);
    char found[8] = {};
    std::memcpy(found, users.UserCall, 7);
    FUZZ_CHECK(std::strncmp(found, call, ZN_KEY_COMPARE) == 0);
  }
  User_close(&users);
}

}  // namespace fuzz
