// mapped_file.cc - read-only mapping of a whole file.
#include "zarnel50/src/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/port/cp932.h"

namespace zarnel50 {

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Reset();
    data_ = other.data_;
    size_ = other.size_;
    other.data_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

bool MappedFile::Open(const std::string& path) {
  Reset();
  // Non-blocking, so that a named pipe given as a path cannot stall the open;
  // anything but a regular file is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    int saved = errno;
    ::close(fd);
    errno = saved == 0 ? EINVAL : saved;
    return false;
  }
  size_t size = static_cast<size_t>(st.st_size);
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  int saved = errno;
  ::close(fd);
  if (p == MAP_FAILED) {
    errno = saved;
    return false;
  }
  data_ = static_cast<const uint8_t*>(p);
  size_ = size;
  return true;
}

void MappedFile::Reset() {
  if (data_ != nullptr) ::munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

std::string IndexPathOf(const std::string& data_path, const char* index_extension) {
  size_t slash = data_path.rfind('/');
  size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = data_path.rfind('.');
  // A leading dot starts a hidden name, not an extension.
  if (dot == std::string::npos || dot <= name_start) return data_path + index_extension;
  return data_path.substr(0, dot) + index_extension;
}

std::string NativePath(const char* cp932_path, std::string* raw_fallback) {
  std::string_view raw(cp932_path);
  raw_fallback->clear();
  bool ascii = true;
  for (unsigned char c : raw) ascii = ascii && c < 0x80;
  if (ascii || !port::IsValidCp932(raw)) return std::string(raw);
  std::string native = port::Cp932ToUtf8(raw);
  if (native != raw) *raw_fallback = std::string(raw);
  return native;
}

}  // namespace zarnel50
