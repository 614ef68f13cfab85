/*
 * Checks how a frequency text and a mode text turn into filter conditions, and how a contact is
 * then held against them. DeriveConditions makes the mask, band code and mode key, and
 * ContactPasses reads them, so the last test feeds results of the one into the other. AgreeOver,
 * the bounded text comparison, is tested by itself. The tests walk tables and trace the inputs, so
 * a failure names its row.
 */
#include "query/conditions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The key is expected even where the mask has no mode bit: "1CW" gives mask 0 and still the key
// "1CW".
struct BoxCase {
  const char* freq;
  const char* mode;
  int32_t mask;
  const char* key;
};

TEST(DeriveConditionsTest, MaskAndKeyFromTheTwoBoxes) {
  const BoxCase cases[] = {
      {"", "", 0, ""},
      {"7", "", kBandCondition, ""},
      {"14.074", "", kBandCondition, ""},
      {"", "CW", kModeCondition, "CW"},
      {"", "PSK31", kModeCondition, "PSK3"},
      {"", "CW ", kModeCondition, "CW "},
      {"7", "CW", kBandCondition | kModeCondition, "CW"},
      {"", "1CW", 0, "1CW"},  // a digit first: no mode condition
      {"", " CW", 0, " CW"},  // a blank first
      {"", "cw", 0, "cw"},    // the box upper-cases; lower case is no mode
      {"", "@X", 0, "@X"},    // just below "A"
      {"", "[X", 0, "[X"},    // just above "Z"
      {"", "Z", kModeCondition, "Z"},
      {"abc", "SSB", kModeCondition, "SSB"},  // names no band
      {"7.5", "", 0, ""},                     // between bands
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(std::string("freq '") + c.freq + "' mode '" + c.mode + "'");
    Conditions conditions = DeriveConditions(c.freq, c.mode);
    EXPECT_EQ(conditions.FilterMask, c.mask);
    EXPECT_STREQ(conditions.ModeKey, c.key);
    // The table holds no band code. It must lie below kNoBand exactly when the band bit is set, so
    // "7.5" with mask 0 must give kNoBand or more.
    EXPECT_EQ(conditions.BandCode < kNoBand, (c.mask & kBandCondition) != 0);
  }
}

TEST(DeriveConditionsTest, NullTextsReadAsEmptyAndKeyStaysTerminated) {
  Conditions conditions = DeriveConditions(nullptr, nullptr);
  EXPECT_EQ(conditions.FilterMask, 0);
  EXPECT_GE(conditions.BandCode, kNoBand);
  // Of 26 letters four remain, and the comparison also needs the terminator right behind "ABCD".
  conditions = DeriveConditions("", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_STREQ(conditions.ModeKey, "ABCD");
}

TEST(AgreeOverTest, StrncmpSemantics) {
  struct {
    const char* a;
    const char* b;
    // The end of a text counts as a character: over 6, "JA1AB/1" and "JA1AB" differ at the sixth,
    // a slash against the terminator.
    size_t n;
    bool agree;
  } cases[] = {
      {"JA1ABC", "JA1ABC", 6, true},  {"JA1ABC/1", "JA1ABC", 6, true},
      {"JA1ABCD", "JA1ABC", 6, true}, {"JA1AB", "JA1ABC", 6, false},
      {"JA1AB/1", "JA1AB", 6, false}, {"JA1AB", "JA1AB", 6, true},
      {"ja1abc", "JA1ABC", 6, false}, {"", "", 6, true},
      {"PSK31", "PSK3", 4, true},     {"PSK63", "PSK3", 4, false},
      {"CWR", "CW", 4, false},        {"CW", "CW", 4, true},
      {nullptr, "", 4, true},         {nullptr, "CW", 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + c.b);
    EXPECT_EQ(AgreeOver(c.a, c.b, c.n), c.agree);
    // Swapped arguments must give the same answer; this also puts the null text second.
    EXPECT_EQ(AgreeOver(c.b, c.a, c.n), c.agree);
  }
}

TEST(ContactPassesTest, BandThenModeByMask) {
  Conditions band = DeriveConditions("7", "");
  Conditions mode = DeriveConditions("", "PSK31");
  // "CW" is shorter than the four characters compared, so "CWR" must fail at its third.
  Conditions both = DeriveConditions("7", "CW");
  Conditions none = DeriveConditions("", "");
  struct {
    const Conditions* conditions;
    const char* freq;
    const char* mode;
    bool passes;
  } cases[] = {
      {&none, nullptr, nullptr, true}, {&none, "abc", "x", true},
      {&band, "7.050", "SSB", true},   {&band, "14.074", "SSB", false},
      {&band, "", "SSB", false},       {&band, nullptr, "SSB", false},
      {&mode, "14", "PSK31", true},    {&mode, "14", "PSK63", false},
      {&mode, "14", "PSK", false},     {&mode, "14", nullptr, false},
      {&both, "7.0", "CW", true},      {&both, "7.0", "CWR", false},
      {&both, "14", "CW", false},      {&both, "7.2", "SSB", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.freq ? c.freq : "(null)") + " " + (c.mode ? c.mode : "(null)"));
    EXPECT_EQ(ContactPasses(*c.conditions, c.freq, c.mode), c.passes);
  }
}

}  // namespace
