// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// conditions.h - the band, mode and confirmation condition under which the
// questions take a contact: the band and mode derived from the main
// window's frequency and mode boxes, the confirmations the operator chose.
#ifndef PEMRICK_QUERY_CONDITIONS_H_
#define PEMRICK_QUERY_CONDITIONS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zarnel50.h"

// Bits of FilterMask.
inline constexpr int32_t kBandCondition = 1;
inline constexpr int32_t kModeCondition = 2;
inline constexpr int32_t kConfirmationCondition = 4;

// The confirmations a condition can ask for, as the record's Flags carry
// them: a paper card, LoTW, eQSL.
inline constexpr uint16_t kCardConfirmation = ZN_FLAG_CARD;
inline constexpr uint16_t kLotwConfirmation = ZN_FLAG_LOTW;
inline constexpr uint16_t kEqslConfirmation = ZN_FLAG_EQSL;
inline constexpr uint16_t kAnyConfirmation = ZN_CONFIRMATIONS;

// Band codes below this one name a band; FreqPCheck gives this or more for a
// text that names none.
inline constexpr int32_t kNoBand = 16;

inline constexpr size_t kModeKeySize = 20;
inline constexpr size_t kModeKeyLength = 4;

// A text as the conditions read it: null reads as empty.
inline const char* OrEmpty(const char* text) { return text ? text : ""; }

struct Conditions {
  int32_t BandCode = kNoBand;       // FreqPCheck of the frequency box's text
  char ModeKey[kModeKeySize] = {};  // at most the first 4 bytes of the mode box's text
  int32_t FilterMask = 0;           // kBandCondition | kModeCondition | kConfirmationCondition
  // The confirmations of which a contact must carry at least one (bits of
  // kAnyConfirmation); 0, and no kConfirmationCondition, when none is asked.
  uint16_t Confirmations = 0;
};

// The conditions for the two box texts (CP932, zero-terminated; null reads as
// empty) and a set of confirmations, in this order: the band code, the mode
// key, then the mask: band when the code names a band, mode when the key
// starts with "A" to "Z", confirmation when the set (bits outside
// kAnyConfirmation dropped) is not empty.
Conditions DeriveConditions(const char* freq_text, const char* mode_text,
                            uint16_t confirmations = 0);

// The length of a mode text's key: its first 4 bytes, fewer when it ends
// before (null reads as empty).  A contact passes the mode condition of a
// ModeKey exactly when the key of its mode text is that key, byte for byte.
size_t ModeKeyLength(const char* mode);

// True when a mode key sets the mode condition: it starts with "A" to "Z".
inline bool SetsModeCondition(const char* key) { return key[0] >= 'A' && key[0] <= 'Z'; }

// The bounded comparison: true when the two zero-terminated texts agree over
// their first n bytes, or both end at the same place before that (strncmp
// semantics, case-sensitive).  A null text reads as empty.
bool AgreeOver(const char* a, const char* b, size_t n);

// The test of one contact by its frequency and mode texts (null reads as
// empty) and its Flags: with the band condition FreqPCheck of the frequency
// must give the chosen band code; with the mode condition the mode must
// agree with the key over 4 bytes; with the confirmation condition the flags
// must carry one of the chosen confirmations.  The band is tested first.
// Mask 0 passes every contact.
bool ContactPasses(const Conditions& conditions, const char* freq, const char* mode,
                   uint16_t flags);

// ContactPasses for every contact of a class: its band code (FreqPCheck of
// its frequency), its mode key (the first up to 4 bytes of its mode,
// zero-terminated) and its confirmations (Flags & kAnyConfirmation).  Equal
// to ContactPasses of each contact of the class, since the band test
// compares the code, the mode test looks at no more than the first 4 bytes
// and the confirmation test at no other flags.
bool ClassPasses(const Conditions& conditions, int32_t band_code, const char* mode_key,
                 uint16_t confirmations);

// A set of confirmations as the settings and the command line write it:
// the names "card", "lotw" and "eqsl", comma-separated, in that order;
// empty for none.
std::string ConfirmationsText(uint16_t confirmations);

// The set a text names: names as above in any case and order, blanks
// around them allowed, empty names skipped.  False, the set untouched, for
// an unknown name; `unknown` then gets it.
bool ParseConfirmations(std::string_view text, uint16_t* confirmations,
                        std::string* unknown = nullptr);

#endif  // PEMRICK_QUERY_CONDITIONS_H_
