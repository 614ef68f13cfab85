// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "port/cp932.h"

namespace port {

std::string NativePath(std::string_view cp932_path) {
  std::string raw;
  return NativePath(cp932_path, &raw);
}

std::string NativePath(std::string_view cp932_path, std::string* raw_fallback) {
  raw_fallback->clear();
  bool ascii = true;
  for (unsigned char c : cp932_path) ascii = ascii && c < 0x80;
  // Bytes that are no valid CP932 are returned as given, and raw_fallback stays empty since there
  // is no second form to try.
  if (ascii || !IsValidCp932(cp932_path)) return std::string(cp932_path);
  std::string native = Cp932ToUtf8(cp932_path);
  if (native != cp932_path) *raw_fallback = std::string(cp932_path);
  return native;
}

bool ProgramPath(std::string_view native_path, std::string* cp932_path) {
  return Utf8ToCp932(native_path, cp932_path);
}

std::string ExistingNativePath(std::string_view cp932_path) {
  std::string raw;
  std::string native = NativePath(cp932_path, &raw);
  struct stat st;
  // The bytes as given win only when the converted name is missing and they exist; the second
  // lookup is made only after the first fails.
  if (!raw.empty() && stat(native.c_str(), &st) != 0 && stat(raw.c_str(), &st) == 0) return raw;
  return native;
}

bool FileExists(std::string_view cp932_path) {
  if (cp932_path.empty()) return false;
  struct stat st;
  // stat follows symbolic links, so a link whose target is gone counts as missing.
  return stat(ExistingNativePath(cp932_path).c_str(), &st) == 0;
}

std::string FileVersion(std::string_view cp932_path) {
  struct stat st;
  if (cp932_path.empty() || stat(ExistingNativePath(cp932_path).c_str(), &st) != 0) return "";
  return std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' +
         std::to_string(st.st_size) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
         std::to_string(st.st_mtim.tv_nsec);
}

bool DeleteFile(std::string_view cp932_path) {
  if (cp932_path.empty()) return false;
  // unlink removes a symbolic link itself, not its target, and fails on a folder.
  return unlink(ExistingNativePath(cp932_path).c_str()) == 0;
}

namespace {

// Position of the last "/" of the path, or npos.
size_t LastSlash(std::string_view path) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsCp932LeadByte(static_cast<unsigned char>(path[i]))) {
      // Skips the second byte of the pair, so that it is not compared with "/".
      ++i;
    } else if (path[i] == '/') {
      last = i;
    }
  }
  return last;
}

}  // namespace

std::string ChangeFileExt(std::string_view cp932_path, std::string_view ext) {
  size_t slash = LastSlash(cp932_path);
  size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  size_t dot = std::string_view::npos;
  // The search starts after the last "/", so a dot in a folder name does not count: "/a.d/x" with
  // ".bak" gives "/a.d/x.bak". The last dot decides: "a.tar.gz" with ".txt" gives "a.tar.txt".
  for (size_t i = name_start; i < cp932_path.size(); ++i) {
    if (IsCp932LeadByte(static_cast<unsigned char>(cp932_path[i]))) {
      ++i;
    } else if (cp932_path[i] == '.') {
      dot = i;
    }
  }
  std::string out(cp932_path.substr(0, dot == std::string_view::npos ? cp932_path.size() : dot));
  out += ext;
  return out;
}

std::string FileNamePart(std::string_view cp932_path) {
  size_t slash = LastSlash(cp932_path);
  return std::string(slash == std::string_view::npos ? cp932_path : cp932_path.substr(slash + 1));
}

std::string DirectoryPart(std::string_view cp932_path) {
  size_t slash = LastSlash(cp932_path);
  if (slash == std::string_view::npos) return std::string();
  // The root keeps its "/", and so does a folder name ending in "//".
  if (slash == 0 || cp932_path[slash - 1] == '/') {
    return std::string(cp932_path.substr(0, slash + 1));
  }
  return std::string(cp932_path.substr(0, slash));
}

bool FileBehindLink(const std::string& native, std::string* target) {
  struct stat st;
  // lstat looks at the link itself. A name that does not exist yet is no failure: it is its own
  // target, so a new file can be written there.
  if (lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
    *target = native;
    return true;
  }
  char* real = realpath(native.c_str(), nullptr);
  // Null for a link that dangles or loops. Otherwise realpath has allocated the text, which is
  // freed after the copy.
  if (real == nullptr) return false;
  *target = real;
  free(real);
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a failure too, or the loop might not end.
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

bool ReplaceFile(const std::string& native, std::string_view bytes, bool existed,
                 unsigned int mode) {
  size_t slash = native.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : native.substr(0, slash));
  std::string base = slash == std::string::npos ? native : native.substr(slash + 1);
  // The temporary file lies in the same folder because rename cannot cross file systems: "/d/log"
  // is written as "/d/.log." and six characters that mkostemp fills in, which is why it gets a
  // writable copy of the name.
  std::string tmp = dir + "/." + base + ".XXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  if (!existed) {
    // The umask can be read only by setting it, so it is put back at once. A umask of 022 gives
    // mode 0644.
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // mkostemp creates the file with mode 0600, hence the fchmod. The fsync comes before the rename
  // so that the name does not reach the disk ahead of the contents.
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  // close stands first in the expression so that it runs even after a failure.
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(name.data(), native.c_str()) == 0;
  if (!ok) {
    unlink(name.data());
    return false;
  }
  // Syncing the folder makes the rename itself last through a power loss. Its result is not
  // reported, as the new file is already in place.
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

}  // namespace port
