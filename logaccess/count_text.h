// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// count_text.h - a count as the windows show it: digit grouping with the
// locale's thousands separator, no decimals, a leading minus when negative.
#ifndef PEMRICK_LOGACCESS_COUNT_TEXT_H_
#define PEMRICK_LOGACCESS_COUNT_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

// The count text with the numeric settings of the user's locale (LC_ALL,
// LC_NUMERIC, LANG), read once; a comma where the locale defines no
// separator.  CP932 bytes.
std::string CountText(int32_t count);

// The same with a given separator (CP932 bytes) and grouping, in the form
// the C library gives it: the sizes of the groups from the right, the last
// one repeating ("\3": thousands; "\3\2": 12,34,567), CHAR_MAX ending the
// grouping; no sizes, no grouping.
std::string CountTextWith(int32_t count, std::string_view separator, std::string_view grouping);

#endif  // PEMRICK_LOGACCESS_COUNT_TEXT_H_
