// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logaccess/zn_ops.h"

// Keeps two tables of library calls: a constant one, and a writable copy made from it on the first
// call of Zn().
const ZnOps& RealZnOps() {
  // Filled by position: entries of equal signature, such as User_close and ZNU_damage, would swap
  // without a compile error.
  static const ZnOps ops = {
      GetZndllVersion, User_open,     User_close, User_Seek, User_Read,     ZarnelOpen,
      ZarnelClose,     ZNW_read,      ZNW_readv,  ZNW_seek,  ZNW_skip,      idx_search,
      idx_next,        Idx_KeyRead,   FreqPCheck, StrToLong, ZNU_keys,      ZNT_classes,
      ZNT_class,       ZNT_classmode, ZNT_pairs,  ZNT_scan,  ZNT_usertally, ZNW_damage,
      ZNU_damage,      ZNT_userpairs,
  };
  return ops;
}

ZnOps& Zn() {
  static ZnOps ops = RealZnOps();
  return ops;
}
