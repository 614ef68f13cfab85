// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// fuzz_ichiran - the stored geometry of the contact list window (the value
// of "Ichiran") read as the window reads it: the left edge with StrToLong,
// three NextNumber and fifteen NextWidth over a working copy of at most 255
// characters; then the written form of what was read, which must read back
// the same; then the two cursors in any order over an exactly sized copy,
// which must never pass the end of the text.
//
// Input: the value (up to its first zero byte, at most 1023 bytes as the
// settings file gives it), "#ZN#CUT#", a script of cursor moves.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/support.h"
#include "logaccess/zn_ops.h"
#include "windows/number_scan.h"

namespace {

struct Geometry {
  int32_t left = 325, top = 547, width = 435, height = 163;
  int32_t columns[15];
  Geometry() {
    for (int32_t& c : columns) c = 64;
  }
};

// What the window's creation applies from the value.
Geometry Read(const std::string& value) {
  char copy[256];
  size_t n = std::min<size_t>(value.size(), 255);
  std::memcpy(copy, value.data(), n);
  copy[n] = 0;
  Geometry g;
  if (static_cast<unsigned char>(copy[0]) <= 0x20) return g;  // nothing applied
  g.left = Zn().StrToLong(copy);
  const char* cursor = copy;
  g.top = NextNumber(cursor);
  g.width = NextNumber(cursor);
  g.height = NextNumber(cursor);
  FUZZ_CHECK(cursor >= copy && cursor <= copy + n);
  for (int32_t& c : g.columns) {
    c = NextWidth(cursor);
    FUZZ_CHECK(c >= 2);
    FUZZ_CHECK(cursor >= copy && cursor <= copy + n);
  }
  return g;
}

// What the window's destruction writes.
std::string Written(const Geometry& g) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d,", g.left, g.top, g.width, g.height);
  std::string value = buffer;
  for (int32_t c : g.columns) value += std::to_string(c) + ",";
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = fuzz::Sections(data, size, 2);
  std::string value(parts[0].substr(0, parts[0].find('\0')));
  if (value.size() > 1023) value.resize(1023);

  Geometry g = Read(value);
  std::string written = Written(g);
  FUZZ_CHECK(written.size() <= 228);
  Geometry again = Read(written);
  FUZZ_CHECK(again.left == g.left && again.top == g.top && again.width == g.width &&
             again.height == g.height);
  FUZZ_CHECK(std::memcmp(again.columns, g.columns, sizeof g.columns) == 0);
  FUZZ_CHECK(Written(again) == written);

  // The cursors alone, over a copy exactly as long as the text, so that a
  // step past its end is caught.
  auto exact = std::make_unique<char[]>(value.size() + 1);
  std::memcpy(exact.get(), value.c_str(), value.size() + 1);
  const char* end = exact.get() + value.size();
  const char* cursor = exact.get();
  fuzz::Script script(parts.size() > 1 ? parts[1] : std::string_view("\x01\x02\x03"));
  for (int i = 0; i < 64 && !script.done(); ++i) {
    if (script.Byte() & 1) {
      NextNumber(cursor);
    } else {
      int32_t w = NextWidth(cursor);
      FUZZ_CHECK(w >= 2);
    }
    FUZZ_CHECK(cursor >= exact.get() && cursor <= end);
  }
  return 0;
}
