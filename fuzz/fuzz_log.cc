// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fuzz_log - a log and its index from the input, then a random walk of the
// sixteen operations and the program's own walks over it.
//
// Input: operation script, "#ZN#CUT#", the ".mst" bytes, "#ZN#CUT#", the
// ".ndx" bytes (without the third section there is no index).  The script's
// first byte repairs headers after a mutation (fuzz::RepairHeader): bits 0-1
// the log's, bits 2-3 the index's; bit 4 the index's tally section
// (fuzz::RepairTally); bit 5 the checks of both (fuzz::RepairChecks).  The user list beside it is
// the sample.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fixtures.h"
#include "fuzz/op_walk.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string users = fuzz::FixedUsers();
  static const std::string mst_path = fuzz::ScratchFile("log.mst");
  static const std::string ndx_path = fuzz::ScratchFile("log.ndx");
  auto parts = fuzz::Sections(data, size, 3);
  std::string_view script = parts[0];
  uint8_t repair = script.empty() ? 0 : static_cast<uint8_t>(script[0]);
  if (!script.empty()) script.remove_prefix(1);
  std::string mst(parts.size() > 1 ? parts[1] : std::string_view());
  fuzz::RepairHeader(&mst, repair & 3, /*index=*/false, nullptr);
  if (repair & 0x20) fuzz::RepairChecks(&mst);
  fuzz::WriteFile(mst_path, mst);
  if (parts.size() > 2) {
    std::string ndx(parts[2]);
    fuzz::RepairHeader(&ndx, (repair >> 2) & 3, /*index=*/true, &mst);
    if (repair & 0x10) fuzz::RepairTally(&ndx);
    if (repair & 0x20) fuzz::RepairChecks(&ndx);
    fuzz::WriteFile(ndx_path, ndx);
  } else {
    fuzz::RemoveFile(ndx_path);
  }
  fuzz::RunOperations({mst_path, users}, script);
  return 0;
}
