// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// crc32c.cc - CRC-32C by the processor's crc32 instruction where there is
// one (SSE 4.2, chosen once when the program starts), and by slicing-by-8
// tables otherwise.
#include "port/crc32c.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace port {
namespace {

constexpr uint32_t kPoly = 0x82F63B78u;

using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? kPoly ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
  return t;
}
constexpr Tables kTables = MakeTables();

// The register (not yet inverted at the end) over `size` bytes.
uint32_t ExtendByTables(uint32_t c, const uint8_t* p, size_t size) {
  while (size >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    w ^= c;
    c = kTables[7][w & 0xFF] ^ kTables[6][(w >> 8) & 0xFF] ^ kTables[5][(w >> 16) & 0xFF] ^
        kTables[4][(w >> 24) & 0xFF] ^ kTables[3][(w >> 32) & 0xFF] ^ kTables[2][(w >> 40) & 0xFF] ^
        kTables[1][(w >> 48) & 0xFF] ^ kTables[0][w >> 56];
    p += 8;
    size -= 8;
  }
  while (size-- > 0) c = kTables[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  return c;
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"))) uint32_t ExtendByInstruction(uint32_t c, const uint8_t* p,
                                                               size_t size) {
  uint64_t c64 = c;
  while (size >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    c64 = _mm_crc32_u64(c64, w);
    p += 8;
    size -= 8;
  }
  c = static_cast<uint32_t>(c64);
  // The tail in at most three steps rather than a step per byte.
  if (size & 4) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    c = _mm_crc32_u32(c, w);
    p += 4;
  }
  if (size & 2) {
    uint16_t w;
    std::memcpy(&w, p, 2);
    c = _mm_crc32_u16(c, w);
    p += 2;
  }
  if (size & 1) c = _mm_crc32_u8(c, *p);
  return c;
}
#endif

using ExtendFunction = uint32_t (*)(uint32_t, const uint8_t*, size_t);

// Chosen once, before main: the checks run on every first read of a record
// or a user, where a test of the processor each time would cost as much as
// the CRC of a short entry.
ExtendFunction ChooseExtend() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("sse4.2")) return ExtendByInstruction;
#endif
  return ExtendByTables;
}
ExtendFunction chosen_extend = ChooseExtend();

}  // namespace

uint32_t Crc32cExtend(uint32_t crc, const void* data, size_t size) {
  // (A static initializer of another file that runs first finds none yet.)
  ExtendFunction extend = chosen_extend != nullptr ? chosen_extend : ChooseExtend();
  return ~extend(~crc, static_cast<const uint8_t*>(data), size);
}

uint32_t Crc32c(const void* data, size_t size) { return Crc32cExtend(0, data, size); }

uint32_t Crc32cExtendPortable(uint32_t crc, const void* data, size_t size) {
  return ~ExtendByTables(~crc, static_cast<const uint8_t*>(data), size);
}

bool Crc32cInHardware() {
#if defined(__x86_64__)
  return ChooseExtend() == ExtendByInstruction;
#else
  return false;
#endif
}

}  // namespace port
