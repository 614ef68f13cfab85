// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/export_hash.h"

#include <cinttypes>
#include <cstdio>

namespace importer {

uint64_t Fnv1a(const void* data, size_t size, uint64_t h) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    // The byte is mixed in before the multiplication, the order that FNV-1a asks for; the product
    // wraps modulo 2^64.
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(uint64_t v) {
  char buf[17];
  // Zero-padded to a fixed width: 255 gives 00000000000000ff.
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

}  // namespace importer
