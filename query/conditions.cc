// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "query/conditions.h"

#include <cstring>

#include "logaccess/zn_ops.h"

// Turns the two box texts and the chosen confirmations into a mask with the values it guards, then
// tests single contacts or whole classes against them. The tests look at a value only when its
// mask bit is set, so mask and values must change together, as they do here. Confirmation sets are
// written and parsed through one shared table of names, so a written set parses back to the same
// bits.
Conditions DeriveConditions(const char* freq_text, const char* mode_text, uint16_t confirmations) {
  Conditions c;
  c.BandCode = Zn().FreqPCheck(OrEmpty(freq_text));
  // The key holds the first four bytes as they stand; the rest of the buffer
  // stays zero, so the key is always terminated.
  memcpy(c.ModeKey, OrEmpty(mode_text), ModeKeyLength(mode_text));
  c.FilterMask = 0;
  if (c.BandCode < kNoBand) c.FilterMask |= kBandCondition;
  // A text such as "ssb" or " CW" leaves the mode open, since its first byte is not a capital
  // letter.
  if (SetsModeCondition(c.ModeKey)) c.FilterMask |= kModeCondition;
  // Masked before the test below, so that other flag bits passed in cannot switch the condition on
  // by themselves.
  c.Confirmations = confirmations & kAnyConfirmation;
  if (c.Confirmations != 0) c.FilterMask |= kConfirmationCondition;
  return c;
}

size_t ModeKeyLength(const char* mode) { return strnlen(OrEmpty(mode), kModeKeyLength); }

bool AgreeOver(const char* a, const char* b, size_t n) {
  return strncmp(OrEmpty(a), OrEmpty(b), n) == 0;
}

bool ContactPasses(const Conditions& conditions, const char* freq, const char* mode,
                   uint16_t flags) {
  if ((conditions.FilterMask & kBandCondition) &&
      Zn().FreqPCheck(OrEmpty(freq)) != conditions.BandCode) {
    return false;
  }
  // Over 4 bytes the key "RTTY" also takes the mode "RTTY-R", but "CW" does not take "CWR": the
  // key's terminating zero is compared too.
  if ((conditions.FilterMask & kModeCondition) &&
      !AgreeOver(mode, conditions.ModeKey, kModeKeyLength)) {
    return false;
  }
  if ((conditions.FilterMask & kConfirmationCondition) && (flags & conditions.Confirmations) == 0) {
    return false;
  }
  return true;
}

bool ClassPasses(const Conditions& conditions, int32_t band_code, const char* mode_key,
                 uint16_t confirmations) {
  if ((conditions.FilterMask & kBandCondition) && band_code != conditions.BandCode) return false;
  if ((conditions.FilterMask & kModeCondition) &&
      !AgreeOver(mode_key, conditions.ModeKey, kModeKeyLength)) {
    return false;
  }
  if ((conditions.FilterMask & kConfirmationCondition) &&
      (confirmations & conditions.Confirmations) == 0) {
    return false;
  }
  return true;
}

namespace {

struct ConfirmationName {
  const char* name;
  uint16_t bit;
};
// Names must be lower case, as ParseConfirmations lowers its input before comparing; the order
// here is the order of the written text.
constexpr ConfirmationName kConfirmationNames[] = {
    {"card", kCardConfirmation},
    {"lotw", kLotwConfirmation},
    {"eqsl", kEqslConfirmation},
};

}  // namespace

std::string ConfirmationsText(uint16_t confirmations) {
  std::string text;
  for (const ConfirmationName& n : kConfirmationNames) {
    if ((confirmations & n.bit) == 0) continue;
    if (!text.empty()) text += ',';
    text += n.name;
  }
  return text;
}

bool ParseConfirmations(std::string_view text, uint16_t* confirmations, std::string* unknown) {
  // Gathered apart and stored only after the last name; a repeated name sets the same bit again,
  // and an empty text stores 0.
  uint16_t set = 0;
  while (!text.empty()) {
    size_t comma = text.find(',');
    // Without a comma, npos makes substr take all that is left.
    std::string_view name = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name.empty()) continue;
    // Lowered in a copy, so that an unknown name is reported in its own spelling.
    std::string lower(name);
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    bool known = false;
    for (const ConfirmationName& n : kConfirmationNames) {
      if (lower == n.name) {
        set |= n.bit;
        known = true;
      }
    }
    if (!known) {
      if (unknown) *unknown = std::string(name);
      return false;
    }
  }
  *confirmations = set;
  return true;
}
