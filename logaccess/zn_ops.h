// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// zn_ops.h - the one table through which the system calls the log library.
//
// Every call of the program goes through Zn(), so a test can replace a single
// operation (the version, say, or a counting wrapper around a read) while the
// others stay the real library's.
#ifndef PEMRICK_LOGACCESS_ZN_OPS_H_
#define PEMRICK_LOGACCESS_ZN_OPS_H_

#include "zarnel50.h"

struct ZnOps {
  int32_t (*GetZndllVersion)();
  int32_t (*User_open)(int32_t, int32_t, UserListBlock*, const char*);
  int32_t (*User_close)(UserListBlock*);
  int32_t (*User_Seek)(UserListBlock*, const char*);
  int32_t (*User_Read)(int32_t, int32_t, UserListBlock*);
  int32_t (*ZarnelOpen)(int32_t, LogBlock*, const char*, int32_t);
  int32_t (*ZarnelClose)(LogBlock*, int32_t);
  int32_t (*ZNW_read)(LogBlock*, int32_t, int32_t);
  int32_t (*ZNW_readv)(LogBlock*, int32_t, QsoView*);
  int32_t (*ZNW_seek)(LogBlock*, const char*, int32_t);
  int32_t (*ZNW_skip)(LogBlock*, int32_t, int32_t);
  int32_t (*idx_search)(CallIndexBlock*, const char*, int32_t);
  int32_t (*idx_next)(CallIndexBlock*);
  int32_t (*Idx_KeyRead)(char*, LogBlock*, int32_t);
  int32_t (*FreqPCheck)(const char*);
  int32_t (*StrToLong)(const char*);
  // The library's own operations beyond the sixteen (zarnel50.h).
  int32_t (*ZNU_keys)(UserListBlock*, int32_t, int32_t, char*);
  int32_t (*ZNT_classes)(LogBlock*);
  int32_t (*ZNT_class)(LogBlock*, int32_t, int32_t*, char*, int32_t*);
  int32_t (*ZNT_classmode)(LogBlock*, int32_t, char*);
  int32_t (*ZNT_pairs)(LogBlock*, const char*, int32_t*, int32_t*, int32_t);
  int32_t (*ZNT_scan)(LogBlock*, UserListBlock*, const unsigned char*, int32_t, int32_t, int32_t*,
                      int32_t*);
  int32_t (*ZNT_usertally)(LogBlock*, UserListBlock*, const unsigned char*, int32_t*, int32_t,
                           void (*)(void*, int32_t), void*);
  int32_t (*ZNW_damage)(LogBlock*);
  int32_t (*ZNU_damage)(UserListBlock*);
  int32_t (*ZNT_userpairs)(LogBlock*, UserListBlock*, int32_t*, int32_t*, int32_t*, int32_t);
};

// The library's own operations.
const ZnOps& RealZnOps();

// The table the system calls through; starts as RealZnOps().
ZnOps& Zn();

// Restores one test's replacements when it goes out of scope.
class ScopedZnOps {
 public:
  ScopedZnOps() : saved_(Zn()) {}
  ~ScopedZnOps() { Zn() = saved_; }
  ScopedZnOps(const ScopedZnOps&) = delete;
  ScopedZnOps& operator=(const ScopedZnOps&) = delete;

 private:
  ZnOps saved_;
};

#endif  // PEMRICK_LOGACCESS_ZN_OPS_H_
