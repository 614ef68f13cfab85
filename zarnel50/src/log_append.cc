// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_append.cc - AppendLog: a log written anew as itself followed by the
// records of another log, without encoding any record again.
//
// The new data file holds the first log's heap, then the second's, then the
// first's record table and the second's entries with their text offsets
// moved past the first heap; its index is built afresh from it
// (RebuildIndex), so it is the index the writer would have written.
#include <cerrno>
#include <cstring>

#include "port/mapped_file.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/log_file.h"
#include "zarnel50/src/out_file.h"
#include "zarnel50_writer.h"

namespace zarnel50 {

using namespace format;

Status AppendLog(const std::string& mst_path, const std::string& tail_path,
                 const WriteOptions& options) {
  port::MappedFile head_file, tail_file;
  LogLayout head, tail;
  if (!head_file.Open(mst_path)) return ErrnoStatus("cannot read", mst_path, errno);
  if (!ParseLog(head_file.data(), head_file.size(), &head)) {
    return Status::Corruption(mst_path + ": damaged log");
  }
  if (!tail_file.Open(tail_path)) return ErrnoStatus("cannot read", tail_path, errno);
  if (!ParseLog(tail_file.data(), tail_file.size(), &tail)) {
    return Status::Corruption(tail_path + ": damaged log");
  }
  const uint64_t count = uint64_t{head.header.count} + tail.header.count;
  if (count > INT32_MAX) return Status::InvalidArgument("too many records");

  OutFile out;
  Status s = out.Create(mst_path);
  if (!s.ok()) return s;
  uint8_t header[kHeaderSize] = {};
  s = out.Append(header, sizeof header);
  if (s.ok()) s = out.Append(head.heap, head.heap_size);
  if (s.ok()) s = out.Append(tail.heap, tail.heap_size);
  if (s.ok()) s = out.Append(head.table, size_t{head.header.count} * kRecordSize);
  uint8_t entry[kRecordSize];
  for (uint32_t i = 0; s.ok() && i < tail.header.count; ++i) {
    std::memcpy(entry, tail.table + size_t{i} * kRecordSize, kRecordSize);
    Put64(entry + kRecTextOffset, Get64(entry + kRecTextOffset) + head.heap_size);
    s = out.Append(entry, sizeof entry);
  }
  if (!s.ok()) return s;
  if (head_file.damaged() || tail_file.damaged()) {
    return Status::Corruption(mst_path + ": cut short while it was read");
  }
  Header h;
  std::memcpy(h.magic, kLogMagic, 8);
  h.version = kVersion;
  h.header_size = kHeaderSize;
  h.file_id = NewFileId();
  h.count = static_cast<uint32_t>(count);
  h.entry_size = kRecordSize;
  h.heap_offset = kHeaderSize;
  h.heap_size = head.heap_size + tail.heap_size;
  h.table_offset = kHeaderSize + h.heap_size;
  EncodeHeader(h, header);
  s = out.WriteAt(0, header, sizeof header);
  if (s.ok()) s = out.Finish(options.sync);
  // The log first, as the writer does: until its index follows, the old
  // index does not belong to it and the library builds one in memory.
  if (s.ok()) s = out.RenameInto(/*replace=*/true);
  if (!s.ok()) return s;
  head_file.Reset();
  tail_file.Reset();
  return RebuildIndex(mst_path, options);
}

}  // namespace zarnel50
