// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// numbers.cc - FreqPCheck (band of a frequency text) and StrToLong.
#include <cstdint>

#include "zarnel50.h"

namespace {

// The bands, inclusive, in kHz (so every edge is a whole number).
struct Band {
  uint64_t low_khz, high_khz;
};
// Codes 0 to 15: the sixteen bands most logs hold, 160 m to 3 cm.
constexpr Band kBands[16] = {
    {1800, 2000},       {3500, 4000},       {7000, 7300},       {10000, 10150},
    {14000, 14350},     {18000, 18168},     {21000, 21450},     {24000, 24990},
    {28000, 29700},     {50000, 54000},     {144000, 148000},   {420000, 450000},
    {1200000, 1300000}, {2300000, 2450000}, {5600000, 5925000}, {10000000, 10500000},
};
// Codes -1, -2, ...: the other bands, below and above those (a code below 16
// names a band, negative ones too; codes are only compared for equality).
constexpr Band kOtherBands[] = {
    {135, 138},              // 2200 m (135.7 - 137.8 kHz)
    {472, 479},              // 630 m
    {5250, 5450},            // 60 m
    {70000, 71000},          // 4 m
    {222000, 225000},        // 1.25 m
    {902000, 928000},        // 33 cm
    {3300000, 3500000},      // 9 cm
    {24000000, 24250000},    // 1.2 cm
    {47000000, 47200000},    // 6 mm
    {75500000, 81000000},    // 4 mm
    {122250000, 123000000},  // 2.5 mm
    {134000000, 141000000},  // 2 mm
    {241000000, 250000000},  // 1 mm
};
constexpr int32_t kNoBand = ZN_NO_BAND;
static_assert(-static_cast<int32_t>(sizeof kOtherBands / sizeof kOtherBands[0]) == ZN_LOWEST_BAND,
              "every other band has a code down to ZN_LOWEST_BAND");

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" {

// A decimal number of MHz, with blanks around it, compared exactly: the
// value is kept as whole kHz plus whether any nonzero digit follows them.
int32_t FreqPCheck(const char* text) {
  if (text == nullptr) return kNoBand;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  uint64_t mhz = 0;
  int digits = 0;
  bool huge = false;
  for (; IsDigit(*p); ++p, ++digits) {
    if (mhz > 1000000000) huge = true;  // far above every band; keep reading
    if (!huge) mhz = mhz * 10 + static_cast<uint64_t>(*p - '0');
  }
  uint64_t khz_part = 0;
  int fraction_digits = 0;
  bool beyond = false;  // a nonzero digit below 1 kHz
  if (*p == '.') {
    for (++p; IsDigit(*p); ++p, ++digits, ++fraction_digits) {
      if (fraction_digits < 3) {
        khz_part = khz_part * 10 + static_cast<uint64_t>(*p - '0');
      } else if (*p != '0') {
        beyond = true;
      }
    }
    for (int i = fraction_digits; i < 3; ++i) khz_part *= 10;
  }
  while (IsBlank(*p)) ++p;
  if (digits == 0 || *p != 0 || huge) return kNoBand;
  uint64_t khz = mhz * 1000 + khz_part;
  auto within = [&](const Band& b) {
    return khz >= b.low_khz && (khz < b.high_khz || (khz == b.high_khz && !beyond));
  };
  for (int32_t code = 0; code < 16; ++code) {
    if (within(kBands[code])) return code;
  }
  int32_t code = -1;
  for (const Band& b : kOtherBands) {
    if (within(b)) return code;
    --code;
  }
  return kNoBand;
}

int32_t StrToLong(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  int64_t value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;  // saturated
  }
  if (negative) return value > INT32_MAX ? INT32_MIN : static_cast<int32_t>(-value);
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

}  // extern "C"
