// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/znlog/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace znlog {
namespace {

constexpr char kEraseToEnd[] = "\033[K";
constexpr size_t kNameBytes = 32;  // longest file name shown in full
constexpr int kLongestBar = 30;
constexpr int kShortestBar = 10;

// The length of the longest prefix of s, at most n bytes, that does not
// end inside a UTF-8 character.
size_t Utf8Cut(const std::string& s, size_t n) {
  if (n >= s.size()) return s.size();
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

// The last part of a path, cut to kNameBytes with "..." in front.  A UTF-8
// name takes at most as many columns as it has bytes, so byte counts bound
// the width below.
std::string ShownName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() <= kNameBytes) return name;
  size_t keep = kNameBytes - 3;
  size_t from = name.size() - keep;
  while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
  return "..." + name.substr(from);
}

// 1234567 -> "1,234,567".
std::string Grouped(int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

}  // namespace

ProgressLine::ProgressLine(int fd, bool enabled, const std::string& in_path,
                           const std::string& out_path)
    : fd_(fd), enabled_(enabled), in_name_(ShownName(in_path)), out_name_(ShownName(out_path)) {}

ProgressLine::~ProgressLine() { Clear(); }

bool ProgressLine::WantedOn(int fd) {
  if (isatty(fd) != 1) return false;
  const char* term = std::getenv("TERM");
  return term == nullptr || std::strcmp(term, "dumb") != 0;
}

void ProgressLine::Update(const importer::ImportProgress& progress, Clock::time_point now) {
  if (!enabled_) return;
  bool phase_changed = progress.writing && !writing_;
  writing_ = progress.writing;
  if (drawings_ > 0 && !phase_changed && now - last_ < kInterval) return;
  last_ = now;
  ++drawings_;
  shown_ = true;
  Write("\r" + Render(progress, Width()) + kEraseToEnd);
}

void ProgressLine::Clear() {
  if (!shown_) return;
  shown_ = false;
  Write(std::string("\r") + kEraseToEnd);
}

std::string ProgressLine::Render(const importer::ImportProgress& p, int width) const {
  size_t limit = static_cast<size_t>(std::max(width - 1, 1));
  std::string head = "znlog: " + (p.writing ? "writing " + out_name_ : "reading " + in_name_);
  std::string tail = "  " + Grouped(p.records) + (p.records == 1 ? " record" : " records");
  std::string middle;
  if (!p.writing && p.bytes_done >= 0 && p.bytes_total > 0) {
    int64_t percent = std::clamp<int64_t>(p.bytes_done * 100 / p.bytes_total, 0, 100);
    std::string number = std::to_string(percent) + "%";
    number.insert(0, 4 - number.size(), ' ');
    // "  [", the bar, "] " and "NNN%" (the number right-aligned in four).
    int room = static_cast<int>(limit) - static_cast<int>(head.size() + tail.size()) - 9;
    int bar = std::min(room, kLongestBar);
    middle = " ";
    if (bar >= kShortestBar) {
      int filled = static_cast<int>(percent * bar / 100);
      middle += " [" + std::string(filled, '#') + std::string(bar - filled, '-') + "] ";
    }
    middle += number;
  }
  std::string line = head + middle + tail;
  line.resize(Utf8Cut(line, limit));
  return line;
}

int ProgressLine::Width() const {
  struct winsize ws;
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  return 80;
}

void ProgressLine::Write(const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a display that fails is not worth failing the import for
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace znlog
