// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_files.h - logs and user lists for tests and fuzz targets, written by
// the library's own writer from records that own their texts.
#ifndef PEMRICK_TESTS_SUPPORT_LOG_FILES_H_
#define PEMRICK_TESTS_SUPPORT_LOG_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "zarnel50_writer.h"

namespace testsupport {

// One logged contact; texts are CP932.
using QsoTexts = zarnel50::OwnedLogRecord;

// The record the writer takes (it refers to q's texts).
inline zarnel50::LogRecord ToRecord(const QsoTexts& q) { return q.View(); }

// Writes a log (and its index) or a user list (and its index), without
// syncing: these are throwaway files.  An existing file is kept (kExists)
// unless `replace`.
zarnel50::Status WriteLog(const std::string& mst_path, const std::vector<QsoTexts>& qsos,
                          bool replace = false);
zarnel50::Status WriteUsers(const std::string& usr_path,
                            const std::vector<zarnel50::UserEntry>& users, bool replace = false);

}  // namespace testsupport

#endif  // PEMRICK_TESTS_SUPPORT_LOG_FILES_H_
