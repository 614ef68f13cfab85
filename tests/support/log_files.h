// log_files.h - logs and user lists for tests and fuzz targets, written by
// the library's own writer from records that own their texts.
#ifndef PEMRICK_TESTS_SUPPORT_LOG_FILES_H_
#define PEMRICK_TESTS_SUPPORT_LOG_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "zarnel50_writer.h"

namespace testsupport {

// One logged contact, its fields in the order of zarnel50::LogRecord (so a
// braced list or designated initializers fill it as they would a record);
// texts are CP932.
// Every member has its initializer, so that a designated initializer may
// leave any out.
struct QsoTexts {
  std::string call{}, date{}, time{}, code{}, grid_loc{}, qsl{};
  uint16_t flags = 0;
  std::string his{}, my{}, freq{}, mode{}, name{}, qth{}, remarks1{}, remarks2{};
};

// The record the writer takes (it refers to q's texts).
zarnel50::LogRecord ToRecord(const QsoTexts& q);

// Writes a log (and its index) or a user list (and its index), without
// syncing: these are throwaway files.  An existing file is kept (kExists)
// unless `replace`.
zarnel50::Status WriteLog(const std::string& mst_path, const std::vector<QsoTexts>& qsos,
                          bool replace = false);
zarnel50::Status WriteUsers(const std::string& usr_path,
                            const std::vector<zarnel50::UserEntry>& users, bool replace = false);

}  // namespace testsupport

#endif  // PEMRICK_TESTS_SUPPORT_LOG_FILES_H_
