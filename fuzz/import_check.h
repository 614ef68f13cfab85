// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// import_check.h - what every import promises about the files it wrote:
// the log or user list opens, holds exactly the records or users it
// imported, and every one of them reads back whole.
#ifndef PEMRICK_FUZZ_IMPORT_CHECK_H_
#define PEMRICK_FUZZ_IMPORT_CHECK_H_

#include <cstdint>
#include <string>

namespace fuzz {

void CheckImportedLog(const std::string& mst_path, int64_t imported);
void CheckImportedUsers(const std::string& usr_path, int64_t imported);

}  // namespace fuzz

#endif  // PEMRICK_FUZZ_IMPORT_CHECK_H_
