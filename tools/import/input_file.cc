/*
 * Maps a regular file read-only so that its contents can be read as one view without copying. Open
 * sets the pointer and size and the destructor unmaps them, so a view from text() must not outlive
 * the object.
 */
#include "tools/import/input_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace importer {

InputFile::~InputFile() {
  if (mapped_) munmap(const_cast<char*>(data_), size_);
}

zarnel50::Status InputFile::Open(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return zarnel50::Status::IOError(path + ": " + std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0) {
    // Saved first because close may overwrite errno.
    int err = errno;
    close(fd);
    return zarnel50::Status::IOError(path + ": " + std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return zarnel50::Status::InvalidArgument(path + ": not a regular file");
  }
  // mmap rejects a length of zero, so an empty file stays unmapped with size 0.
  if (st.st_size > 0) {
    void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      int err = errno;
      close(fd);
      return zarnel50::Status::IOError(path + ": " + std::strerror(err));
    }
    madvise(p, static_cast<size_t>(st.st_size), MADV_SEQUENTIAL);
    data_ = static_cast<const char*>(p);
    size_ = static_cast<size_t>(st.st_size);
    mapped_ = true;
  }
  // The mapping stays valid without its descriptor.
  close(fd);
  return zarnel50::Status::OK();
}

}  // namespace importer
