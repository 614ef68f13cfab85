#include "import/input_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace importer {
namespace {

zarnel50::Status Error(const std::string& path, int err) {
  return zarnel50::Status::IOError(path + ": " + std::strerror(err));
}

}  // namespace

bool EndsWithIgnoreCase(const std::string& path, std::string_view suffix) {
  if (path.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = path[path.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

void InputFile::Unmap::operator()(char* p) const { munmap(p, size); }

zarnel50::Status InputFile::Open(const std::string& path) {
  data_.reset();
  size_ = 0;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error(path, errno);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    return Error(path, err);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return zarnel50::Status::InvalidArgument(path + ": not a regular file");
  }
  size_t capacity = static_cast<size_t>(st.st_size);
  if (capacity > 0) {
    void* p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p != MAP_FAILED) data_ = std::unique_ptr<char[], Unmap>(static_cast<char*>(p), {capacity});
    if (!data_) {
      close(fd);
      return zarnel50::Status::IOError(path + ": too large to read into memory");
    }
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    while (size_ < capacity) {
      ssize_t n = read(fd, data_.get() + size_, capacity - size_);
      if (n < 0) {
        if (errno == EINTR) continue;
        int err = errno;
        close(fd);
        data_.reset();
        size_ = 0;
        return Error(path, err);
      }
      if (n == 0) break;  // cut short meanwhile: take what is there
      size_ += static_cast<size_t>(n);
    }
  }
  close(fd);
  return zarnel50::Status::OK();
}

}  // namespace importer
