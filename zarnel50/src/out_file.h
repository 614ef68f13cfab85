// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// out_file.h - a file written under a temporary name beside its final name
// and then renamed into place.
#ifndef ZARNEL50_SRC_OUT_FILE_H_
#define ZARNEL50_SRC_OUT_FILE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "port/large_allocator.h"
#include "zarnel50_writer.h"

namespace zarnel50 {

class OutFile {
 public:
  OutFile() = default;
  ~OutFile() { Discard(); }  // an unfinished file is removed
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  // Creates a new temporary file in the folder of `final_path`.
  Status Create(const std::string& final_path);
  // Buffered: appends in large writes.
  Status Append(const void* data, size_t size);
  // Writes the buffer out and then `size` bytes at `offset`.
  Status WriteAt(uint64_t offset, const void* data, size_t size);
  // Writes the rest, syncs when asked and closes; the file keeps its
  // temporary name until RenameInto.
  Status Finish(bool sync);
  // Moves the finished file to its final name.  Without `replace` an
  // existing file there is kept and the result is Status::Exists.
  Status RenameInto(bool replace);
  // Closes and removes the temporary file, if there still is one.
  void Discard();

  uint64_t size() const { return written_ + used_; }
  const std::string& final_path() const { return final_; }

 private:
  Status Flush();

  int fd_ = -1;
  std::string temp_, final_;
  std::unique_ptr<char[]> buffer_;  // kBufferSize bytes while the file is open
  size_t used_ = 0;
  uint64_t written_ = 0;
  bool have_temp_ = false;
};

// Writes an index file under a temporary name beside `index_path` into
// `out`: the header that ties it to its data file (the data file's id,
// count and size) and `count` entries of `entry_size` bytes, then, when
// `cover` is given, a log index's cover table (`count` x kCoverSize bytes)
// (which makes it a version-2 index) and, when `tally` is given and gives
// a section that is not empty, that tally section behind it (version 3).
// `tally` is called only once the entries and the cover table are
// written, so that the section can be made meanwhile; synced when asked.  The caller renames
// it into place with out->RenameInto.
Status WriteIndexFile(const std::string& index_path, const char (&magic)[8], uint64_t file_id,
                      uint32_t count, uint32_t entry_size, uint64_t data_size, const void* entries,
                      bool sync, OutFile* out, const port::LargeVector<uint8_t>* cover = nullptr,
                      const std::function<const port::LargeVector<uint8_t>*()>& tally = {});

// Gathers the cover entries [first, first + n) of a log index into `out`
// (n x kCoverSize bytes).
using CoverGather = std::function<void(uint32_t first, uint32_t n, uint8_t* out)>;

// WriteIndexFile for a log index whose cover table is gathered a piece at
// a time as it is written, never held whole; the same bytes.
Status WriteLogIndexFile(const std::string& index_path, uint64_t file_id, uint32_t count,
                         uint64_t data_size, const void* entries, bool sync, OutFile* out,
                         const CoverGather& cover,
                         const std::function<const port::LargeVector<uint8_t>*()>& tally);

// A random nonzero 64-bit file id.
uint64_t NewFileId();
// Syncs the folder that holds `path`, so that renames in it last.
Status SyncFolderOf(const std::string& path);
// True when something (a file, a link, a folder) has that name.
bool PathExists(const std::string& path);

// Gives back the page cache of the file at `path` that no one maps (a
// hint: the file is unchanged, and is read from the disk again when asked
// for).  For a file about to be replaced: the new one's pages are then
// taken from memory just freed instead of memory not used for a while.
void DropCachedPages(const std::string& path);
// Status::IOError with the path and the text of errno.
Status ErrnoStatus(const std::string& what, const std::string& path, int err);

}  // namespace zarnel50

#endif  // ZARNEL50_SRC_OUT_FILE_H_
