// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/number_scan.h"

#include "logaccess/zn_ops.h"

namespace {

// Walks a cursor through a zero-terminated list of numbers. The shared template skips the current
// number and what separates it from the next; each public function then reads the number found or
// returns its default.
bool IsControlMark(unsigned char c) { return c < 0x20 && c != 0x09; }

bool IsNumberMark(unsigned char c) { return IsControlMark(c) || c == '"' || c == ':' || c == '\\'; }

bool IsWidthMark(unsigned char c) { return IsControlMark(c); }

bool IsDigitOrMinus(unsigned char c) { return (c >= '0' && c <= '9') || c == '-'; }

template <bool (*IsEndMark)(unsigned char)>
bool MoveToNextNumber(const char*& cursor) {
  auto at = [&] { return static_cast<unsigned char>(*cursor); };
  if (IsEndMark(at())) return false;
  ++cursor;
  while (IsDigitOrMinus(at())) ++cursor;
  // On "325,547," the first loop stops at the comma and this one at the 5 of 547. An end mark is
  // not stepped over, so the next call gives the default again.
  do {
    if (IsEndMark(at())) return false;
    ++cursor;
  } while (!IsDigitOrMinus(at()));
  return true;
}

}  // namespace

int32_t NextNumber(const char*& cursor) {
  if (!MoveToNextNumber<IsNumberMark>(cursor)) return 0;
  return Zn().StrToLong(cursor);
}

int32_t NextWidth(const char*& cursor) {
  if (!MoveToNextNumber<IsWidthMark>(cursor)) return 64;
  int32_t width = Zn().StrToLong(cursor);
  return width >= 2 ? width : 64;
}
