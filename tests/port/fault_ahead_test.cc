// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Pages set up ahead: what the writer fills meanwhile stays as it wrote it,
// and requests for memory given back, for odd ranges or after Stop do no
// harm.
#include "port/fault_ahead.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>

#include "port/large_allocator.h"

namespace {

TEST(FaultAheadTest, SetsUpPagesWithoutChangingWhatTheWriterFills) {
  constexpr size_t kBytes = size_t{24} << 20;
  port::LargeVector<uint32_t> table;
  table.reserve(kBytes / 4);
  port::FaultAhead ahead(2);  // two threads, as the log writer has them
  // The writer fills the table while the pages ahead of it are set up in
  // steps, as the log writer asks for them.
  constexpr size_t kStep = (size_t{1} << 20) / 4;
  for (size_t i = 0; i < table.capacity(); ++i) {
    if (i % kStep == 0) ahead.Request(table.data() + i + kStep, kStep * 4);
    table.push_back(static_cast<uint32_t>(i * 2654435761u));
  }
  ahead.Drain();
  for (size_t i = 0; i < table.size(); i += 997)
    ASSERT_EQ(table[i], static_cast<uint32_t>(i * 2654435761u));

  // Memory that was given back, ranges of no whole page, empty ones.
  void* gone =
      ::mmap(nullptr, size_t{4} << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(gone, MAP_FAILED);
  ::munmap(gone, size_t{4} << 20);
  ahead.Request(gone, size_t{4} << 20);
  ahead.Request(reinterpret_cast<const uint8_t*>(table.data()) + 1, 100);
  ahead.Request(table.data(), 0);
  ahead.Drain();
  EXPECT_EQ(table[kStep + 1], static_cast<uint32_t>((kStep + 1) * 2654435761u));

  ahead.Stop();
  ahead.Request(table.data(), kBytes);  // dropped
  ahead.Stop();
}

}  // namespace
