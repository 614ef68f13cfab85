// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "port/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "port/cp932.h"
#include "port/files.h"

namespace port {
namespace {

// A settings file larger than this is not one of ours: it reads as absent and
// is never rewritten.
constexpr off_t kMaxProfileBytes = 16 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Compares two CP932 names ignoring the case of ASCII letters; the second
// byte of a double-byte character is compared as it is.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (IsCp932LeadByte(x)) {
      // A lead byte at the very end has no second byte: it compares alone.
      if (x != y || (i + 1 < a.size() && a[i + 1] != b[i + 1])) return false;
      ++i;
      continue;
    }
    if (x >= 'a' && x <= 'z') x -= 'a' - 'A';
    if (y >= 'a' && y <= 'z') y -= 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

// One settings file as lines without their line ends.
struct Profile {
  std::vector<std::string> lines;
  std::string eol = "\n";
};

enum class LineKind { kOther, kSection, kKey };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed and unquoted
  size_t equals = 0;       // position of the "=" of a key line
};

// A trimmed line without the byte-order mark an editor may leave in front.
std::string_view WithoutMark(std::string_view t) {
  if (t.size() >= 3 && static_cast<unsigned char>(t[0]) == 0xEF &&
      static_cast<unsigned char>(t[1]) == 0xBB && static_cast<unsigned char>(t[2]) == 0xBF) {
    t.remove_prefix(3);
  }
  return t;
}

// Whether a trimmed line is a section's: '[' first, after any such mark.
bool OpensSection(std::string_view t) {
  t = WithoutMark(t);
  return !t.empty() && t.front() == '[';
}

ParsedLine Parse(std::string_view line) {
  ParsedLine p;
  std::string_view t = Trim(line);
  if (OpensSection(t)) {
    t = WithoutMark(t);
    t.remove_prefix(1);
    size_t close = t.find(']');
    p.kind = LineKind::kSection;
    p.name = Trim(close == std::string_view::npos ? t : t.substr(0, close));
    return p;
  }
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return p;
  p.kind = LineKind::kKey;
  p.equals = eq;
  p.name = Trim(line.substr(0, eq));
  p.value = Trim(line.substr(eq + 1));
  if (p.value.size() >= 2 && (p.value.front() == '"' || p.value.front() == '\'') &&
      p.value.back() == p.value.front()) {
    p.value = p.value.substr(1, p.value.size() - 2);
  }
  return p;
}

// Lines end in CR LF, LF or a CR alone (as old editors leave them), as
// Windows reads them.  Lines written back end as the file's first line does.
Profile Split(const std::string& text) {
  Profile profile;
  size_t first_end = text.find_first_of("\r\n");
  if (first_end != std::string::npos && text[first_end] == '\r') {
    profile.eol = first_end + 1 < text.size() && text[first_end + 1] == '\n' ? "\r\n" : "\r";
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      profile.lines.emplace_back(text, start);
      break;
    }
    profile.lines.emplace_back(text, start, end - start);
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return profile;
}

// Reads a whole regular file.  Returns false when it does not exist or cannot
// be read; *exists tells the two apart.
bool ReadWholeFile(const std::string& native, std::string* text, bool* exists) {
  *exists = false;
  int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  *exists = true;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxProfileBytes) {
    close(fd);
    return false;
  }
  text->clear();
  char chunk[8192];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || text->size() + n > static_cast<size_t>(kMaxProfileBytes)) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    text->append(chunk, n);
  }
  close(fd);
  return true;
}

// Finds the value of section/key; false when absent.
bool Lookup(const Profile& profile, std::string_view section, std::string_view key,
            std::string* value) {
  bool in_section = false;
  for (const std::string& line : profile.lines) {
    ParsedLine p = Parse(line);
    if (p.kind == LineKind::kSection) {
      if (in_section) return false;  // only the first such section counts
      in_section = SameName(p.name, section);
    } else if (in_section && p.kind == LineKind::kKey && SameName(p.name, key)) {
      value->assign(p.value);
      return true;
    }
  }
  return false;
}

void Store(Profile* profile, std::string_view section, std::string_view key,
           std::string_view value) {
  std::vector<std::string>& lines = profile->lines;
  size_t section_line = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    ParsedLine p = Parse(lines[i]);
    if (p.kind == LineKind::kSection && SameName(p.name, section)) {
      section_line = i;
      break;
    }
  }
  if (section_line == lines.size()) {
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(std::string(key) + "=" + std::string(value));
    return;
  }
  size_t last_content = section_line;
  for (size_t i = section_line + 1; i < lines.size(); ++i) {
    ParsedLine p = Parse(lines[i]);
    if (p.kind == LineKind::kSection) break;
    if (p.kind == LineKind::kKey && SameName(p.name, key)) {
      // The key keeps its own spelling and indentation; the value is replaced.
      lines[i] = lines[i].substr(0, p.equals + 1) + std::string(value);
      return;
    }
    if (!Trim(lines[i]).empty()) last_content = i;
  }
  lines.insert(lines.begin() + last_content + 1, std::string(key) + "=" + std::string(value));
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* default_value,
                                  char* buffer, uint32_t size, const char* file_name) {
  if (buffer == nullptr || size == 0) return 0;
  std::string value = default_value != nullptr ? default_value : "";
  // Windows drops the default's trailing spaces (not its tabs).
  value.erase(value.find_last_not_of(' ') + 1);
  if (section == nullptr || key == nullptr) {
    value.clear();
  } else if (file_name != nullptr && *file_name != '\0') {
    std::string text;
    bool exists;
    if (ReadWholeFile(NativePath(file_name), &text, &exists)) {
      std::string found;
      // Names are trimmed as the writer trims them, so that what was
      // written under a name is read back under the same name.
      if (Lookup(Split(text), Trim(section), Trim(key), &found)) value = found;
    }
  }
  size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<uint32_t>(n);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file_name) {
  if (section == nullptr || key == nullptr || value == nullptr || file_name == nullptr ||
      *file_name == '\0') {
    return false;
  }
  std::string_view s = Trim(section), k = Trim(key);
  if (s.empty() || k.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      s.find(']') != std::string_view::npos || k.find('=') != std::string_view::npos ||
      OpensSection(k)) {
    return false;
  }
  // Through a symbolic link the file it names is rewritten, not the link.
  std::string native;
  if (!FileBehindLink(NativePath(file_name), &native)) return false;
  std::string text;
  bool exists;
  bool read = ReadWholeFile(native, &text, &exists);
  struct stat st {};
  if (exists) {
    if (!read || stat(native.c_str(), &st) != 0) return false;
    // A file marked read-only stays as it is, whoever runs the program.
    if ((st.st_mode & 0222) == 0 || access(native.c_str(), W_OK) != 0) return false;
  }
  Profile profile = Split(text);
  Store(&profile, s, k, value);
  std::string out;
  for (const std::string& line : profile.lines) out += line + profile.eol;
  if (exists && out == text) return true;
  return ReplaceFile(native, out, exists, st.st_mode & 07777);
}

}  // namespace port
