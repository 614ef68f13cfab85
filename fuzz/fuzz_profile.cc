// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fuzz_profile - the settings file: every key of the program and any other
// read from it with buffers of every size, then one value written and read
// back, with every other value of the file unchanged.
//
// Input: the file, "#ZN#CUT#", a section, "#ZN#CUT#", a key, "#ZN#CUT#",
// the value to write (each cut at its first zero byte, as a C text is).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "port/cp932.h"
#include "port/profile.h"

namespace {

std::string Get(const std::string& file, const std::string& section, const std::string& key,
                const char* def = "\x01") {
  char buffer[1024];
  uint32_t n = port::GetPrivateProfileStringA(section.c_str(), key.c_str(), def, buffer,
                                              sizeof buffer, file.c_str());
  FUZZ_CHECK(n < sizeof buffer && buffer[n] == 0);
  return std::string(buffer, n);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// What a value reads back as: without blanks around it and without a pair
// of enclosing quotes, cut to the buffer.
std::string ReadBackForm(std::string_view value) {
  std::string_view v = Trim(value);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v.substr(0, 1023));
}

// Names compare as the file's reader compares them: ASCII letters in any
// case, the second byte of a double-byte character as it is.
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (port::IsCp932LeadByte(x)) {
      if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

// The text with every line end (CR LF, LF or CR alone) as LF.
std::string WithLfEnds(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out += s[i] == '\r' ? '\n' : s[i];
  }
  return out;
}

std::string CText(std::string_view s) { return std::string(s.substr(0, s.find('\0'))); }

// The section and key names the file seems to hold (a rough reading; the
// checks hold for any names).
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> names;
  std::string section;
  size_t start = 0;
  while (start < text.size() && names.size() < 24) {
    size_t nl = text.find_first_of("\r\n", start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    start = nl == std::string_view::npos ? text.size() : nl + 1;
    std::string_view t = Trim(line);
    if (!t.empty() && t.front() == '[') {
      size_t close = t.find(']');
      section = std::string(Trim(t.substr(1, close == std::string_view::npos ? close : close - 1)));
    } else if (size_t eq = line.find('='); eq != std::string_view::npos) {
      names.emplace_back(section, std::string(Trim(line.substr(0, eq))));
    }
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = fuzz::ScratchFile("pemrick.ini");
  auto parts = fuzz::Sections(data, size, 4);
  std::string text(parts[0]);
  std::string section = parts.size() > 1 ? CText(parts[1]) : "Config";
  std::string key = parts.size() > 2 ? CText(parts[2]) : "Ichiran";
  std::string value = parts.size() > 3 ? CText(parts[3]) : "0,0,999,420,";
  fuzz::WriteFile(file, text);

  // The program's own keys, and the one of the input, with every buffer
  // size from 1: never more than size - 1 bytes, always a zero after them.
  const char* keys[] = {"Left", "Top", "LogUser_U", "DataPath", "Call", "Mode", "Freq", "Ichiran"};
  for (const char* k : keys) Get(file, "Config", k, "100");
  std::string whole = Get(file, section, key);
  for (uint32_t n = 1; n <= 4; ++n) {
    std::vector<char> small(n, 'x');
    uint32_t got = port::GetPrivateProfileStringA(section.c_str(), key.c_str(), "\x01",
                                                  small.data(), n, file.c_str());
    FUZZ_CHECK(got <= n - 1 && small[got] == 0);
    FUZZ_CHECK(std::memcmp(small.data(), whole.data(), got) == 0);
  }

  auto names = NamesIn(text);
  std::vector<std::string> before;
  // (Names are passed as C texts: a zero byte in the file ends them.)
  for (auto& [s, k] : names) {
    s = CText(s);
    k = CText(k);
    before.push_back(Get(file, s, k));
  }

  bool written =
      port::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
  std::string after_text = fuzz::ReadFile(file);
  if (!written) {
    FUZZ_CHECK(after_text == text);  // a refused write changes nothing
    return 0;
  }
  // The value reads back as written...
  FUZZ_CHECK(Get(file, section, key) == ReadBackForm(value));
  // ... and every other value is as it was.
  for (size_t i = 0; i < names.size(); ++i) {
    const auto& [s, k] = names[i];
    if (SameName(s, section) && SameName(k, key)) continue;
    FUZZ_CHECK(Get(file, s, k) == before[i]);
  }
  // Writing the same value again changes nothing but, in a file of mixed
  // line ends, the ends of lines (every line takes the first line's end).
  FUZZ_CHECK(
      port::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()));
  FUZZ_CHECK(WithLfEnds(fuzz::ReadFile(file)) == WithLfEnds(after_text));
  return 0;
}
