// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// field_text.h - the text of a fixed-size character field of a library
// record (UserListBlock, LogBlock).
#ifndef PEMRICK_LOGACCESS_FIELD_TEXT_H_
#define PEMRICK_LOGACCESS_FIELD_TEXT_H_

#include <cstddef>
#include <cstring>
#include <string>

// The field read up to its first zero byte and at most its width: a field
// filled to its end without a zero byte is read whole, never beyond.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

#endif  // PEMRICK_LOGACCESS_FIELD_TEXT_H_
