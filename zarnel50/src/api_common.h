// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// api_common.h - helpers shared by the C operations.
#ifndef ZARNEL50_SRC_API_COMMON_H_
#define ZARNEL50_SRC_API_COMMON_H_

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "port/cp932.h"
#include "port/files.h"
#include "port/mapped_file.h"

namespace zarnel50 {

// Result codes of the open operations (every nonzero one is a failure).
enum OpenResult : int32_t {
  kOpened = 0,
  kBadArguments = -1,  // null block or path, wrong access value, nonzero zeros
  kCannotOpen = 2,     // the file is missing, unreadable or empty
  kNotValid = 3,       // not a file of that kind, or damaged
  kTooManyOpen = 4,    // the table of open files is full
};

// Copies a path into a 260-byte block field: cut to 259 bytes at a character
// boundary, zero-padded.
inline void CopyPathField(char (&field)[260], const char* path) {
  size_t n = port::Cp932PrefixLength(path, sizeof(field) - 1);
  std::memset(field, 0, sizeof(field));
  std::memcpy(field, path, n);
}

// Opens a file of type T by a path given as CP932 text: first in its
// file-system form, then, if that fails, as the bytes given.  `cannot_open`
// tells whether the file itself could not be opened (as against being no
// valid file of that kind).
template <typename T>
std::unique_ptr<T> OpenByTextPath(const char* path, bool* index_built, bool* cannot_open) {
  std::string raw;
  std::string native = port::NativePath(path, &raw);
  std::unique_ptr<T> file = T::Open(native, index_built);
  if (file == nullptr && !raw.empty()) file = T::Open(raw, index_built);
  *cannot_open = false;
  if (file == nullptr) {
    port::MappedFile probe;
    *cannot_open = !probe.Open(native) && (raw.empty() || !probe.Open(raw));
  }
  return file;
}

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_API_COMMON_H_
