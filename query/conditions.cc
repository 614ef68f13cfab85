/*
 * Turns two box texts into a band and mode filter and applies it to single contacts or whole
 * classes. DeriveConditions fills a Conditions; ContactPasses tests raw texts against it, while
 * ClassPasses takes a band code and mode key already worked out. ClassPassTable runs ClassPasses
 * over a log's classes, and its empty result means there is no table to go by.
 */
#include "query/conditions.h"

#include <cstring>

#include "logaccess/zn_ops.h"

namespace {

const char* OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

Conditions DeriveConditions(const char* freq_text, const char* mode_text) {
  Conditions c;
  c.BandCode = Zn().FreqPCheck(OrEmpty(freq_text));
  // The key holds the first four bytes as they stand; the rest of the buffer
  // stays zero, so the key is always terminated.
  memcpy(c.ModeKey, OrEmpty(mode_text), ModeKeyLength(mode_text));
  c.FilterMask = 0;
  if (c.BandCode < kNoBand) c.FilterMask |= kBandCondition;
  // The mode "CW" with a frequency that names no band gives mask 2; an empty or lower-case mode
  // leaves its bit clear.
  if (SetsModeCondition(c.ModeKey)) c.FilterMask |= kModeCondition;
  return c;
}

size_t ModeKeyLength(const char* mode) { return strnlen(OrEmpty(mode), kModeKeyLength); }

// Over 4 bytes "RTTY" agrees with "RTTYX", but "SSB" does not agree with "SSBX", as the terminator
// is compared too.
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

std::vector<unsigned char> ClassPassTable(LogBlock* log, const Conditions& conditions) {
  const ZnOps& zn = Zn();
  const ZnOps& real = RealZnOps();
  // An operation the walks come to use belongs in this list too, or the table would bypass its
  // replacement.
  if (zn.ZNW_read != real.ZNW_read || zn.ZNW_seek != real.ZNW_seek ||
      zn.ZNW_skip != real.ZNW_skip || zn.idx_search != real.idx_search ||
      zn.idx_next != real.idx_next || zn.Idx_KeyRead != real.Idx_KeyRead ||
      zn.User_Seek != real.User_Seek || zn.FreqPCheck != real.FreqPCheck ||
      zn.ZNT_classes != real.ZNT_classes || zn.ZNT_class != real.ZNT_class ||
      zn.ZNT_tally != real.ZNT_tally || zn.ZNT_tallyv != real.ZNT_tallyv ||
      zn.ZNT_pairs != real.ZNT_pairs || zn.ZNT_scan != real.ZNT_scan ||
      zn.ZNT_usertally != real.ZNT_usertally) {
    return {};
  }
  int32_t classes = zn.ZNT_classes(log);
  std::vector<unsigned char> pass;
  if (classes <= 0) return pass;
  pass.resize(static_cast<size_t>(classes));
  for (int32_t c = 0; c < classes; ++c) {
    int32_t band = 0;
    char mode[5] = {};
    // One unreadable class discards the whole table: entries not yet filled are 0 and would read
    // as rejected.
    if (zn.ZNT_class(log, c, &band, mode) != 0) return {};
    pass[static_cast<size_t>(c)] = ClassPasses(conditions, band, mode) ? 1 : 0;
  }
  return pass;
}
