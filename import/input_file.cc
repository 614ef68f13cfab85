// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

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

zarnel50::Status OpenRegularFile(const std::string& path, int* fd, struct stat* st,
                                 FailureInfo* failure) {
  *fd = -1;
  const auto not_a_file = [&] {
    return Failing(failure, ImportFailure::kNotAFile,
                   zarnel50::Status::InvalidArgument(path + ": not a regular file"));
  };
  if (stat(path.c_str(), st) != 0) return Error(path, errno, failure);
  if (!S_ISREG(st->st_mode)) return not_a_file();
  const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (opened < 0) return Error(path, errno, failure);
  if (::fstat(opened, st) != 0) {
    const int err = errno;
    ::close(opened);
    return Error(path, err, failure);
  }
  if (!S_ISREG(st->st_mode)) {  // replaced by another kind since the stat
    ::close(opened);
    return not_a_file();
  }
  *fd = opened;
  return zarnel50::Status::OK();
}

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
  zarnel50::Status s = OpenRegularFile(path, &fd_, &opened_, &failure_);
  if (!s.ok()) return s;
  if (opened_.st_size == 0) return zarnel50::Status::OK();  // an empty text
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

zarnel50::Status InputFile::Open(const std::string& path, FailureInfo* failure) {
  zarnel50::Status s = Open(path);
  if (!s.ok()) *failure = failure_;
  return s;
}

zarnel50::Status InputFile::CheckRead(FailureInfo* failure) {
  zarnel50::Status s = CheckRead();
  if (!s.ok()) *failure = failure_;
  return s;
}

}  // namespace importer
