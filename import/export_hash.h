// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// export_hash.h - the 64-bit FNV-1a hash that names a copy's folder and
// notes an export's ends in its stamp, and its hexadecimal text.
#ifndef PEMRICK_IMPORT_EXPORT_HASH_H_
#define PEMRICK_IMPORT_EXPORT_HASH_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace importer {

// FNV-1a of `size` bytes, continued from `h` (the offset basis to start).
uint64_t Fnv1a(const void* data, size_t size, uint64_t h = 14695981039346656037ull);

// 16 lower-case hex digits.
std::string Hex(uint64_t v);

}  // namespace importer

#endif  // PEMRICK_IMPORT_EXPORT_HASH_H_
