// source_stamp.h - "source.stamp", the note beside a copy of the export it
// came from: its path, format, size, modification time and a hash of its
// first and last 64 KiB.  The copy is used as it is while all of these
// match the export as it is now.
#ifndef PEMRICK_IMPORT_SOURCE_STAMP_H_
#define PEMRICK_IMPORT_SOURCE_STAMP_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "import/import_report.h"
#include "zarnel50_writer.h"

namespace importer {

// Raised whenever a change of the importers changes what a copy holds (the
// SSB fold, say): copies noted with another version are imported again.
constexpr int kImportVersion = 1;

constexpr size_t kStampBlock = 64 * 1024;  // hashed at each end of the export
constexpr char kStampName[] = "source.stamp";

// What the copy's stamp notes of its export.
struct Fingerprint {
  std::string path;
  std::string format;
  int64_t size = -1;
  int64_t mtime_ns = 0;
  std::string ends;  // hash of the first and the last block

  std::string Text() const;
};

// Up to `size` bytes of the file from `offset`; what could be read.
std::string ReadAt(int fd, off_t offset, size_t size);

// The export's fingerprint, from one open file, and its first block in
// `head`; on failure *failure says why (OpenRegularFile).  Path and format
// are left to the caller.
zarnel50::Status TakeFingerprint(const std::string& path, std::string* head, Fingerprint* f,
                                 FailureInfo* failure);

// The whole of a small file; false when it cannot be read.
bool ReadWhole(const std::string& path, std::string* text);

// Writes the stamp beside the copy (through a file renamed into place).
bool WriteStamp(const std::string& stamp, const Fingerprint& f);

}  // namespace importer

#endif  // PEMRICK_IMPORT_SOURCE_STAMP_H_
