// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/support.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "zarnel50/src/check_table.h"
#include "zarnel50/src/tally_section.h"

namespace fuzz {
namespace {

// Provides scratch files, input splitting, script decoding and checksum repair for the fuzz code.
// ScratchDir makes one folder on first use, and an exit handler empties it through RemoveOne.
// Sections cuts an input at kSeparator and JoinSections puts one together. The Repair functions
// work in place on a file image held in a string, recomputing fields and checksums from its
// contents. RepairHeader can set an index to version 1, after which RepairTally, which wants
// version 3 or 4, leaves it alone.
int RemoveOne(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  // Zero tells nftw to go on, even when this entry could not be removed.
  return 0;
}

void RemoveScratch() {
  const std::string& dir = ScratchDir();
  // FTW_DEPTH visits a folder after its contents, so it is empty when its turn comes. FTW_PHYS
  // does not follow symbolic links, so nothing outside the folder is removed.
  nftw(dir.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

// memcpy allows any offset, aligned or not. The caller must make sure that the bytes exist.
uint32_t Get32(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
uint64_t Get64(const std::string& s, size_t at) {
  uint64_t v;
  std::memcpy(&v, s.data() + at, 8);
  return v;
}
void Put32(std::string* s, size_t at, uint32_t v) { std::memcpy(s->data() + at, &v, 4); }
void Put64(std::string* s, size_t at, uint64_t v) { std::memcpy(s->data() + at, &v, 8); }

}  // namespace

void CheckFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  // abort runs no exit handlers, so the scratch folder stays behind after a failed check.
  std::abort();
}

const std::string& ScratchDir() {
  static const std::string dir = [] {
    std::string base;
    const char* tmp = getenv("TMPDIR");
    if (tmp != nullptr && *tmp != '\0') {
      base = tmp;
    } else if (access("/dev/shm", W_OK) == 0) {
      base = "/dev/shm";
    } else {
      base = "/tmp";
    }
    std::string pattern = base + "/pemrick-fuzz-XXXXXX";
    // mkdtemp writes the final name over the X characters, so pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    return pattern;
  }();
  // Registered after dir is constructed: exit work runs in reverse order, so RemoveScratch still
  // finds the string alive.
  static const bool cleanup = (atexit(RemoveScratch), true);
  (void)cleanup;
  return dir;
}

std::string ScratchFile(const std::string& name) { return ScratchDir() + "/" + name; }

void WriteFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::abort();
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write may take fewer bytes than offered, and the loop then resumes behind them. Zero
    // counts as failure, or the loop might not end.
    if (n <= 0) {
      std::perror(path.c_str());
      std::abort();
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The views point into data, which must outlive them.
std::vector<std::string_view> Sections(const uint8_t* data, size_t size, size_t max) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> out;
  // Stops one short of max, so the last section keeps the rest, separators included. With max 3,
  // four parts a, b, c, d give a, b and c joined to d.
  while (out.size() + 1 < max) {
    size_t at = rest.find(kSeparator);
    if (at == std::string_view::npos) break;
    out.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kSeparator.size());
  }
  out.push_back(rest);
  return out;
}

std::string JoinSections(const std::vector<std::string>& sections) {
  std::string out;
  for (size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) out += kSeparator;
    out += sections[i];
  }
  return out;
}

int32_t Script::Int32() {
  uint32_t v = 0;
  // The lowest byte comes first: bytes 1, 2, 0, 0 give 513.
  for (int i = 0; i < 4; ++i) v |= uint32_t{Byte()} << (8 * i);
  return static_cast<int32_t>(v);
}

std::string Script::Text(size_t max_length) {
  size_t n = Byte() % (max_length + 1);
  std::string s;
  for (size_t i = 0; i < n && !done(); ++i) {
    char c = static_cast<char>(Byte());
    // Zero bytes are dropped, so c_str() shows the whole text, which may be shorter than n.
    if (c != 0) s += c;
  }
  return s;
}

// The standard reflected CRC-32, one table lookup per byte; no bytes give 0.
uint32_t Crc32(const uint8_t* data, size_t size) {
  static const auto table = [] {
    std::vector<uint32_t> t(256);
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void RepairHeader(std::string* file, uint8_t flags, bool index, const std::string* data) {
  // Bit 2 of flags rewrites the fields and bit 1 alone just renews the checksum. A file shorter
  // than the 64-byte header is left alone.
  if (file->size() < 64 || (flags & 3) == 0) return;
  std::string& f = *file;
  bool user = std::memcmp(f.data(), "ZNUSR", 5) == 0;
  if (flags & 2) {
    // A data file keeps version 2 (with its check table) when it says so;
    // anything else becomes version 1.
    const bool checked = !index && Get32(f, 8) == 2;
    Put32(&f, 8, checked ? 2 : 1);  // version
    Put32(&f, 12, 64);              // header size
    Put32(&f, 56, 0);               // reserved
    if (!index) {
      uint32_t entry = user ? 16 : 72;
      const uint32_t check = checked ? 4 : 0;  // per entry, behind the table
      uint64_t room = (f.size() - 64) / (entry + check);
      uint32_t count = Get32(f, 24);
      // The count is cut to what fits, so the table never starts inside the header. A 300-byte
      // version 1 log claiming 10 entries has room for 3 of 72 bytes, and its table starts at 84.
      if (count > room) count = static_cast<uint32_t>(room);
      uint64_t table = f.size() - uint64_t{count} * (entry + check);
      Put32(&f, 24, count);
      Put32(&f, 28, entry);
      Put64(&f, 32, table);
      Put64(&f, 40, 64);
      Put64(&f, 48, table - 64);
    } else if (data != nullptr && data->size() >= 64) {
      uint32_t entry = user ? 12 : 24;
      uint32_t count = Get32(*data, 24);
      uint64_t want = 64 + uint64_t{count} * entry;
      // The count comes from fuzzed data, so the limit of 1 MiB keeps the resize small.
      if (want <= (1u << 20)) {
        f.resize(static_cast<size_t>(want), '\0');
        Put64(&f, 16, Get64(*data, 16));  // the data file's id
        Put32(&f, 24, count);
        Put32(&f, 28, entry);
        Put64(&f, 32, 64);
        Put64(&f, 40, data->size());
        Put64(&f, 48, 0);
      }
    }
  }
  // Comes last, because it covers the 60 bytes before it, which the steps above may change.
  Put32(&f, 60, Crc32(reinterpret_cast<const uint8_t*>(f.data()), 60));
}

void RepairTally(std::string* ndx) {
  namespace tally = zarnel50::tally;
  std::string& f = *ndx;
  if (f.size() < 64 || (Get32(f, 8) != 3 && Get32(f, 8) != 4)) return;
  // The section follows the header and 96 bytes per record: with 2 records it starts at 256.
  const uint64_t start = 64 + uint64_t{Get32(f, 24)} * 96;
  // Version 4: the check table behind the section.
  const uint64_t checks =
      Get32(f, 8) == 4 ? zarnel50::checks::IndexChecksSize(Get32(f, 24), /*log=*/true) : 0;
  // The first test keeps the subtraction in the second from wrapping.
  if (start > f.size() || f.size() - start < checks + tally::kHeadSize) return;
  auto* h = reinterpret_cast<uint8_t*>(f.data()) + start;
  const uint64_t size = f.size() - start - checks;
  const uint64_t n = zarnel50::format::Get32(h + tally::kRecords);
  const uint64_t body = tally::BodySize(zarnel50::format::Get32(h + tally::kClasses),
                                        zarnel50::format::Get32(h + tally::kSlots),
                                        zarnel50::format::Get32(h + tally::kPairs), n);
  // The sizes in the head must fill the section exactly, or the block checks could be written past
  // the end of the string.
  if (tally::kHeadSize + body + tally::BlockCount(body) * 8 == size) {
    tally::WriteBlockChecks(h + tally::kHeadSize, static_cast<size_t>(body),
                            h + tally::kHeadSize + body);
  }
  zarnel50::format::Put32(h + tally::kHeadCrc, Crc32(h, tally::kHeadCrc));
}

void RepairChecks(std::string* file) {
  zarnel50::checks::RecomputeChecks(reinterpret_cast<uint8_t*>(file->data()), file->size());
}

}  // namespace fuzz
