// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// out_file.cc - temporary files renamed into place.
#include "zarnel50/src/out_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

#include "zarnel50/src/check_table.h"
#include "zarnel50/src/format.h"

namespace zarnel50 {
namespace {

// Builds a file under a random temporary name in its target's folder, so that a reader of the
// final name never sees it half written. Bytes go from Append through a 1 MiB buffer to Flush;
// Finish writes the rest and closes, and only then will RenameInto move the file. fd_ is
// nonnegative while the file is open, and have_temp_ stays set until the rename, which tells
// Discard what is left to remove. WriteIndexFile takes an index through these steps up to Finish
// and leaves the rename to its caller.
constexpr size_t kBufferSize = 1 << 20;

// "logs/a.ndx" gives "logs" and "a.ndx" gives ".". "/a.ndx" needs its own case, as cutting at
// slash 0 would leave an empty name.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

// Takes the error as a value, so a caller can save errno before a cleanup call such as close
// changes it. A missing file and a taken name get their own kinds; any other error is an IOError.
Status ErrnoStatus(const std::string& what, const std::string& path, int err) {
  std::string msg = what + " " + path + ": " + std::strerror(err);
  if (err == ENOENT) return Status::NotFound(msg);
  if (err == EEXIST) return Status::Exists(msg);
  return Status::IOError(msg);
}

void DropCachedPages(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool PathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

uint64_t NewFileId() {
  uint64_t id = 0;
  if (getrandom(&id, sizeof(id), 0) != static_cast<ssize_t>(sizeof(id))) {
    std::random_device rd;
    // Each draw gives 32 bits, so two of them fill the id.
    id = (uint64_t{rd()} << 32) ^ rd();
  }
  // Zero is turned into 1 to keep the promise of a nonzero id.
  return id == 0 ? 1 : id;
}

// Call it after the rename: syncing the file itself does not make its new folder entry last.
Status SyncFolderOf(const std::string& path) {
  std::string folder = FolderOf(path);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrnoStatus("cannot open folder", folder, errno);
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; the renames are made anyway.
  if (rc != 0 && err != EINVAL && err != EROFS) return ErrnoStatus("cannot sync", folder, err);
  return Status::OK();
}

Status OutFile::Create(const std::string& final_path) {
  Discard();
  final_ = final_path;
  std::string folder = FolderOf(final_path);
  std::string name =
      final_path.substr(final_path.rfind('/') == std::string::npos ? 0 : final_path.rfind('/') + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];  // as IsWriterTemporaryName knows it
    std::snprintf(suffix, sizeof(suffix), ".tmp%016llx",
                  static_cast<unsigned long long>(NewFileId()));
    temp_ = folder + "/." + name + suffix;
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EEXIST) return ErrnoStatus("cannot create a file beside", final_path, errno);
  }
  if (fd_ < 0) return Status::IOError("cannot create a file beside " + final_path);
  have_temp_ = true;
  // Not filled: only the pages written to are ever touched.
  buffer_.reset(new char[kBufferSize]);
  used_ = 0;
  written_ = 0;
  return Status::OK();
}

Status OutFile::Flush() {
  size_t done = 0;
  while (done < used_) {
    ssize_t n = ::write(fd_, buffer_.get() + done, used_ - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrnoStatus("cannot write", temp_, errno);
    }
    done += static_cast<size_t>(n);
  }
  written_ += used_;
  used_ = 0;
  return Status::OK();
}

Status OutFile::Append(const void* data, size_t size) {
  if (fd_ < 0) return Status::InvalidArgument("file not open");
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    if (used_ == kBufferSize) {
      uint64_t from = written_;
      Status s = Flush();
      if (!s.ok()) return s;
      // Start writing the full buffer out now, so that a sync at the end
      // finds little left to wait for (a hint; its failure changes nothing).
      ::sync_file_range(fd_, static_cast<off_t>(from), static_cast<off_t>(kBufferSize),
                        SYNC_FILE_RANGE_WRITE);
    }
    size_t n = std::min(size, kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, p, n);
    used_ += n;
    p += n;
    size -= n;
  }
  return Status::OK();
}

