// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fixtures.h - the small log and user list the fuzz targets start from,
// written by the library's own writer: the seeds of the two file targets,
// and the fixed other file of each (the user list beside a fuzzed log, the
// log beside a fuzzed user list).
#ifndef PEMRICK_FUZZ_FIXTURES_H_
#define PEMRICK_FUZZ_FIXTURES_H_

#include <string>

namespace fuzz {

// Writes the sample log (with its index) or user list (with its index) at
// path; aborts when the writer fails.
void WriteSampleLog(const std::string& mst_path);
void WriteSampleUsers(const std::string& usr_path);

// The sample files in the scratch folder, written on first use.
const std::string& FixedLog();    // .../fixed/sample.mst
const std::string& FixedUsers();  // .../fixed/UserList.usr

}  // namespace fuzz

#endif  // PEMRICK_FUZZ_FIXTURES_H_
