// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "query/mode_names.h"

#include <cstring>
#include <string_view>

#include "logaccess/zn_ops.h"
#include "query/conditions.h"

// Gathers the log's modes so that a key cut to full length can be shown as the mode it came from.
// ModeNames passes each record's mode to See, which keeps the first name under a key and marks the
// key when a different name follows. NamesOf then gives that name, or the key itself where it is
// marked or was not met. Trailing blanks after the key are dropped first, so padding alone does
// not make two names differ.
void ModeNameFinder::See(const char* mode) {
  if (mode == nullptr) return;
  const size_t key_length = ModeKeyLength(mode);
  if (key_length < kModeKeyLength) return;  // a whole mode
  std::string_view name(mode, std::strlen(mode));
  while (name.size() > key_length && name.back() == ' ') name.remove_suffix(1);
  const std::string_view key = name.substr(0, key_length);
  auto it = modes_.find(key);
  if (it == modes_.end()) {
    modes_.emplace(std::string(key), Seen{std::string(name), false});
  } else if (!it->second.several && it->second.name != name) {
    it->second.several = true;
  }
}

std::vector<std::string> ModeNameFinder::NamesOf(const std::vector<std::string>& keys) const {
  std::vector<std::string> names;
  names.reserve(keys.size());
  for (const std::string& key : keys) {
    auto it = modes_.find(key);
    names.push_back(it == modes_.end() || it->second.several ? key : it->second.name);
  }
  return names;
}

std::vector<std::string> ModeNames(LogBlock* log, const std::vector<std::string>& keys) {
  bool any_full_key = false;
  for (const std::string& key : keys) any_full_key = any_full_key || key.size() >= kModeKeyLength;
  if (!any_full_key) return keys;
  const ZnOps& zn = Zn();
  ModeNameFinder finder;
  for (int32_t n = 1;; ++n) {
    if (zn.ZNW_read(log, n, ZN_READ_MODE) != 0) break;
    finder.See(log->Current.Mode);
    // Stops here because ++n would overflow.
    if (n == INT32_MAX) break;
  }
  return finder.NamesOf(keys);
}
