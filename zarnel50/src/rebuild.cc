// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// rebuild.cc - RebuildIndex, IndexPathFor and Status::ToString.
#include <cerrno>
#include <cstring>

#include "port/mapped_file.h"
#include "zarnel50.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/cover_table.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/log_file.h"
#include "zarnel50/src/log_index.h"
#include "zarnel50/src/out_file.h"
#include "zarnel50/src/tally_section.h"
#include "zarnel50/src/user_file.h"
#include "zarnel50_writer.h"

namespace zarnel50 {

using namespace format;

namespace {

// Makes the whole index and puts it in place in one call: WriteIndexFile fills a temporary file,
// RenameInto swaps it over any older index, and the folder is synced last. Each step runs only if
// the one before succeeded. After a failed write, `out` removes its temporary file as it goes out
// of scope, and the older index stays.
Status WriteIndex(const std::string& index_path, const char (&magic)[8], uint64_t file_id,
                  uint32_t count, uint32_t entry_size, uint64_t data_size, const void* entries,
                  const WriteOptions& options, const port::LargeVector<uint8_t>* cover = nullptr,
                  const port::LargeVector<uint8_t>* tally = nullptr) {
  // WriteIndexFile asks for the tally through a callback; here the section is already made, so the
  // callback just hands back the pointer. Without a tally an empty function is passed instead.
  auto section = [tally] { return tally; };
  OutFile out;
  Status s = WriteIndexFile(index_path, magic, file_id, count, entry_size, data_size, entries,
                            options.sync, &out, cover,
                            tally ? std::function<const port::LargeVector<uint8_t>*()>(section)
                                  : std::function<const port::LargeVector<uint8_t>*()>());
  if (s.ok()) s = out.RenameInto(/*replace=*/true);
  // The folder sync must follow the rename, since the rename is what it makes last. An error here
  // is returned although the new index already has its final name.
  if (s.ok() && options.sync) s = SyncFolderOf(index_path);
  return s;
}

// The texts of a record or user entry, when they lie within the heap.
bool RecordTextsOf(const DataLayout& layout, const uint8_t* e, const uint8_t** texts,
                   size_t* length) {
  return RecordTexts(layout, e, texts, length);
}
bool UserTextsOf(const DataLayout& layout, const uint8_t* e, const uint8_t** texts,
                 size_t* length) {
  // The two 32-bit lengths are added in 64 bits, so their sum cannot wrap.
  const uint64_t off = Get64(e), n = uint64_t{Get32(e + 8)} + Get32(e + 12);
  // Testing `off` first keeps the subtraction from going below zero, and `off + n`, which could
  // wrap, is never formed. With a heap of 100 bytes, offset 90 and length 20, 20 > 10 refuses the
  // entry.
  if (off > layout.heap_size || n > layout.heap_size - off) return false;
  *texts = layout.heap + off;
  *length = static_cast<size_t>(n);
  return true;
}

// The first entry (counted from 1) of a data file of version 2 whose texts
// lie outside the heap or that fails its check; 0 when there is none (and
// for a file of version 1, which has no checks).
int64_t FirstDamagedEntry(const DataLayout& layout, size_t entry_size,
                          bool (*texts_of)(const DataLayout&, const uint8_t*, const uint8_t**,
                                           size_t*)) {
  if (layout.checks == nullptr) return 0;
  for (uint32_t i = 0; i < layout.header.count; ++i) {
    const uint8_t* e = layout.table + size_t{i} * entry_size;
    const uint8_t* texts;
    size_t length;
    // The order matters: `texts` and `length` are set by texts_of, and the check is computed over
    // them only if it succeeded.
    if (!texts_of(layout, e, &texts, &length) ||
        Get32(layout.checks + size_t{i} * 4) != checks::EntryCheck(e, entry_size, texts, length)) {
      return int64_t{i} + 1;
    }
  }
  return 0;
}

}  // namespace

// kOk drops the message; the other kinds put their prefix before it, so kExists with "a.ndx" gives
// "Exists: a.ndx".
std::string Status::ToString() const {
  const char* kind = "";
  switch (code_) {
    case kOk:
      return "OK";
    case kNotFound:
      kind = "Not found: ";
      break;
    case kCorruption:
      kind = "Corruption: ";
      break;
    case kInvalidArgument:
      kind = "Invalid argument: ";
      break;
    case kIOError:
      kind = "IO error: ";
      break;
    case kExists:
      kind = "Exists: ";
      break;
  }
  return kind + message_;
}

// RebuildIndex gives IndexPathOf the same suffix itself, so the two must change together; the same
// holds for ".udx" below.
std::string LogIndexPath(const std::string& mst_path) { return IndexPathOf(mst_path, ".ndx"); }

std::string UserIndexPath(const std::string& usr_path) { return IndexPathOf(usr_path, ".udx"); }

// The first 8 bytes, not the file name, decide which kind of index is made. Every refusal returns
// before WriteIndex, so a file that fails a test leaves an existing index untouched.
Status RebuildIndex(const std::string& path, const WriteOptions& options) {
  port::MappedFile data;
  if (!data.Open(path)) return ErrnoStatus("cannot read", path, errno);
  // The size is tested first so that memcmp stays within a shorter file.
  if (data.size() >= 8 && std::memcmp(data.data(), kLogMagic, 8) == 0) {
    LogLayout log;
    if (!ParseLog(data.data(), data.size(), &log)) {
      return Status::Corruption(path + ": damaged log");
    }
    // An index is made only from records that pass their checks: one built
    // over a damaged record would vouch for it.
    if (int64_t bad = FirstDamagedEntry(log, kRecordSize, RecordTextsOf); bad > 0) {
      return Status::Corruption(path + ": record " + std::to_string(bad) +
                                " is damaged; import the log again");
    }
    // The entries come first because both the cover table and the tally section are built from
    // them.
    LogIndexEntries entries = BuildLogIndex(log.table, log.header.count);
    port::LargeVector<uint8_t> cover = BuildLogCover(log.table, LogCoverTexts(log).data(), entries);
    // A log with a record that cannot be read gets no tally section: its
    // walks stop at that record, which the section cannot tell.
    port::LargeVector<uint8_t> tally =
        BuildTallySection(CollectLogClasses(log, FreqPCheck), entries);
    // Asked after the last table is built, since a file cut short during any of those reads would
    // have spoiled the result.
    if (data.damaged()) return Status::Corruption(path + ": cut short while it was read");
    return WriteIndex(IndexPathOf(path, ".ndx"), kLogIndexMagic, log.header.file_id,
                      log.header.count, kLogIndexEntrySize, data.size(), entries.data(), options,
                      &cover, &tally);
  }
  if (data.size() >= 8 && std::memcmp(data.data(), kUserMagic, 8) == 0) {
    UserLayout users;
    if (!ParseUsers(data.data(), data.size(), &users)) {
      return Status::Corruption(path + ": damaged user list");
    }
    // These are views, not copies, so `data` stays open until BuildUserIndex has used them.
    std::vector<std::string_view> calls(users.header.count);
    std::string_view name;
    for (uint32_t i = 0; i < users.header.count; ++i) {
      // ReadUser counts from 1 and `calls` from 0: user 1 goes to calls[0].
      if (!ReadUser(users, i + 1, &calls[i], &name)) {
        return Status::Corruption(path + ": damaged user " + std::to_string(i + 1));
      }
    }
    // For a version 1 list this gives 0, leaving the loop above as the only test of each user.
    if (int64_t bad = FirstDamagedEntry(users, kUserEntrySize, UserTextsOf); bad > 0) {
      return Status::Corruption(path + ": damaged user " + std::to_string(bad));
    }
    std::vector<UserIndexEntry> entries = BuildUserIndex(calls);
    if (data.damaged()) return Status::Corruption(path + ": cut short while it was read");
    return WriteIndex(IndexPathOf(path, ".udx"), kUserIndexMagic, users.header.file_id,
                      users.header.count, kUserIndexEntrySize, data.size(), entries.data(),
                      options);
  }
  // Also reached by a file of fewer than 8 bytes.
  return Status::InvalidArgument(path + " is neither a log nor a user list");
}

}  // namespace zarnel50
