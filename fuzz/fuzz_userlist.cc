// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fuzz_userlist - a user list and its index from the input, then a random
// walk of the sixteen operations and the program's own walks over it.
//
// Input: operation script, "#ZN#CUT#", the ".usr" bytes, "#ZN#CUT#", the
// ".udx" bytes (without the third section there is no index).  The script's
// first byte repairs headers after a mutation (fuzz::RepairHeader): bits 0-1
// the list's, bits 2-3 the index's; bit 5 the checks of both
// (fuzz::RepairChecks).  The log beside it is the sample.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fixtures.h"
#include "fuzz/op_walk.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string log = fuzz::FixedLog();
  static const std::string usr_path = fuzz::ScratchFile("UserList.usr");
  static const std::string udx_path = fuzz::ScratchFile("UserList.udx");
  auto parts = fuzz::Sections(data, size, 3);
  std::string_view script = parts[0];
  uint8_t repair = script.empty() ? 0 : static_cast<uint8_t>(script[0]);
  if (!script.empty()) script.remove_prefix(1);
  std::string usr(parts.size() > 1 ? parts[1] : std::string_view());
  fuzz::RepairHeader(&usr, repair & 3, /*index=*/false, nullptr);
  if (repair & 0x20) fuzz::RepairChecks(&usr);
  fuzz::WriteFile(usr_path, usr);
  if (parts.size() > 2) {
    std::string udx(parts[2]);
    fuzz::RepairHeader(&udx, (repair >> 2) & 3, /*index=*/true, &usr);
    if (repair & 0x20) fuzz::RepairChecks(&udx);
    fuzz::WriteFile(udx_path, udx);
  } else {
    fuzz::RemoveFile(udx_path);
  }
  fuzz::RunOperations({log, usr_path}, script);
  return 0;
}
