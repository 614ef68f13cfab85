// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/log_files.h"

#include <memory>

namespace testsupport {
namespace {

// Writes test logs and user lists through the library's writers: create the writer, add each entry
// in order, then commit. The first status that is not ok ends the chain and is what the caller
// gets, so nothing is committed after a failed create or add. Both functions take their options
// from here, with syncing off.
zarnel50::WriteOptions Throwaway(bool replace) {
  zarnel50::WriteOptions options;
  options.replace_existing = replace;
  options.sync = false;
  return options;
}

}  // namespace

zarnel50::Status WriteLog(const std::string& mst_path, const std::vector<QsoTexts>& qsos,
                          bool replace) {
  std::unique_ptr<zarnel50::LogWriter> w;
  zarnel50::Status s = zarnel50::LogWriter::Create(mst_path, Throwaway(replace), &w);
  for (size_t i = 0; s.ok() && i < qsos.size(); ++i) s = w->Add(ToRecord(qsos[i]));
  if (s.ok()) s = w->Commit();
  return s;
}

zarnel50::Status WriteUsers(const std::string& usr_path,
                            const std::vector<zarnel50::UserEntry>& users, bool replace) {
  std::unique_ptr<zarnel50::UserListWriter> w;
  zarnel50::Status s = zarnel50::UserListWriter::Create(usr_path, Throwaway(replace), &w);
  for (size_t i = 0; s.ok() && i < users.size(); ++i) s = w->Add(users[i]);
  if (s.ok()) s = w->Commit();
  return s;
}

}  // namespace testsupport