Status OutFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (fd_ < 0) return Status::InvalidArgument("file not open");
  // Bytes still in the buffer must go out first, or a later flush could overwrite what is written
  // here.
  Status s = Flush();
  if (!s.ok()) return s;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // pwrite leaves the file position alone, so later appends still go to the end; written_ is not
    // changed either.
    ssize_t n = ::pwrite(fd_, p, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrnoStatus("cannot write", temp_, errno);
    }
    p += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return Status::OK();
}

Status OutFile::Finish(bool sync) {
  if (fd_ < 0) return Status::InvalidArgument("file not open");
  Status s = Flush();
  if (s.ok() && sync && ::fsync(fd_) != 0) s = ErrnoStatus("cannot sync", temp_, errno);
  if (::close(fd_) != 0 && s.ok()) s = ErrnoStatus("cannot close", temp_, errno);
  fd_ = -1;
  buffer_.reset();
  return s;
}

Status OutFile::RenameInto(bool replace) {
  if (!have_temp_ || fd_ >= 0) return Status::InvalidArgument("file not finished");
  if (replace) {
    if (::rename(temp_.c_str(), final_.c_str()) != 0) {
      return ErrnoStatus("cannot write", final_, errno);
    }
  } else if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, final_.c_str(), RENAME_NOREPLACE) !=
             0) {
    // Kept in a variable because the link call below may change errno.
    int err = errno;
    if (err == EEXIST) return Status::Exists(final_ + " exists");
    if (err != EINVAL && err != ENOSYS) return ErrnoStatus("cannot write", final_, err);
    // No RENAME_NOREPLACE here: a hard link fails as well when the name is taken.
    if (::link(temp_.c_str(), final_.c_str()) != 0) {
      err = errno;
      if (err == EEXIST) return Status::Exists(final_ + " exists");
      return ErrnoStatus("cannot write", final_, err);
    }
    ::unlink(temp_.c_str());
  }
  // From here on Discard has nothing to remove. On the error returns above the flag stays set, so
  // the temporary file is still cleaned up.
  have_temp_ = false;
  return Status::OK();
}

void OutFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (have_temp_) ::unlink(temp_.c_str());
  have_temp_ = false;
  buffer_.reset();
}

namespace {

// The cover table is gathered and written this many entries at a time
// (whole check blocks), in a buffer that stays in the cache.
constexpr uint32_t kCoverPieceEntries = 4 * format::kCheckBlockEntries;
// From this many entries on, the checks are found on a thread of their own
// while this one gathers and writes the cover table; and the cover is
// gathered, and its checks found, by kGatherThreads threads a few pieces
// ahead of the writing.
constexpr uint32_t kCheckThreadFrom = 1u << 16;
constexpr int kGatherThreads = 3;

// The pieces of a cover table gathered on threads of their own, a few
// ahead of the one that takes them in order, each with its checks.
class CoverAhead {
 public:
  CoverAhead(const CoverGather& gather, uint32_t count, size_t stride, uint8_t* checks)
      : gather_(gather), count_(count), stride_(stride), checks_(checks) {
    pieces_ = (int64_t{count} + kCoverPieceEntries - 1) / kCoverPieceEntries;
    slots_.resize(kGatherThreads * 2 + 2);
    for (Slot& slot : slots_) slot.bytes.resize(size_t{kCoverPieceEntries} * format::kCoverSize);
    for (int t = 0; t < kGatherThreads; ++t) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  ~CoverAhead() { Stop(); }
  // Whether any thread gathers: if none could be started, nothing does.
  bool running() const { return !threads_.empty(); }

  // Piece k's bytes (its entries from k x kCoverPieceEntries on), pieces
  // taken in order, valid until the next call.
  const uint8_t* Take(int64_t k, uint32_t* n) {
    Slot& slot = slots_[static_cast<size_t>(k) % slots_.size()];
    std::unique_lock<std::mutex> lock(mutex_);
    taken_ = k;  // the pieces before are written: their slots are free
    changed_.notify_all();
    changed_.wait(lock, [&] { return slot.piece == k && slot.ready; });
    *n = slot.n;
    return slot.bytes.data();
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

 private:
  struct Slot {
    std::vector<uint8_t> bytes;
    int64_t piece = -1;
    uint32_t n = 0;
    bool ready = false;
  };
  void Work() {
    for (;;) {
      Slot* slot;
      int64_t k;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] {
          return stop_ || next_ >= pieces_ || next_ < taken_ + static_cast<int64_t>(slots_.size());
        });
        if (stop_ || next_ >= pieces_) return;
        k = next_++;
        slot = &slots_[static_cast<size_t>(k) % slots_.size()];
        slot->piece = k;
        slot->ready = false;
      }
      // Only this thread touches the slot until it is ready; the checks it
      // writes are its piece's blocks' cover column.
      const auto first = static_cast<uint32_t>(k * kCoverPieceEntries);
      slot->n = std::min(kCoverPieceEntries, count_ - first);
      gather_(first, slot->n, slot->bytes.data());
      checks::PutBlockChecks(slot->bytes.data(), format::kCoverSize, first, slot->n, stride_, 1,
                             checks_);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slot->ready = true;
      }
      changed_.notify_all();
    }
  }

  const CoverGather& gather_;
  const uint32_t count_;
  const size_t stride_;
  uint8_t* const checks_;
  int64_t pieces_ = 0;
  std::vector<Slot> slots_;  // piece k in slot k % size
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t next_ = 0;   // the next piece a thread gathers
  int64_t taken_ = 0;  // the pieces before this one are written
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

