#include "import/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace importer {
namespace {

zarnel50::Status Error(const std::string& path, int err, FailureInfo* failure) {
  *failure = FailureInfo{ImportFailure::kUnreadable, err, 0};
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

InputFile::~InputFile() { Close(); }

void InputFile::Close() {
  file_.Reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

zarnel50::Status InputFile::Open(const std::string& path) {
  Close();
  path_ = path;
  failure_ = FailureInfo();
  // Only a regular file is read (stat opens nothing, so a named pipe given
  // as the path cannot stall here).
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Error(path, errno, &failure_);
  if (!S_ISREG(st.st_mode)) {
    return Failing(&failure_, ImportFailure::kNotAFile,
                   zarnel50::Status::InvalidArgument(path + ": not a regular file"));
  }
  if (st.st_size == 0) return zarnel50::Status::OK();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return Error(path, errno, &failure_);
  if (::fstat(fd_, &opened_) != 0) return Error(path, errno, &failure_);
  // Emptied since the check above: an empty text, as for an empty file.
  if (S_ISREG(opened_.st_mode) && opened_.st_size == 0) return zarnel50::Status::OK();
  // The whole file is read at once, so its pages are mapped at once too.
  if (!file_.OpenDescriptor(fd_, /*populate=*/true)) return Error(path, errno, &failure_);
  return zarnel50::Status::OK();
}

zarnel50::Status InputFile::CheckRead() {
  if (file_.damaged()) {
    return Failing(&failure_, ImportFailure::kCutShort,
                   zarnel50::Status::IOError(
                       path_ + ": the file was cut short while it was read; nothing written"));
  }
  // A write changes the size or the write time; one that set the write time
  // back changed the change time.  A link made or removed changes only the
  // change time (a logger saving afresh beside the file and renaming over
  // it leaves the file read whole as it was), so then it does not count.
  struct stat now;
  const auto same = [](const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  if (fd_ >= 0 && (::fstat(fd_, &now) != 0 || now.st_size != opened_.st_size ||
                   !same(now.st_mtim, opened_.st_mtim) ||
                   (!same(now.st_ctim, opened_.st_ctim) && now.st_nlink == opened_.st_nlink))) {
    return Failing(&failure_, ImportFailure::kChangedWhileRead,
                   zarnel50::Status::IOError(
                       path_ + ": the file was changed while it was read; nothing written"));
  }
  return zarnel50::Status::OK();
}

}  // namespace importer
