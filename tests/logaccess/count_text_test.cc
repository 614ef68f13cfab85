// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logaccess/count_text.h"

#include <gtest/gtest.h>

namespace {

TEST(CountText, GroupsDigitsWithTheSeparator) {
  struct Case {
    int32_t count;
    const char* sep;
    const char* grouping;
    const char* text;
  } cases[] = {
      {0, ",", "\3", "0"},
      {7, ",", "\3", "7"},
      {999, ",", "\3", "999"},
      {1000, ",", "\3", "1,000"},
      {1234, ",", "\3", "1,234"},
      {12345, ",", "\3", "12,345"},
      {1234567, ".", "\3", "1.234.567"},
      {-1234, ",", "\3", "-1,234"},
      {-999, ",", "\3", "-999"},
      {INT32_MIN, ",", "\3", "-2,147,483,648"},
      {INT32_MAX, ",", "\3", "2,147,483,647"},
      {1234567, ",", "\4", "123,4567"},
      {1234567, ",", "\3\2", "12,34,567"},   // the last size repeats
      {1234567, ",", "\3\177", "1234,567"},  // CHAR_MAX: no more groups
      {1234567, ",", "", "1234567"},         // no grouping
      {1234, "\x81\x43", "\3",
       "1\x81\x43"
       "234"},  // a double-byte separator
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountTextWith(c.count, c.sep, c.grouping), c.text) << c.count << " " << c.grouping;
  }
}

TEST(CountText, UsesACommaWhereTheLocaleHasNoSeparator) {
  // The test runs in the C locale (ctest's environment), which defines none.
  EXPECT_EQ(CountText(1234), "1,234");
  EXPECT_EQ(CountText(987), "987");
}

}  // namespace
