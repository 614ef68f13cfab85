// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "port/files.h"

namespace {

// Makes the folder and its missing parents, as the configuration folders
// are made: readable by their owner only.
bool MakeFolders(const std::string& native_dir) {
  struct stat st;
  // A path that exists ends the recursion: a folder is a success, a plain file in its place a
  // failure.
  if (stat(native_dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = native_dir.find_last_of('/');
  // mkdir makes one level at a time, so the parents come first. A slash at position 0 is the root,
  // which is not asked for.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(native_dir.substr(0, slash))) {
    return false;
  }
  // EEXIST counts as success: another process may have made the folder since the stat above.
  return mkdir(native_dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// Appends a regular file of less than 16 MiB to the text. On false the text may already hold a
// part of it.
bool ReadAll(const std::string& native, std::string* text) {
  int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (16 << 20);
  char buf[8192];
  ssize_t n;
  while (ok && (n = read(fd, buf, sizeof buf)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n > 0) text->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return ok;
}

// Makes a new file with the text; nothing when it exists already.
void WriteNew(const std::string& native, const std::string& text) {
  // O_EXCL makes the test and the creation one step, so a file another process has just made is
  // kept.
  int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const char* p = text.data();
  size_t left = text.size();
  bool ok = true;
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  // close stands first so that it runs after a failed write too; its own error also counts as a
  // failed copy.
  ok = close(fd) == 0 && ok;
  if (!ok) unlink(native.c_str());  // no half copy
}

// /usr and everything below it belongs to the package manager.
bool SystemFolder(const std::string& native_dir) {
  // The slash at the end of the prefix keeps a folder such as /usrlocal out.
  return native_dir == "/usr" || native_dir.rfind("/usr/", 0) == 0;
}

}  // namespace

bool FolderWritable(const std::string& native_dir) {
  std::string dir = native_dir.empty() ? "." : native_dir;
  if (access(dir.c_str(), W_OK | X_OK) != 0) return false;
  std::string probe = dir + "/.pemrick-probe-XXXXXX";
  // mkostemp writes the chosen name over the X's, so it needs a writable, zero-terminated buffer.
  std::vector<char> name(probe.begin(), probe.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  unlink(name.data());
  return true;
}

SettingsPlace ProcessSettingsPlace() {
  SettingsPlace place;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) place.xdg_config_home = xdg;
  // A HOME that is set but empty is taken as it stands; the user database is asked when HOME is
  // unset.
  if (const char* home = std::getenv("HOME")) {
    place.home = home;
  } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    place.home = pw->pw_dir;
  }
  place.folder_writable = FolderWritable;
  return place;
}

std::string SettingsFileName(const std::string& exe_name, const SettingsPlace& place) {
  std::string beside = port::ChangeFileExt(exe_name, ".ini");
  std::string native_dir = port::NativePath(port::DirectoryPart(exe_name));
  // The /usr test comes first, so no probe file is made there.
  if (!SystemFolder(native_dir) && place.folder_writable(native_dir)) return beside;

  std::string config = place.xdg_config_home;
  if (config.empty() || config.front() != '/') {
    if (place.home.empty() || place.home.front() != '/') return beside;
    config = place.home + "/.config";
  }
  std::string native_beside = port::NativePath(beside);
  size_t slash = native_beside.find_last_of('/');
  std::string file = slash == std::string::npos ? native_beside : native_beside.substr(slash + 1);
  std::string name = port::ChangeFileExt(file, "");
  std::string folder = config + "/" + name;
  std::string native = folder + "/" + file;
  std::string cp932;
  // Settled before MakeFolders, so that no folder is made for a name the program could not use.
  if (!port::ProgramPath(native, &cp932)) return beside;  // a name CP932 cannot hold
  if (!MakeFolders(folder) || !place.folder_writable(folder)) return beside;

  struct stat st;
  std::string text;
  // A copy is made only when the file is known to be missing, not when stat fails for another
  // reason. If the copy fails, the name is returned all the same.
  if (stat(native.c_str(), &st) != 0 && errno == ENOENT && ReadAll(native_beside, &text)) {
    WriteNew(native, text);
  }
  return cp932;
}

std::string SettingsFileName(const std::string& exe_name) {
  return SettingsFileName(exe_name, ProcessSettingsPlace());
}

std::string HelpPageName(const std::string& exe_name) {
  std::string beside = port::ChangeFileExt(exe_name, ".html");
  if (port::FileExists(beside)) return beside;
  std::string prefix = port::DirectoryPart(port::DirectoryPart(exe_name));
  // A prefix that is the root alone becomes empty, so the name built below starts with one slash.
  if (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  std::string name = port::FileNamePart(port::ChangeFileExt(exe_name, ""));
  std::string shared = prefix + "/share/" + name + "/" + name + ".html";
  return port::FileExists(shared) ? shared : beside;
}
