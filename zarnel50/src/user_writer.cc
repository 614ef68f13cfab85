// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// user_writer.cc - UserListWriter: a user list (".usr") and its index
// (".udx").  User lists are small, so the whole list is kept in memory and
// written at Commit.  File order: header, text heap, user table, check
// table.
#include <cstring>

#include "zarnel50/src/check_table.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/out_file.h"
#include "zarnel50/src/user_file.h"
#include "zarnel50_writer.h"

namespace zarnel50 {

using namespace format;

namespace {

// Texts are kept as written, up to a zero byte (which no text can hold).
std::string_view UpToZero(std::string_view text, bool* cut) {
  // `cut` is set to true here but never to false, so one flag can collect the result of several
  // calls. The result is a view into the caller's text: "AB\0C" gives "AB".
  size_t n = text.find('\0');
  if (n == std::string_view::npos) return text;
  *cut = true;
  return text.substr(0, n);
}

// Add gathers the users in two buffers, `table_` with one fixed-size entry per user and `heap_`
// with the texts the entries refer to. Commit puts both behind a header in `data_`, then derives
// the index from the same buffers.
class UserListWriterImpl : public UserListWriter {
 public:
  UserListWriterImpl(const std::string& path, const WriteOptions& options)
      : path_(path), options_(options) {}

  // The file is created at once, so that a folder that cannot take it fails
  // here rather than at Commit.
  Status Start() { return data_.Create(path_); }

  // Every check comes before the first change to the buffers, so a refused user leaves no partial
  // entry and isn't counted.
  Status Add(const UserEntry& user) override {
    if (committed_) return Status::InvalidArgument("user list already committed");
    // Keeps the count within an int32, which also makes the narrowing to uint32_t in WriteAll
    // lossless.
    if (stats_.records >= INT32_MAX) return Status::InvalidArgument("too many users");
    bool cut = false;
    std::string_view call = UpToZero(user.call, &cut);
    std::string_view name = UpToZero(user.name, &cut);
    // Tested after the cut, so a call that begins with a zero byte is refused too.
    if (call.empty()) return Status::InvalidArgument("user without a call sign");
    if (call.size() > UINT32_MAX || name.size() > UINT32_MAX) {
      return Status::InvalidArgument("user text too long");
    }
    uint8_t entry[kUserEntrySize];
    // The offset counts from the start of the heap, not of the file. If the first user has a call
    // of 4 bytes and a name of 3, its entry holds 0, 4, 3 and the next user's offset is 7.
    Put64(entry, heap_.size());
    Put32(entry + 8, static_cast<uint32_t>(call.size()));
    Put32(entry + 12, static_cast<uint32_t>(name.size()));
    table_.insert(table_.end(), entry, entry + sizeof(entry));
    heap_.append(call);
    heap_.append(name);
    ++stats_.records;
    // Counts users, not texts: one with both call and name cut adds one.
    if (cut) ++stats_.records_cut;
    return Status::OK();
  }

  Status Commit() override {
    if (committed_) return Status::InvalidArgument("user list already committed");
    Status s = WriteAll();
    if (s.ok()) committed_ = true;
    return s;
  }

  const WriteStats& stats() const override { return stats_; }

 private:
  Status WriteAll() {
    uint32_t count = static_cast<uint32_t>(stats_.records);
    Header h;
    std::memcpy(h.magic, kUserMagic, 8);
    h.version = kCheckedDataVersion;
    h.header_size = kHeaderSize;
    h.file_id = NewFileId();
    h.count = count;
    h.entry_size = kUserEntrySize;
    h.heap_offset = kHeaderSize;
    h.heap_size = heap_.size();
    // The table follows the heap without padding, so its offset need not be aligned.
    h.table_offset = kHeaderSize + heap_.size();
    uint8_t header[kHeaderSize];
    EncodeHeader(h, header);
    OutFile& data = data_;
    Status s = data.Append(header, sizeof(header));
    if (s.ok()) s = data.Append(heap_.data(), heap_.size());
    if (s.ok()) s = data.Append(table_.data(), table_.size());
    // One 4-byte check per user, in table order. Each covers the entry and its texts, which form a
    // single span because Add appends the name right after the call.
    std::vector<uint8_t> user_checks(size_t{count} * 4);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = table_.data() + static_cast<size_t>(i) * kUserEntrySize;
      const auto* texts = reinterpret_cast<const uint8_t*>(heap_.data()) + Get64(e);
      Put32(user_checks.data() + size_t{i} * 4,
            checks::EntryCheck(e, kUserEntrySize, texts, size_t{Get32(e + 8)} + Get32(e + 12)));
    }
    if (s.ok()) s = data.Append(user_checks.data(), user_checks.size());
    uint64_t data_size = data.size();
    if (s.ok()) s = data.Finish(options_.sync);
    if (!s.ok()) return s;

    std::vector<std::string_view> calls(count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = table_.data() + static_cast<size_t>(i) * kUserEntrySize;
      // These views point into `heap_`, which must not change while they are in use.
      calls[i] = std::string_view(heap_).substr(Get64(e), Get32(e + 8));
    }
    std::vector<UserIndexEntry> entries = BuildUserIndex(calls);
    OutFile index;
    // The index gets the list's file id, count and size, tying it to this very list.
    s = WriteIndexFile(UserIndexPath(path_), kUserIndexMagic, h.file_id, count, kUserIndexEntrySize,
                       data_size, entries.data(), options_.sync, &index);
    if (!s.ok()) return s;

    // The list first, then its index (see LogWriter).
    s = data.RenameInto(options_.replace_existing);
    if (!s.ok()) return s;
    // Replaces whatever the option says: the new list is already in place, so an index left there
    // by another list must give way.
    s = index.RenameInto(/*replace=*/true);
    if (!s.ok()) {
      return Status::IOError(s.message() + " (the list is written; its index can be rebuilt)");
    }
    return options_.sync ? SyncFolderOf(path_) : Status::OK();
  }

  std::string path_;
  WriteOptions options_;
  OutFile data_;
  std::vector<uint8_t> table_;
  std::string heap_;
  WriteStats stats_;
  bool committed_ = false;
};

}  // namespace

UserListWriter::~UserListWriter() = default;

Status UserListWriter::Create(const std::string& usr_path, const WriteOptions& options,
                              std::unique_ptr<UserListWriter>* writer) {
  // Cleared first, so the caller holds no writer after any failure.
  writer->reset();
  if (usr_path.empty()) return Status::InvalidArgument("empty user list path");
  if (!options.replace_existing && PathExists(usr_path)) {
    return Status::Exists(usr_path + " exists");
  }
  auto impl = std::make_unique<UserListWriterImpl>(usr_path, options);
  Status s = impl->Start();
  if (!s.ok()) return s;
  *writer = std::move(impl);
  return Status::OK();
}

}  // namespace zarnel50
