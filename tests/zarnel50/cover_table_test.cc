// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// The cover table made from a log: per index entry, bytes 0 to 56 of the
// entry's record and its frequency and mode, held exactly when both with
// their terminators fit 14 bytes, and not held for a record whose texts
// cannot be read (the walk then reads the record and fails there).
#include "zarnel50/src/cover_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/zarnel50/test_files.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/log_index.h"

namespace {

namespace fmt = zarnel50::format;

// A cover entry's last 15 bytes for a record whose texts it does not hold.
const std::string kNotHeld(1 + fmt::kCoverTextRoom, '\0');

// What a cover entry holds after the fixed fields: length, then the texts.
std::string CoverTextOf(const std::string& freq, const std::string& mode) {
  std::string texts = freq + '\0' + mode + '\0';
  if (texts.size() > fmt::kCoverTextRoom) return kNotHeld;
  return static_cast<char>(texts.size()) + texts +
         std::string(fmt::kCoverTextRoom - texts.size(), '\0');
}

TEST(CoverTable, HoldsEachEntrysRecordAndTextsThatFit) {
  // Frequency and mode taking 2, 9, 14 (the most that fits), 15 and 16
  // bytes with their terminators, and a mode of a double-byte character.
  const std::pair<std::string, std::string> texts[] = {{"", ""},
                                                       {"7.025", "CW"},
                                                       {"430.520000", "FM"},
                                                       {"1296.100000", "FM"},
                                                       {"14.07400", "PSK31"},
                                                       {"50.2", "\x83\x65"}};
  std::vector<zntest::SampleQso> qsos;
  for (int i = 0; i < 24; ++i) {
    const auto& [freq, mode] = texts[i % 6];
    // Call signs out of record order, so that the index reorders them.
    std::string call = "JA" + std::to_string(9 - i % 10) + std::string(1, 'A' + i % 4);
    qsos.push_back({call, "24/05/01", "12:34", "1001", "PM95", "Y", static_cast<uint16_t>(i), "599",
                    "579", freq, mode, "", "", "", ""});
  }
  zntest::TempDir dir;
  const std::string mst = dir.File("log.mst");
  ASSERT_TRUE(zntest::WriteLog(mst, qsos).ok());
  std::string bytes = zntest::ReadBytes(mst);
  auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  fmt::DataLayout log;
  ASSERT_TRUE(fmt::ParseDataFile(data, bytes.size(), fmt::kLogMagic, fmt::kRecordSize, &log));

  // Record 3's texts made unreadable: they would lie behind the heap.
  std::string damaged = bytes;
  const size_t rec3 = static_cast<size_t>(log.table - data) + 2 * fmt::kRecordSize;
  fmt::Put64(reinterpret_cast<uint8_t*>(damaged.data()) + rec3 + fmt::kRecTextOffset,
             log.heap_size);
  auto* damaged_data = reinterpret_cast<const uint8_t*>(damaged.data());
  fmt::DataLayout damaged_log;
  ASSERT_TRUE(fmt::ParseDataFile(damaged_data, damaged.size(), fmt::kLogMagic, fmt::kRecordSize,
                                 &damaged_log));

  for (bool with_damage : {false, true}) {
    SCOPED_TRACE(with_damage ? "record 3 damaged" : "as written");
    const fmt::DataLayout& layout = with_damage ? damaged_log : log;
    const auto entries = zarnel50::BuildLogIndex(layout.table, layout.header.count);
    const auto cover =
        zarnel50::BuildLogCover(layout.table, zarnel50::LogCoverTexts(layout).data(), entries);
    ASSERT_EQ(cover.size(), qsos.size() * fmt::kCoverSize);
    for (size_t i = 0; i < entries.size(); ++i) {
      const uint32_t record = entries[i].record;
      SCOPED_TRACE("entry " + std::to_string(i) + ", record " + std::to_string(record));
      const auto* entry = reinterpret_cast<const char*>(cover.data() + i * fmt::kCoverSize);
      const auto* rec = reinterpret_cast<const char*>(layout.table) +
                        static_cast<size_t>(record - 1) * fmt::kRecordSize;
      EXPECT_EQ(std::string(entry, fmt::kFixedSize), std::string(rec, fmt::kFixedSize));
      const zntest::SampleQso& q = qsos[record - 1];
      std::string expected = with_damage && record == 3 ? kNotHeld : CoverTextOf(q.freq, q.mode);
      EXPECT_EQ(std::string(entry + fmt::kFixedSize, fmt::kCoverSize - fmt::kFixedSize), expected);
    }
  }
}

}  // namespace
