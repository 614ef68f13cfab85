// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/local_time.h"

#include <sys/time.h>
#include <time.h>

namespace port {

// Takes one reading of the clock and splits it into local calendar fields, so the milliseconds
// belong to the same second as the rest; they are cut, not rounded: 999999 microseconds give 999.
LocalTime GetLocalTime() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  time_t seconds = tv.tv_sec;
  struct tm tm {};
  localtime_r(&seconds, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day_of_week = tm.tm_wday;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond = static_cast<int32_t>(tv.tv_usec / 1000);
  return t;
}

}  // namespace port
