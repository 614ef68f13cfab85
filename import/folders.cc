// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace importer {

std::string FolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // A file directly in the root, "/a": the substr below would give an empty string.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

zarnel50::Status MakeFolders(const std::string& path, std::vector<std::string>* made) {
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat st;
  // An empty path needs no folder. It is tested before stat and again below, so st is read only
  // once stat has filled it.
  if (folder.empty() || stat(folder.c_str(), &st) == 0) {
    if (folder.empty() || S_ISDIR(st.st_mode)) return zarnel50::Status::OK();
    return zarnel50::Status::IOError(folder + ": not a folder");
  }
  // The parents first, from the outermost missing one in.
  std::string parent = FolderOfPath(folder);
  // Each parent is shorter, so the recursion ends. With only "a" there, "a/b/c" makes and notes
  // "a/b" first, then "a/b/c".
  if (parent != folder && parent != "." && parent != "/") {
    zarnel50::Status s = MakeFolders(parent, made);
    if (!s.ok()) return s;
  }
  if (mkdir(folder.c_str(), 0777) != 0) {
    // Not added to *made, so RemoveMadeFolders does not touch it.
    if (errno == EEXIST) return zarnel50::Status::OK();  // made meanwhile
    return zarnel50::Status::IOError("cannot make the folder " + folder + ": " +
                                     std::strerror(errno));
  }
  made->push_back(folder);
  return zarnel50::Status::OK();
}

void RemoveMadeFolders(const std::vector<std::string>& made) {
  // rmdir refuses a folder with something in it; that failure is ignored and the folder stays.
  for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
}

}  // namespace importer
