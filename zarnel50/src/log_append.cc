// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_append.cc - AppendLog: a log written anew as itself followed by the
// records of another log, without encoding any record again.
//
// The new data file holds the first log's heap, then the second's, then the
// first's record table and the second's entries with their text offsets
// moved past the first heap, and last the check of every record (the
// version the writer writes); its index is built afresh from it
// (RebuildIndex), so it is the index the writer would have written.
#include <cerrno>
#include <cstring>

#include "port/large_allocator.h"
#include "port/mapped_file.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/log_file.h"
#include "zarnel50/src/log_record.h"
#include "zarnel50/src/out_file.h"
#include "zarnel50_writer.h"

namespace zarnel50 {

using namespace format;

namespace {

// Appends to `checks` the check of `entry` (as it is written) over the
// texts `rec` places in `log`'s heap; false when the texts lie outside the
// heap or `rec` fails the check its log holds for it (record i, from 0), so
// that no damaged record is vouched for anew.
bool TakeCheck(const LogLayout& log, uint32_t i, const uint8_t* rec, const uint8_t* entry,
               port::LargeVector<uint8_t>* checks) {
  const uint8_t* texts;
  size_t length;
  if (!RecordTexts(log, rec, &texts, &length)) return false;
  if (log.checks != nullptr &&
      Get32(log.checks + size_t{i} * 4) != checks::EntryCheck(rec, kRecordSize, texts, length)) {
    return false;
  }
  uint8_t check[4];
  Put32(check, checks::EntryCheck(entry, kRecordSize, texts, length));
  checks->insert(checks->end(), check, check + 4);
  return true;
}

}  // namespace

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
  port::LargeVector<uint8_t> record_checks;
  record_checks.reserve(static_cast<size_t>(count) * 4);
  for (uint32_t i = 0; s.ok() && i < head.header.count; ++i) {
    const uint8_t* rec = head.table + size_t{i} * kRecordSize;
    if (!TakeCheck(head, i, rec, rec, &record_checks)) {
      s = Status::Corruption(mst_path + ": record " + std::to_string(i + 1) + " is damaged");
    }
  }
  uint8_t entry[kRecordSize];
  for (uint32_t i = 0; s.ok() && i < tail.header.count; ++i) {
    const uint8_t* rec = tail.table + size_t{i} * kRecordSize;
    std::memcpy(entry, rec, kRecordSize);
    Put64(entry + kRecTextOffset, Get64(entry + kRecTextOffset) + head.heap_size);
    if (!TakeCheck(tail, i, rec, entry, &record_checks)) {
      s = Status::Corruption(tail_path + ": record " + std::to_string(i + 1) + " is damaged");
    } else {
      s = out.Append(entry, sizeof entry);
    }
  }
  if (s.ok()) s = out.Append(record_checks.data(), record_checks.size());
  if (!s.ok()) return s;
  if (head_file.damaged() || tail_file.damaged()) {
    return Status::Corruption(mst_path + ": cut short while it was read");
  }
  Header h;
  std::memcpy(h.magic, kLogMagic, 8);
  h.version = kCheckedDataVersion;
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
