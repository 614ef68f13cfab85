// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// mapped_file.h - a whole file mapped read-only, safe against the file
// being cut short beneath the mapping.
#ifndef PEMRICK_PORT_MAPPED_FILE_H_
#define PEMRICK_PORT_MAPPED_FILE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace port {

// A regular file mapped read-only for the object's life.  The log library's
// writer never changes a file in place (it renames a new one over it), but
// another program may cut a file short while it is mapped (a logger writing
// its export afresh while it is imported).  Touching a page
// past the new end would then raise SIGBUS; instead, a SIGBUS handler
// replaces the whole mapping with zero pages and marks the file damaged, and
// the faulting read goes on, reading zeros.  Every operation that read from
// the file checks damaged() after reading and fails when it is set.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile() { Reset(); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }
  MappedFile& operator=(MappedFile&& other) noexcept;

  // Maps the file; false (with errno set) when it cannot be opened, is not a
  // regular file, is empty or cannot be mapped.  With `populate` every page
  // is mapped at once (MAP_POPULATE): one system call instead of a fault per
  // page, for a file that is about to be read whole.
  bool Open(const std::string& path, bool populate = false);
  // The same for a file already open for reading, as `fd`, which stays open
  // and the caller's.
  bool OpenDescriptor(int fd, bool populate = false);
  void Reset();

  // Gives back the mapping's page-table entries (MADV_DONTNEED), for a file
  // read through: unmapping it is then quick.  Its bytes stay as they are;
  // a later read faults them in again from the page cache.  Safe beside
  // reads of the mapping on other threads.
  void DropPages() const;

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool is_open() const { return data_ != nullptr; }

  // True once the file was found cut short beneath its mapping: from then on
  // its bytes read as zeros, and anything read from it may be wrong.  Costs
  // one load; the fence keeps the compiler from reading the flag before the
  // reads of the mapping it is meant to follow.
  bool damaged() const {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return damaged_ != nullptr && damaged_->load(std::memory_order_relaxed) != 0;
  }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  int guard_ = -1;  // this mapping's entry in the table the SIGBUS handler reads
  const std::atomic<uint8_t>* damaged_ = nullptr;
};

}  // namespace port

#endif  // PEMRICK_PORT_MAPPED_FILE_H_
