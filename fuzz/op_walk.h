// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// op_walk.h - a random walk of the library's sixteen operations on one log
// and one user list, driven by an operation script, with every promise of
// the interface checked after each step.
#ifndef PEMRICK_FUZZ_OP_WALK_H_
#define PEMRICK_FUZZ_OP_WALK_H_

#include <string>
#include <string_view>

namespace fuzz {

struct WalkFiles {
  std::string mst;  // the log to open (its index beside it)
  std::string usr;  // the user list to open (its index beside it)
};

// Opens both files as the program does, then runs the script: each step's
// first byte picks an operation, the next ones its arguments (record and
// user numbers near the valid ones, keys from the files or the script,
// the fixed mode arguments and now and then others, blocks that are open,
// closed or copied).  Ends with the program's own walks (the award count
// and the contact list scan) and closes both files.
void RunOperations(const WalkFiles& files, std::string_view script);

}  // namespace fuzz

#endif  // PEMRICK_FUZZ_OP_WALK_H_