Status WriteIndexParts(const std::string& index_path, const char (&magic)[8], uint64_t file_id,
                       uint32_t count, uint32_t entry_size, uint64_t data_size, const void* entries,
                       bool sync, OutFile* out, const CoverGather* cover,
                       const std::function<const port::LargeVector<uint8_t>*()>& tally) {
  format::Header h;
  std::memcpy(h.magic, magic, 8);
  h.version = cover ? format::kCheckedLogIndexVersion : format::kCheckedUserIndexVersion;
  h.header_size = format::kHeaderSize;
  h.file_id = file_id;
  h.count = count;
  h.entry_size = entry_size;
  h.table_offset = format::kHeaderSize;
  h.heap_offset = data_size;
  if (cover) h.heap_size = format::kHeaderSize + uint64_t{count} * entry_size;
  uint8_t header[format::kHeaderSize];
  format::EncodeHeader(h, header);
  const auto* entry_bytes = static_cast<const uint8_t*>(entries);
  Status s = out->Create(index_path);
  if (s.ok()) s = out->Append(header, sizeof(header));
  // The check table (as checks::IndexCheckTable makes it): per block the
  // check of its entries and, for a log index, of its cover entries.  The
  // cover is gathered a piece at a time; for a large index the entries'
  // checks are found on a thread of its own, and the cover's by the
  // threads that gather it ahead (each writes different bytes of the
  // table), or, where those could not start, by the checker gathering it
  // again, which costs less than finding them here.
  const size_t stride = cover ? 8 : 4;
  std::vector<uint8_t> checks;
  if (s.ok()) checks.resize(checks::IndexChecksSize(count, cover != nullptr));
  // A large cover table gathered ahead on threads of their own (from
  // while the entries are written), which find its checks too.
  std::unique_ptr<CoverAhead> ahead;
  if (s.ok() && cover && count >= kCheckThreadFrom) {
    try {
      ahead = std::make_unique<CoverAhead>(*cover, count, stride, checks.data());
    } catch (const std::bad_alloc&) {
    }
    if (ahead && !ahead->running()) ahead.reset();
  }
  const bool cover_ahead = ahead != nullptr;
  if (s.ok()) s = out->Append(entries, uint64_t{count} * entry_size);
  auto find_checks = [&](bool cover_too) {
    std::vector<uint8_t> piece(cover_too ? size_t{kCoverPieceEntries} * format::kCoverSize : 0);
    for (uint32_t first = 0; cover_too && first < count; first += kCoverPieceEntries) {
      const uint32_t n = std::min(kCoverPieceEntries, count - first);
      (*cover)(first, n, piece.data());
      checks::PutBlockChecks(piece.data(), format::kCoverSize, first, n, stride, 1, checks.data());
    }
    checks::PutBlockChecks(entry_bytes, entry_size, 0, count, stride, 0, checks.data());
  };
  std::thread checker;
  bool checker_failed = false;  // out of memory: the checks are found here after all
  if (s.ok() && count >= kCheckThreadFrom) {
    try {
      checker = std::thread([&] {
        try {
          find_checks(cover != nullptr && !cover_ahead);
        } catch (const std::bad_alloc&) {
          checker_failed = true;
        }
      });
    } catch (const std::system_error&) {
    }
  }
  struct Joiner {
    std::thread& thread;
    ~Joiner() {
      if (thread.joinable()) thread.join();
    }
  } joiner{checker};
  const bool checks_here = !checker.joinable();
  if (s.ok() && cover_ahead) {
    for (int64_t k = 0; s.ok() && int64_t{k} * kCoverPieceEntries < count; ++k) {
      uint32_t n;
      const uint8_t* piece = ahead->Take(k, &n);
      s = out->Append(piece, size_t{n} * format::kCoverSize);
    }
    ahead->Stop();
  } else if (s.ok() && cover) {
    std::vector<uint8_t> piece(size_t{kCoverPieceEntries} * format::kCoverSize);
    for (uint32_t first = 0; s.ok() && first < count; first += kCoverPieceEntries) {
      const uint32_t n = std::min(kCoverPieceEntries, count - first);
      (*cover)(first, n, piece.data());
      if (checks_here) {
        checks::PutBlockChecks(piece.data(), format::kCoverSize, first, n, stride, 1,
                               checks.data());
      }
      s = out->Append(piece.data(), size_t{n} * format::kCoverSize);
    }
  }
  // The entries' checks are found while the tally section may still be made.
  if (checker.joinable()) {
    checker.join();
    if (checker_failed && s.ok()) find_checks(cover != nullptr && !cover_ahead);
  } else if (s.ok()) {
    find_checks(false);
  }
  if (s.ok() && cover && tally) {
    // No section (a log it cannot count): an empty one.
    const port::LargeVector<uint8_t>* section = tally();
    if (section != nullptr && !section->empty()) s = out->Append(section->data(), section->size());
  }
  if (s.ok()) s = out->Append(checks.data(), checks.size());
  if (s.ok()) s = out->Finish(sync);
  return s;
}

}  // namespace

