// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// mode_names.h - the modes of a summary's columns as the operator knows
// them.  A column counts by the mode key, the first 4 bytes of a mode
// ("PSK3" for PSK31); its head shows the one mode of the log that the key
// stands for ("PSK31"), or the key itself where it stands for several
// ("PSK3" for PSK31 and PSK32 both).
#ifndef PEMRICK_QUERY_MODE_NAMES_H_
#define PEMRICK_QUERY_MODE_NAMES_H_

#include <map>
#include <string>
#include <vector>

#include "zarnel50.h"

class ModeNameFinder {
 public:
  // Notes one contact's mode (CP932, zero-terminated; null counts as empty).
  void See(const char* mode);
  // The name of each key (CP932), in the order of `keys`.
  std::vector<std::string> NamesOf(const std::vector<std::string>& keys) const;

 private:
  struct Seen {
    std::string name;      // the first mode with the key
    bool several = false;  // another mode with the same key
  };
  // By key; only keys of a mode key's full length, which may be cut modes.
  std::map<std::string, Seen, std::less<>> modes_;
};

// Reads every record's mode from 1 on with ZNW_read (until a read fails)
// and names `keys` (ModeNameFinder::NamesOf).  Reads nothing when no key is
// as long as a mode key can be, since a shorter key is a whole mode.
std::vector<std::string> ModeNames(LogBlock* log, const std::vector<std::string>& keys);

#endif  // PEMRICK_QUERY_MODE_NAMES_H_
