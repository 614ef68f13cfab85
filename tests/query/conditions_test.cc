// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "query/conditions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tables of cases pin down how the texts of a frequency box and a mode box, with an optional set
// of confirmations, become a Conditions value, and how a contact is then held against it.
// DeriveConditions yields a mask, a band code and a mode key; ContactPasses takes that result with
// a contact's own texts and flags. AgreeOver, the bounded text comparison, and the reading and
// writing of confirmation names are tested on their own.
struct BoxCase {
  const char* freq;
  const char* mode;
  int32_t mask;
  // Expected even where the mask has no mode bit: "1CW" sets no condition, yet its text still
  // lands in the key. A key that is filled in therefore does not prove that a mode is asked for;
  // only the mask tells.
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
    // Code and mask must tell the same story: "7" gives a code below kNoBand and the band bit,
    // while "abc" and "7.5" give neither. The test is less-than because band codes can be
    // negative.
    EXPECT_EQ(conditions.BandCode < kNoBand, (c.mask & kBandCondition) != 0);
  }
}

TEST(DeriveConditionsTest, NullTextsReadAsEmptyAndKeyStaysTerminated) {
  Conditions conditions = DeriveConditions(nullptr, nullptr);
  EXPECT_EQ(conditions.FilterMask, 0);
  EXPECT_GE(conditions.BandCode, kNoBand);
  // Four characters are kept of the 26. EXPECT_STREQ reads up to the terminator, so a key filled
  // without one would fail here.
  conditions = DeriveConditions("", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_STREQ(conditions.ModeKey, "ABCD");
}

TEST(AgreeOverTest, StrncmpSemantics) {
  struct {
    const char* a;
    const char* b;
    // The most characters compared, not a length both must have. Texts that end together sooner
    // agree, but "CWR" and "CW" differ at the third character, where one has R and the other its
    // end.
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
    // Swapped, so the order of the arguments cannot matter and a null is also tried as the second
    // one.
    EXPECT_EQ(AgreeOver(c.b, c.a, c.n), c.agree);
  }
}

TEST(ContactPassesTest, BandModeAndConfirmationsByMask) {
  Conditions band = DeriveConditions("7", "");
  Conditions mode = DeriveConditions("", "PSK31");
  Conditions both = DeriveConditions("7", "CW");
  Conditions none = DeriveConditions("", "");
  Conditions card = DeriveConditions("", "", kCardConfirmation);
  // Either confirmation is enough, but band and mode must hold as well: a LoTW contact in CW on 14
  // MHz fails.
  Conditions paperless = DeriveConditions("7", "CW", kLotwConfirmation | kEqslConfirmation);
  // A flag a record may carry that confirms nothing, so it must never satisfy a confirmation
  // condition.
  constexpr uint16_t kDirect = ZN_FLAG_DIRECT;
  struct {
    const Conditions* conditions;
    const char* freq;
    const char* mode;
    uint16_t flags;
    bool passes;
  } cases[] = {
      {&none, nullptr, nullptr, 0, true},
      {&none, "abc", "x", 0, true},
      {&band, "7.050", "SSB", 0, true},
      {&band, "14.074", "SSB", kCardConfirmation, false},
      {&band, "", "SSB", 0, false},
      {&band, nullptr, "SSB", 0, false},
      {&mode, "14", "PSK31", 0, true},
      {&mode, "14", "PSK63", 0, false},
      {&mode, "14", "PSK", 0, false},
      {&mode, "14", nullptr, 0, false},
      {&both, "7.0", "CW", 0, true},
      {&both, "7.0", "CWR", 0, false},
      {&both, "14", "CW", 0, false},
      {&both, "7.2", "SSB", 0, false},
      {&card, "14", "SSB", kCardConfirmation, true},
      {&card, "14", "SSB", kCardConfirmation | kLotwConfirmation, true},
      {&card, "14", "SSB", kLotwConfirmation | kEqslConfirmation | kDirect, false},
      {&card, "14", "SSB", 0, false},
      {&paperless, "7.0", "CW", kEqslConfirmation, true},
      {&paperless, "7.0", "CW", kLotwConfirmation, true},
      {&paperless, "7.0", "CW", kCardConfirmation | kDirect, false},
      {&paperless, "14", "CW", kLotwConfirmation, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.freq ? c.freq : "(null)") + " " + (c.mode ? c.mode : "(null)") +
                 " flags " + std::to_string(c.flags));
    EXPECT_EQ(ContactPasses(*c.conditions, c.freq, c.mode, c.flags), c.passes);
  }
  // The set alone sets the mask's bit; bits that are no confirmation are
  // dropped.
  EXPECT_EQ(card.FilterMask, kConfirmationCondition);
  EXPECT_EQ(DeriveConditions("", "", kDirect).FilterMask, 0);
  EXPECT_EQ(paperless.FilterMask, kBandCondition | kModeCondition | kConfirmationCondition);
}

TEST(ConfirmationsTextTest, NamesReadInAnyCaseAndWrittenInOneOrder) {
  struct {
    const char* text;
    bool ok;
    uint16_t set;
    const char* written;
  } cases[] = {
      {"", true, 0, ""},
      {"card", true, kCardConfirmation, "card"},
      {"LoTW,eQSL", true, kLotwConfirmation | kEqslConfirmation, "lotw,eqsl"},
      {" eqsl , CARD ,", true, kCardConfirmation | kEqslConfirmation, "card,eqsl"},
      {"lotw,lotw", true, kLotwConfirmation, "lotw"},
      {"eqsl,lotw,card", true, kAnyConfirmation, "card,lotw,eqsl"},
      {"paper", false, 0, ""},
      {"card,qrz", false, 0, ""},
      {"card;lotw", false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Preset to a value that no failing row should change, so a partial result written before the
    // unknown name is met, as "card" in "card,qrz", would show.
    uint16_t set = 0xFFFF;
    std::string unknown;
    EXPECT_EQ(ParseConfirmations(c.text, &set, &unknown), c.ok);
    if (c.ok) {
      EXPECT_EQ(set, c.set);
      // Writing follows a fixed order, not that of the input: "eqsl,lotw,card" comes back as
      // "card,lotw,eqsl", and a name given twice comes back once.
      EXPECT_EQ(ConfirmationsText(set), c.written);
    } else {
      EXPECT_EQ(set, 0xFFFF);  // untouched
      EXPECT_FALSE(unknown.empty());
    }
  }
}

}  // namespace
