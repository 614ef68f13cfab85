// conditions.h - the band and mode condition under which the award count and
// the contact list take a contact, derived from the main window's frequency
// and mode boxes.
#ifndef PEMRICK_QUERY_CONDITIONS_H_
#define PEMRICK_QUERY_CONDITIONS_H_

#include <cstddef>
#include <cstdint>

#include "zarnel50.h"

// Bits of FilterMask.
inline constexpr int32_t kBandCondition = 1;
inline constexpr int32_t kModeCondition = 2;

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
  int32_t FilterMask = 0;           // kBandCondition | kModeCondition, as they apply
};

// The conditions for the two box texts (CP932, zero-terminated; null reads as
// empty), in this order: the band code, the mode key, then the mask: band
// when the code names a band, mode when the key starts with "A" to "Z".
Conditions DeriveConditions(const char* freq_text, const char* mode_text);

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
// empty): with the band condition FreqPCheck of the frequency must give the
// chosen band code; with the mode condition the mode must agree with the key
// over 4 bytes.  The band is tested first.  Mask 0 passes every contact.
bool ContactPasses(const Conditions& conditions, const char* freq, const char* mode);

// ContactPasses for every contact of a class: its band code (FreqPCheck of
// its frequency) and its mode key (the first up to 4 bytes of its mode,
// zero-terminated).  Equal to ContactPasses of each contact of the class,
// since the band test compares the code and the mode test looks at no more
// than the first 4 bytes.
bool ClassPasses(const Conditions& conditions, int32_t band_code, const char* mode_key);

#endif  // PEMRICK_QUERY_CONDITIONS_H_