Status WriteIndexFile(const std::string& index_path, const char (&magic)[8], uint64_t file_id,
                      uint32_t count, uint32_t entry_size, uint64_t data_size, const void* entries,
                      bool sync, OutFile* out, const port::LargeVector<uint8_t>* cover,
                      const std::function<const port::LargeVector<uint8_t>*()>& tally) {
  if (cover == nullptr) {
    return WriteIndexParts(index_path, magic, file_id, count, entry_size, data_size, entries, sync,
                           out, nullptr, tally);
  }
  if (cover->size() != uint64_t{count} * format::kCoverSize) {
    return Status::InvalidArgument("cover table of the wrong size");
  }
  const CoverGather from_table = [cover](uint32_t first, uint32_t n, uint8_t* piece) {
    std::memcpy(piece, cover->data() + size_t{first} * format::kCoverSize,
                size_t{n} * format::kCoverSize);
  };
  return WriteIndexParts(index_path, magic, file_id, count, entry_size, data_size, entries, sync,
                         out, &from_table, tally);
}

Status WriteLogIndexFile(const std::string& index_path, uint64_t file_id, uint32_t count,
                         uint64_t data_size, const void* entries, bool sync, OutFile* out,
                         const CoverGather& cover,
                         const std::function<const port::LargeVector<uint8_t>*()>& tally) {
  return WriteIndexParts(index_path, format::kLogIndexMagic, file_id, count,
                         format::kLogIndexEntrySize, data_size, entries, sync, out, &cover, tally);
}

bool IsWriterTemporaryName(std::string_view name) {
  constexpr size_t kSuffix = 4 + 16;  // ".tmp" and the id in hex, as Create writes it
  // The last ".tmp" counts, as the final name may contain one too. In ".a.ndx.tmp000000000000001f"
  // it is at 6 of 26 characters, which leaves the 20 needed.
  const size_t tmp = name.rfind(".tmp");
  return name.size() > 1 && name[0] == '.' && tmp != std::string_view::npos &&
         name.size() - tmp == kSuffix &&
         name.find_first_not_of("0123456789abcdef", tmp + 4) == std::string_view::npos;
}

}  // namespace zarnel50
