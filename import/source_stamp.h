// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// source_stamp.h - "source.stamp", the note beside a copy of the export it
// came from: its path, format, size, modification time and a hash of its
// first and last 64 KiB.  The copy is used as it is while all of these
// match the export as it is now.
#ifndef PEMRICK_IMPORT_SOURCE_STAMP_H_
#define PEMRICK_IMPORT_SOURCE_STAMP_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "import/import_report.h"
#include "zarnel50_writer.h"

namespace importer {

// Raised whenever a change of the importers changes what a copy holds (the
// SSB fold, say, the cut fields, the library's files with checks, or an
// index whose tally section is of a new kind): copies noted with another
// version are imported again.
constexpr int kImportVersion = 4;

constexpr size_t kStampBlock = 64 * 1024;  // hashed at each end of the export
constexpr char kStampName[] = "source.stamp";

// What the copy's stamp notes of its export.
struct Fingerprint {
  std::string path;
  std::string format;
  int64_t size = -1;
  int64_t mtime_ns = 0;
  std::string ends;  // hash of the first and the last block
  // The file id of the copy it was imported into (its header's), so that a
  // stamp never vouches for another copy than the one it was written for.
  uint64_t copy_id = 0;

  std::string Text() const;
};

// The file id in the header of the library file at `path` (the copy), or 0
// when it cannot be read.
uint64_t CopyFileId(const std::string& path);

// Up to `size` bytes of the file from `offset`; what could be read.
std::string ReadAt(int fd, off_t offset, size_t size);

// The export's fingerprint, from one open file, and its first block in
// `head`; on failure *failure says why (OpenRegularFile).  Path and format
// are left to the caller, and so are the ends when `wants_ends(head)` is
// false (a file that is used where it stands, with no copy to vouch for).
zarnel50::Status TakeFingerprint(const std::string& path, std::string* head, Fingerprint* f,
                                 FailureInfo* failure,
                                 const std::function<bool(const std::string& head)>& wants_ends);

// The whole of a small file; false when it cannot be read.
bool ReadWhole(const std::string& path, std::string* text);

// Writes the stamp beside the copy (through a file renamed into place).
// It is removed (RemoveStamp) before an import replaces the copy and
// written only after the copy is in place, so that a kill between the two
// leaves no stamp, never one of the copy before.
bool WriteStamp(const std::string& stamp, const Fingerprint& f);
void RemoveStamp(const std::string& stamp);
// Writes back the text a stamp held, after an import that did not replace
// the copy (its copy id still tells whether it is that copy's).
bool WriteStampText(const std::string& stamp, const std::string& text);

}  // namespace importer

#endif  // PEMRICK_IMPORT_SOURCE_STAMP_H_
