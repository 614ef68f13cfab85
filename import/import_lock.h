// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// import_lock.h - one import at a time among this user's programs, and the
// clearing of what killed imports left.
//
// The window and pemrick-cli may take the same export at once, and each
// renames a copy's data file and index one after the other, so two at once
// could leave one import's data file beside the other's index, and a stamp
// that takes them for the export's.  The lock is an exclusive flock on
// "import.lock" in the data folder, taken before the stamp is read and held
// until it is written; it goes with the process, however that ends.  Where
// the file system has no locks, imports go on without.
#ifndef PEMRICK_IMPORT_IMPORT_LOCK_H_
#define PEMRICK_IMPORT_IMPORT_LOCK_H_

#include <atomic>
#include <string>

namespace importer {

class ImportLock {
 public:
  ImportLock() = default;
  ImportLock(const ImportLock&) = delete;
  ImportLock& operator=(const ImportLock&) = delete;
  ~ImportLock();  // gives the lock back
  // Waits for the lock, looking at `cancel` every 20 ms; false only when
  // cancelled meanwhile.
  bool Take(const std::string& data_folder, const std::atomic<bool>* cancel);

 private:
  int fd_ = -1;
};

// Removes what imports that were killed left in a copy's folder: the
// writers' temporary files.  Only under the lock, when no other import can
// be writing there.
void RemoveLeftTemporaries(const std::string& folder);

}  // namespace importer

#endif  // PEMRICK_IMPORT_IMPORT_LOCK_H_
