// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// support.h - what the fuzz targets share: a scratch folder for the files a
// run writes, the sections of one input, and a check that stops the run.
#ifndef PEMRICK_FUZZ_SUPPORT_H_
#define PEMRICK_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Stops the run (libFuzzer keeps the input) when a promise does not hold.
#define FUZZ_CHECK(cond)                                         \
  do {                                                           \
    if (!(cond)) ::fuzz::CheckFailed(#cond, __FILE__, __LINE__); \
  } while (0)

namespace fuzz {

[[noreturn]] void CheckFailed(const char* what, const char* file, int line);

// A folder of this process's own for the files one input is written into:
// under $TMPDIR (or /dev/shm, else /tmp), removed when the process exits.
const std::string& ScratchDir();
std::string ScratchFile(const std::string& name);

void WriteFile(const std::string& path, std::string_view bytes);
void RemoveFile(const std::string& path);
std::string ReadFile(const std::string& path);

// One input cut into its sections at kSeparator (at most `max` sections; the
// last one takes the rest).  Inputs with fewer separators give fewer
// sections.
inline constexpr std::string_view kSeparator = "#ZN#CUT#";
std::vector<std::string_view> Sections(const uint8_t* data, size_t size, size_t max);
// The reverse, for making seeds.
std::string JoinSections(const std::vector<std::string>& sections);

// Reads the bytes of an operation script one at a time; zeros once it is
// used up.
class Script {
 public:
  explicit Script(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return pos_ >= bytes_.size(); }
  uint8_t Byte() { return done() ? 0 : static_cast<uint8_t>(bytes_[pos_++]); }
  int32_t Int32();
  // A text of at most max_length bytes (its length comes first); it may
  // hold any byte but zero.
  std::string Text(size_t max_length);

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// CRC-32 of IEEE 802.3, as the library's headers carry it.
uint32_t Crc32(const uint8_t* data, size_t size);

// Repairs what a mutation of a library file breaks first, so that the
// fuzzer gets past the header: `flags` bit 0 sets the header's CRC; bit 1
// (data files) makes the table end the file (before the check table, for a
// file that says it is of version 2; any other becomes version 1) and the
// heap fill the space between header and table; for an index, bit 1 makes
// it belong to `data` (file id, count and data size) and its table fill
// the file (version 1).
void RepairHeader(std::string* file, uint8_t flags, bool index, const std::string* data);

// Repairs the tally section of a log index of version 3 or 4 after a mutation:
// its check words (when its parts fit the section as its head sizes them)
// and its head's CRC, so that the fuzzer reaches the checks of its bounds
// and the look-ups behind them.
void RepairTally(std::string* ndx);

// Recomputes the checks of a file of the checked versions after a mutation
// (zarnel50::checks::RecomputeChecks), so that the fuzzer reaches what
// they guard: the records, users and index entries behind them.
void RepairChecks(std::string* file);

}  // namespace fuzz

#endif  // PEMRICK_FUZZ_SUPPORT_H_
