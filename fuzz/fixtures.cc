// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/fixtures.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/support.h"
#include "tests/support/log_files.h"

namespace fuzz {
namespace {

// Aborting stops the process at once, so a target does not go on with a sample that was never
// written.
void Must(const zarnel50::Status& s) {
  if (!s.ok()) {
    std::fprintf(stderr, "fixture: %s\n", s.ToString().c_str());
    std::abort();
  }
}

// Writes a sample file into the scratch folder's "fixed" folder.
std::string WriteFixed(const char* name, void (*write)(const std::string& path)) {
  std::string dir = ScratchFile("fixed");
  // The result is ignored because the folder may exist already: both samples go into it, which
  // puts the user list beside the log.
  mkdir(dir.c_str(), 0755);
  std::string path = dir + "/" + name;
  write(path);
  return path;
}

}  // namespace

// The contacts cover edge cases: one call sign twice, the same six characters again with a suffix,
// times at both ends of the day, and empty texts, down to a last contact without frequency or
// mode.
void WriteSampleLog(const std::string& mst_path) {
  // Texts in CP932: 山田 太郎 東京 (double-byte), a half-width kana name, an
  // 18-byte call sign and one with a portable suffix.
  const std::vector<testsupport::QsoTexts> qsos = {
      {"JA1ABC", "24/01/02", "09:15", "1001", "PM95", "J", 0x08, "599", "599", "7.050", "CW",
       "\x8e\x52\x93\x63", "\x93\x8c\x8b\x9e", "first", ""},
      {"JR2AB", "24/01/03", "10:00", "", "PM85", "", 0x10, "59", "59", "14.074", "FT8",
       "\xc0\xdb\xb3", "", "", "r2"},
      {"JA1ABC/1", "24/02/01", "23:59", "1002", "", "JE", 0x20, "599", "579", "21.200", "SSB",
       "\x91\xbe\x98\x59", "Tokyo", "", ""},
      {"JH1XYZ", "24/03/04", "00:00", "", "QM06", "", 0x78, "5NN", "5NN", "144.10", "CW", "", "",
       "remarks one", "remarks two"},
      {"7K1ABCDEFGHIJKLMNO", "24/04/05", "12:34", "", "", "", 0, "59", "59", "430", "FM", "x", "y",
       "", ""},
      {"JA1ABC", "24/05/06", "18:00", "1001", "PM95", "", 0, "599", "599", "", "", "", "", "", ""},
  };
  Must(testsupport::WriteLog(mst_path, qsos, /*replace=*/true));
}

void WriteSampleUsers(const std::string& usr_path) {
  // The entries are chosen against the sample log: three call signs occur there as they stand,
  // "7K1ABC" is just the first six characters of the 18-byte one, and "JA1ABCDEF" goes on past a
  // logged call. "JA1ABC" is listed twice with different names, and one name is empty.
  const std::vector<zarnel50::UserEntry> users = {
      {"JA1ABC", "\x8e\x52\x93\x63"},
      {"JR2AB", "Taro"},
      {"JH1XYZ", "\x91\xbe\x98\x59\x82\xc5\x82\xb7\x82\xe6\x82\xeb\x82\xb5\x82\xad"},
      {"JA1ABCDEF", "long"},
      {"7K1ABC", ""},
      {"JA1ABC", "twice"},
  };
  Must(testsupport::WriteUsers(usr_path, users, /*replace=*/true));
}

const std::string& FixedLog() {
  // The static is initialised on the first call, so the file is written once per process and later
  // calls return the same path without touching it.
  static const std::string path = WriteFixed("sample.mst", WriteSampleLog);
  return path;
}

const std::string& FixedUsers() {
  static const std::string path = WriteFixed("UserList.usr", WriteSampleUsers);
  return path;
}

}  // namespace fuzz
