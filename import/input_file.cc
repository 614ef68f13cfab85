#include "import/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

zarnel50::Status InputFile::Open(const std::string& path) {
  file_.Reset();
  path_ = path;
  // Only a regular file is read (stat opens nothing, so a named pipe given
  // as the path cannot stall here).
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return Error(path, errno);
  if (!S_ISREG(st.st_mode)) {
    return zarnel50::Status::InvalidArgument(path + ": not a regular file");
  }
  if (st.st_size == 0) return zarnel50::Status::OK();
  // The whole file is read at once, so its pages are mapped at once too.
  if (!file_.Open(path, /*populate=*/true)) {
    // Emptied since the check above: an empty text, as for an empty file.
    if (errno == EINVAL && stat(path.c_str(), &st) == 0 && st.st_size == 0) {
      return zarnel50::Status::OK();
    }
    return Error(path, errno);
  }
  return zarnel50::Status::OK();
}

zarnel50::Status InputFile::DamagedStatus() const {
  return zarnel50::Status::IOError(path_ +
                                   ": the file was cut short while it was read; nothing written");
}

}  // namespace importer
