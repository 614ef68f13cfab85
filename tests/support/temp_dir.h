// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// temp_dir.h - a fresh folder for one test, removed with everything in it,
// and the few file helpers the tests share.
#ifndef PEMRICK_TESTS_SUPPORT_TEMP_DIR_H_
#define PEMRICK_TESTS_SUPPORT_TEMP_DIR_H_

#include <set>
#include <string>

namespace testsupport {

// A folder under the system's temporary folder ($TMPDIR, else /tmp).  The
// end removes it even where a test took away its permissions.  Throws when
// no folder can be made (the test then fails with that message).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // The names in the folder.
  std::set<std::string> List() const;

  static void Write(const std::string& file, const std::string& bytes);
  static std::string Read(const std::string& file);  // empty when unreadable

 private:
  std::string path_;
};

// The names in a folder ("." and ".." left out); none when it cannot be read.
std::set<std::string> FolderNames(const std::string& dir);

// True when something (a symbolic link too) stands at path.
bool Exists(const std::string& path);

}  // namespace testsupport

#endif  // PEMRICK_TESTS_SUPPORT_TEMP_DIR_H_
