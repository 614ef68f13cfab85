// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The call-key table: each key finds the value stored for it, through
// growth, through probe sequences that wrap around the end of the slots,
// and for the smallest and largest keys; a key never stored finds nothing.
#include "zarnel50/src/call_key_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using zarnel50::CallKeyTable;

struct Value {
  uint32_t a;
  uint64_t b;
};

// Keys whose home slot in a table of 16 slots is the last one: their probe
// sequences wrap to slot 0.
std::vector<uint64_t> KeysHomingAtTheLastOf16(size_t n) {
  std::vector<uint64_t> keys;
  for (uint64_t k = 0; keys.size() < n; ++k) {
    if ((k * 0x9E3779B97F4A7C15ull) >> 60 == 15) keys.push_back(k);
  }
  return keys;
}

TEST(CallKeyTable, FindsWhatWasStoredForEachKey) {
  std::mt19937_64 rng(5);
  std::vector<uint64_t> keys = {0, 1, CallKeyTable<Value>::kKeyMask};
  for (int i = 0; i < 20000; ++i) keys.push_back(rng() & CallKeyTable<Value>::kKeyMask);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

  CallKeyTable<Value> table;
  ASSERT_TRUE(table.Reset(16));  // grows many times on the way
  for (uint64_t k : keys) {
    bool added = false;
    Value* v = table.Insert(k, &added);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(added);
    EXPECT_EQ(v->a, 0u);  // a new key's value starts as zeros
    EXPECT_EQ(v->b, 0u);
    *v = Value{static_cast<uint32_t>(k), ~k};
  }
  // Inserting a key again gives its value, not a second slot.
  bool added = true;
  Value* again = table.Insert(keys[7], &added);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(added);
  EXPECT_EQ(again->b, ~keys[7]);
  EXPECT_EQ(table.size(), keys.size());

  ASSERT_TRUE(table.Seal());
  for (uint64_t k : keys) {
    const Value* v = table.Find(k);
    ASSERT_NE(v, nullptr) << k;
    ASSERT_EQ(v->a, static_cast<uint32_t>(k));
    ASSERT_EQ(v->b, ~k);
  }
  for (int i = 0; i < 20000; ++i) {
    uint64_t k = rng() & CallKeyTable<Value>::kKeyMask;
    if (!std::binary_search(keys.begin(), keys.end(), k)) {
      ASSERT_EQ(table.Find(k), nullptr) << k;
    }
  }
}

TEST(CallKeyTable, ProbesWrapAroundTheEnd) {
  // Twelve keys share the last slot of 16 (4/5 full, no growth yet): eleven
  // of them stand in slots 0 to 10.  A key that is not there but homes at
  // slot 15 too, and that the filter lets through, is told apart from all
  // of them by the probe.
  std::vector<uint64_t> keys = KeysHomingAtTheLastOf16(12);
  zarnel50::CallKeyFilter same_filter;
  ASSERT_TRUE(same_filter.Reset(keys.size()));
  for (uint64_t k : keys) same_filter.Add(k);
  uint64_t absent = 0;
  for (uint64_t k : KeysHomingAtTheLastOf16(5000)) {
    if (std::find(keys.begin(), keys.end(), k) == keys.end() && same_filter.MayHold(k)) {
      absent = k;
      break;
    }
  }
  ASSERT_NE(absent, 0u);

  CallKeyTable<uint32_t> table;
  ASSERT_TRUE(table.Reset(16));
  for (size_t i = 0; i < keys.size(); ++i) {
    bool added = false;
    *table.Insert(keys[i], &added) = static_cast<uint32_t>(i + 1);
    ASSERT_TRUE(added);
  }
  ASSERT_EQ(table.bytes(), 16u * 12u);  // still 16 slots of 12 bytes (no filter yet)
  ASSERT_TRUE(table.Seal());
  for (size_t i = 0; i < keys.size(); ++i) {
    const uint32_t* v = table.Find(keys[i]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(*v, i + 1);
  }
  EXPECT_EQ(table.Find(absent), nullptr);
}

TEST(CallKeyTable, AnEmptyOrResetTableFindsNothing) {
  CallKeyTable<uint32_t> table;
  ASSERT_TRUE(table.Reset(100));
  bool added;
  *table.Insert(42, &added) = 7;
  ASSERT_TRUE(table.Reset(100));
  ASSERT_TRUE(table.Seal());
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.Find(42), nullptr);
  EXPECT_EQ(table.Find(0), nullptr);
}

}  // namespace
