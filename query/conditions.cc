#include "query/conditions.h"

#include <cstring>

#include "logaccess/zn_ops.h"

Conditions DeriveConditions(const char* freq_text, const char* mode_text) {
  Conditions c;
  c.BandCode = Zn().FreqPCheck(OrEmpty(freq_text));
  // The key holds the first four bytes as they stand; the rest of the buffer
  // stays zero, so the key is always terminated.
  memcpy(c.ModeKey, OrEmpty(mode_text), ModeKeyLength(mode_text));
  c.FilterMask = 0;
  if (c.BandCode < kNoBand) c.FilterMask |= kBandCondition;
  if (SetsModeCondition(c.ModeKey)) c.FilterMask |= kModeCondition;
  return c;
}

size_t ModeKeyLength(const char* mode) { return strnlen(OrEmpty(mode), kModeKeyLength); }

bool AgreeOver(const char* a, const char* b, size_t n) {
  return strncmp(OrEmpty(a), OrEmpty(b), n) == 0;
}

bool ContactPasses(const Conditions& conditions, const char* freq, const char* mode) {
  if ((conditions.FilterMask & kBandCondition) &&
      Zn().FreqPCheck(OrEmpty(freq)) != conditions.BandCode) {
    return false;
  }
  if ((conditions.FilterMask & kModeCondition) &&
      !AgreeOver(mode, conditions.ModeKey, kModeKeyLength)) {
    return false;
  }
  return true;
}

bool ClassPasses(const Conditions& conditions, int32_t band_code, const char* mode_key) {
  if ((conditions.FilterMask & kBandCondition) && band_code != conditions.BandCode) return false;
  if ((conditions.FilterMask & kModeCondition) &&
      !AgreeOver(mode_key, conditions.ModeKey, kModeKeyLength)) {
    return false;
  }
  return true;
}
