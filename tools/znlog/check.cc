// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// check: reads every byte of the given library files and names each
// damaged place.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/znlog/commands.h"
#include "zarnel50_writer.h"

namespace znlog {

int Check(const Options& options) {
  bool all_sound = true;
  for (const std::string& path : options.operands) {
    std::vector<std::string> damage;
    std::string note;
    zarnel50::Status s = zarnel50::CheckFile(path, &damage, &note);
    if (!s.ok()) {
      Complain(s.ToString());
      all_sound = false;
      continue;
    }
    if (damage.empty()) {
      std::printf("%s: sound%s%s\n", path.c_str(), note.empty() ? "" : " (",
                  note.empty() ? "" : (note + ")").c_str());
      continue;
    }
    all_sound = false;
    for (const std::string& place : damage) {
      std::printf("%s: damaged: %s\n", path.c_str(), place.c_str());
    }
  }
  return all_sound ? 0 : 1;
}

}  // namespace znlog
