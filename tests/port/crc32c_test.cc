// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// Tests of CRC-32C against published check values, and of its extension.
#include "port/crc32c.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both entry points take every input, the portable one as an extension of 0, the CRC of no bytes,
// so each is held to the published value on its own.
TEST(Crc32cTest, KnownValues) {
  // RFC 3720 (iSCSI), appendix B.4, and the usual check value of "123456789".
  struct Case {
    // Carries its own length: the 32 zero bytes would be an empty C string.
    std::string bytes;
    uint32_t crc;
  };
  std::vector<Case> cases = {
      {"", 0x00000000u},
      {"123456789", 0xE3069283u},
      {std::string(32, '\0'), 0x8A9136AAu},
      {std::string(32, '\xFF'), 0x62A8AB43u},
  };
  std::string ascending, descending;
  for (int i = 0; i < 32; ++i) {
    ascending += static_cast<char>(i);
    descending += static_cast<char>(31 - i);
  }
  cases.push_back({ascending, 0x46DD794Eu});
  cases.push_back({descending, 0x113FDB5Cu});
  for (const Case& c : cases) {
    EXPECT_EQ(port::Crc32c(c.bytes.data(), c.bytes.size()), c.crc) << c.bytes.size();
    EXPECT_EQ(port::Crc32cExtendPortable(0, c.bytes.data(), c.bytes.size()), c.crc)
        << c.bytes.size();
  }
}

TEST(Crc32cTest, ExtendingEqualsTheWholeAtEverySplitAndAlignment) {
  std::string text;
  // 131 is odd, so the bytes run through all 256 values before repeating: 7, 138, 13 and so on.
  for (int i = 0; i < 301; ++i) text += static_cast<char>((i * 131 + 7) & 0xFF);
  // Nine offsets cover each alignment within eight bytes, and the first once more.
  for (size_t start = 0; start < 9; ++start) {
    const char* p = text.data() + start;
    const size_t n = text.size() - start;
    const uint32_t whole = port::Crc32c(p, n);
    // Split 0 extends the CRC of an empty first part. With start 2, n is 299 = 23 * 13, so the
    // last split leaves an empty second part.
    for (size_t split = 0; split <= n; split += 13) {
      EXPECT_EQ(port::Crc32cExtend(port::Crc32c(p, split), p + split, n - split), whole)
          << start << " " << split;
      EXPECT_EQ(port::Crc32cExtendPortable(port::Crc32c(p, split), p + split, n - split), whole)
          << start << " " << split;
    }
  }
}

TEST(Crc32cTest, EverySingleByteChangeChangesIt) {
  std::string text(200, 'a');
  const uint32_t crc = port::Crc32c(text.data(), text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string changed = text;
      // Flips one bit of one byte, 1600 variants in all; a CRC tells each of them from the
      // original.
      changed[i] = static_cast<char>(changed[i] ^ (1 << bit));
      EXPECT_NE(port::Crc32c(changed.data(), changed.size()), crc) << i << " " << bit;
    }
  }
}

}  // namespace
