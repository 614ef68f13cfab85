// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/number_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logaccess/zn_ops.h"

namespace {

// Reads a stored value the way the list window does: the left edge from the
// start, then three NextNumber calls and fifteen NextWidth calls.
std::vector<int32_t> ReadGeometry(const std::string& value) {
  std::vector<int32_t> numbers;
  const char* cursor = value.c_str();
  numbers.push_back(Zn().StrToLong(cursor));
  for (int i = 0; i < 3; ++i) numbers.push_back(NextNumber(cursor));
  for (int i = 0; i < 15; ++i) numbers.push_back(NextWidth(cursor));
  return numbers;
}

std::vector<int32_t> Geometry(std::vector<int32_t> head, std::vector<int32_t> widths) {
  while (widths.size() < 15) widths.push_back(64);
  head.insert(head.end(), widths.begin(), widths.end());
  return head;
}

TEST(NumberScan, ReadsStoredGeometries) {
  struct Case {
    const char* value;
    std::vector<int32_t> expected;
  } cases[] = {
      {"0,0,999,420,80,77,57,31,27,52,34,53,31,35,80,175,190,190,9,9",
       Geometry({0, 0, 999, 420}, {80, 77, 57, 31, 27, 52, 34, 53, 31, 35, 80, 175, 190, 190, 9})},
      {"10,20,300,200", Geometry({10, 20, 300, 200}, {})},
      {"10 20 300 200", Geometry({10, 20, 300, 200}, {})},
      {"10;20;300;200", Geometry({10, 20, 300, 200}, {})},
      {"10, ;20 ,,300x200", Geometry({10, 20, 300, 200}, {})},
      {"10\t20\t300\t200", Geometry({10, 20, 300, 200}, {})},  // the tab is no end mark
      // A colon ends NextNumber but only separates for NextWidth.
      {"10:20,300,200", Geometry({10, 0, 0, 0}, {300, 200})},
      {"10,20,300,200,2,1,0,-5,7", Geometry({10, 20, 300, 200}, {2, 64, 64, 64, 7})},
      {"-10,-20,300,200", Geometry({-10, -20, 300, 200}, {})},
      {"10,20\"5,300", Geometry({10, 20, 0, 0}, {300})},
      {"10,20", Geometry({10, 20, 0, 0}, {})},
      {"325,547,435,163,64,64,64,64,64,64,64,64,64,64,64,64,64,64,64,",
       Geometry({325, 547, 435, 163}, {})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadGeometry(c.value), c.expected) << c.value;
  }
}

TEST(NumberScan, StopsAtControlCharactersAndTheEnd) {
  const std::string value = "10,20\n300,200";
  const char* cursor = value.c_str();
  EXPECT_EQ(NextNumber(cursor), 20);
  EXPECT_EQ(NextNumber(cursor), 0);
  EXPECT_EQ(NextWidth(cursor), 64);
  EXPECT_EQ(*cursor, '\n');  // the cursor never passes an end mark
  const std::string empty;
  cursor = empty.c_str();
  EXPECT_EQ(NextNumber(cursor), 0);
  EXPECT_EQ(NextWidth(cursor), 64);
  EXPECT_EQ(cursor, empty.c_str());
}

}  // namespace
