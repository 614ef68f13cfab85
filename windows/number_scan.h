// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// number_scan.h - the cursor that walks the numbers of a stored list of
// numbers (the list window's geometry and column widths).
#ifndef PEMRICK_WINDOWS_NUMBER_SCAN_H_
#define PEMRICK_WINDOWS_NUMBER_SCAN_H_

#include <cstdint>

// Each moves `cursor` (within a zero-terminated text) past the number it is
// on to the next number and returns that number; the cursor then rests on
// the number's first character.  At an end mark they return the value for a
// missing number: 0 for NextNumber, 64 for NextWidth.  NextNumber stops at
// control characters (but not the tab), '"', ':' and '\'; NextWidth only at
// control characters (but not the tab), and gives 64 for a width below 2.
int32_t NextNumber(const char*& cursor);
int32_t NextWidth(const char*& cursor);

#endif  // PEMRICK_WINDOWS_NUMBER_SCAN_H_
