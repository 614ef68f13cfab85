// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/import_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "import/folders.h"
#include "zarnel50_writer.h"

namespace importer {

ImportLock::~ImportLock() {
  if (fd_ >= 0) close(fd_);  // and with it the lock
}

bool ImportLock::Take(const std::string& data_folder, const std::atomic<bool>* cancel) {
  std::vector<std::string> made;  // the data folder stays: the lock file lives there
  if (!MakeFolders(data_folder, &made).ok()) return true;
  fd_ = open((data_folder + "/import.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return true;
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return true;  // no locks here
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
    usleep(20000);
  }
  return true;
}

void RemoveLeftTemporaries(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (zarnel50::IsWriterTemporaryName(entry.path().filename().string())) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

}  // namespace importer
