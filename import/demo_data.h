// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// demo_data.h - the bundled demo: a fictional club roster and one operator's
// log, the same bytes on every run.
#ifndef PEMRICK_IMPORT_DEMO_DATA_H_
#define PEMRICK_IMPORT_DEMO_DATA_H_

#include <cstdint>
#include <string>
#include <vector>

#include "zarnel50_writer.h"

namespace importer {

// Texts are CP932.
struct DemoUser {
  std::string call, name;
};

using DemoQso = zarnel50::OwnedLogRecord;

struct DemoData {
  std::vector<DemoUser> users;
  std::vector<DemoQso> log;
};

// Builds the demo: a few hundred users, a few thousand contacts (some users
// worked many times, some never, some contacts with stations not listed,
// portable calls such as "/1" and "/P"), on several bands and modes.
DemoData MakeDemoData();

struct DemoFiles {
  std::string user_list;  // DIR/UserList.usr
  std::string log;        // DIR/demo.mst
  int64_t users = 0, records = 0;
};

// Writes DIR/UserList.usr and DIR/demo.mst with their indexes; DIR is made
// if needed.  Existing files are replaced only when replace_existing is set.
zarnel50::Status WriteDemo(const std::string& dir, bool replace_existing, DemoFiles* files);

}  // namespace importer

#endif  // PEMRICK_IMPORT_DEMO_DATA_H_
