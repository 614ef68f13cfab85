// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// call_key_filter.cc - sizing the call-key filter.
#include "zarnel50/src/call_key_filter.h"

#include <new>

namespace zarnel50 {

bool CallKeyFilter::Reset(size_t keys, size_t bits_per_key) {
  int words_log2 = 1;  // at least two words, so that the shift stays below 64
  while ((size_t{64} << words_log2) < keys * bits_per_key) ++words_log2;
  try {
    words_.assign(size_t{1} << words_log2, 0);
  } catch (const std::bad_alloc&) {
    Release();
    return false;
  }
  shift_ = 64 - words_log2;
  return true;
}

void CallKeyFilter::Release() {
  words_ = std::vector<uint64_t>();
  shift_ = 63;
}

}  // namespace zarnel50
