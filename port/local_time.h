// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// local_time.h - the computer's clock in local time, as GetLocalTime gives it.
#ifndef PEMRICK_PORT_LOCAL_TIME_H_
#define PEMRICK_PORT_LOCAL_TIME_H_

#include <cstdint>

namespace port {

struct LocalTime {
  int32_t year = 0;         // e.g. 2024
  int32_t month = 0;        // 1 to 12
  int32_t day_of_week = 0;  // 0 = Sunday
  int32_t day = 0;          // 1 to 31
  int32_t hour = 0;         // 0 to 23
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
};

LocalTime GetLocalTime();

}  // namespace port

#endif  // PEMRICK_PORT_LOCAL_TIME_H_
