// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/copy_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "import/export_hash.h"
#include "port/files.h"

namespace importer {

// Works out, from an export's path, where the program's copy of it lives. CopyPathOf makes the
// path absolute, CopyFolderOf joins the data folder, a part for the kind, the stem and a hash of
// that absolute path, and CopyFileIn adds the file's name. No files are made here. A change to the
// stem or the hashed text moves the copies, so those made before would not be found.
std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return path;
  return p.lexically_normal().string();
}

std::string StemOf(const std::string& path) {
  std::string name = port::FileNamePart(path);
  size_t dot = name.rfind('.');
  // A dot in first place starts no extension: ".adi" stays whole, while "a.b.adi" gives "a.b".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.size() > 64) {
    // name[n] is the first byte cut off. While it continues a character the cut moves back: with a
    // three-byte character in bytes 63 to 65, n ends at 63 and the whole character goes.
    size_t n = 64;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    name.resize(n);
  }
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  }
  if (name.empty() || name == "." || name == "..") name = "export";
  return name;
}

std::string CopyFolderOf(const std::string& absolute, ExportKind kind,
                         const std::string& data_folder) {
  std::string folder = data_folder.empty() ? DefaultDataFolder() : data_folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const char* sub = kind == ExportKind::kLog ? "/logs/" : "/users/";
  return folder + sub + StemOf(absolute) + "-" + Hex(Fnv1a(absolute.data(), absolute.size()));
}

std::string CopyFileIn(const std::string& folder, const std::string& absolute, ExportKind kind) {
  return folder + "/" + (kind == ExportKind::kLog ? StemOf(absolute) + ".mst" : "UserList.usr");
}

std::string DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    std::string s = xdg;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s + "/pemrick";
  }
  const char* home = std::getenv("HOME");
  std::string h = home != nullptr && home[0] != '\0' ? home : "";
  if (h.empty()) {
    // Without HOME, the user database's entry for the real user id gives the home folder.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
      h = pw->pw_dir;
    }
  }
  while (h.size() > 1 && h.back() == '/') h.pop_back();
  return h + "/.local/share/pemrick";
}

std::string CopyPathOf(const std::string& export_path, ExportKind kind,
                       const std::string& data_folder) {
  std::string absolute = AbsolutePath(export_path);
  return CopyFileIn(CopyFolderOf(absolute, kind, data_folder), absolute, kind);
}

}  // namespace importer
