// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// damage_notice.h - what the operator is told when the library found a
// file damaged while the program answered (ZNW_damage, ZNU_damage): which
// file, what the answers did with it, and what to do.
#ifndef PEMRICK_WINDOWS_DAMAGE_NOTICE_H_
#define PEMRICK_WINDOWS_DAMAGE_NOTICE_H_

#include <cstdint>
#include <string>

// The message (CP932) for a damaged log (`log`) or user list: `damage` as
// the library gives it (ZN_DAMAGE_INDEX, ZN_DAMAGE_DATA), `shown` the name
// the status line shows, `library_file` the file the library opened (for
// the command that rebuilds its index).
std::string DamageMessage(bool log, int32_t damage, const std::string& shown,
                          const std::string& library_file);

#endif  // PEMRICK_WINDOWS_DAMAGE_NOTICE_H_
