// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// crc32c.h - CRC-32C (Castagnoli, reflected polynomial 0x82F63B78, initial
// value and final xor 0xFFFFFFFF), the check of the library files' records,
// users and index blocks.  On x86-64 processors with SSE 4.2 it runs on the
// processor's crc32 instruction; elsewhere on tables, with the same results.
#ifndef PEMRICK_PORT_CRC32C_H_
#define PEMRICK_PORT_CRC32C_H_

#include <cstddef>
#include <cstdint>

namespace port {

// The CRC-32C of `size` bytes at `data`.
uint32_t Crc32c(const void* data, size_t size);

// The CRC-32C of the bytes whose CRC-32C is `crc`, followed by `size` bytes
// at `data`: Crc32cExtend(Crc32c(a), b) is the CRC-32C of a then b.
uint32_t Crc32cExtend(uint32_t crc, const void* data, size_t size);

// Whether the processor's instruction computes it (for the benchmarks'
// notes; the results are the same either way).
bool Crc32cInHardware();

// Crc32cExtend by the tables alone, whatever the processor has: what a
// processor without the instruction computes (for the tests).
uint32_t Crc32cExtendPortable(uint32_t crc, const void* data, size_t size);

}  // namespace port

#endif  // PEMRICK_PORT_CRC32C_H_
