// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// info, dump and reindex: a look into a log or a user list through the
// library's reading interface.
#include <cstdio>
#include <cstring>
#include <string>

#include "import/input_file.h"
#include "logaccess/qso_field_text.h"
#include "port/cp932.h"
#include "tools/znlog/commands.h"
#include "zarnel50.h"
#include "zarnel50_writer.h"

namespace znlog {
namespace {

enum class Kind { kLog, kUserList };

// The open file, as one of the two kinds.
struct Opened {
  // Tells which of the two blocks is open. Close goes by it, so it means something only after Open
  // returned true.
  Kind kind = Kind::kLog;
  LogBlock log;
  UserListBlock users;
};

// Opens path as a log or a user list: by its extension, else whichever
// opens.
bool Open(const std::string& path, Opened* f) {
  // The callers pass a local whose blocks hold no set values yet, so both are zeroed before the
  // library sees them.
  std::memset(&f->log, 0, sizeof f->log);
  std::memset(&f->users, 0, sizeof f->users);
  bool user_list = importer::EndsWithIgnoreCase(path, ".usr");
  bool log = importer::EndsWithIgnoreCase(path, ".mst");
  // A ".mst" name is tried only as a log and a ".usr" name only as a user list. Any other name is
  // tried as a log first, then as a user list.
  if (!user_list && ZarnelOpen(0, &f->log, path.c_str(), 0) == 0) {
    f->kind = Kind::kLog;
    return true;
  }
  if (!log) {
    f->users.AccessValue = ZN_ACCESS_VALUE;
    if (User_open(0, 0, &f->users, path.c_str()) == 0) {
      f->kind = Kind::kUserList;
      return true;
    }
  }
  Complain(path + ": cannot be opened as " +
           (log         ? "a log"
            : user_list ? "a user list"
                        : "a log or a user list") +
           " (missing, unreadable or damaged)");
  return false;
}

void Close(Opened* f) {
  if (f->kind == Kind::kLog) {
    ZarnelClose(&f->log, 0);
  } else {
    User_close(&f->users);
  }
}

// A fixed field of at most width bytes, up to its first zero byte.
std::string Field(const char* p, size_t width) {
  // The width bound matters when the text fills the whole field, since then no zero byte ends it.
  size_t n = 0;
  while (n < width && p[n] != '\0') ++n;
  return std::string(p, n);
}

// A text as one cell of a dump line: UTF-8, no tabs or line breaks.
void AppendCell(std::string* line, const std::string& cp932) {
  line->push_back('\t');
  // Converted before the blanks go in: in UTF-8 a tab or line break byte is never part of a longer
  // character, so replacing single bytes cannot damage one.
  std::string utf8 = port::Cp932ToUtf8(cp932);
  for (char& c : utf8) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  line->append(utf8);
}

}  // namespace

int Info(const Options& options) {
  const std::string& path = options.operands[0];
  Opened f;
  if (!Open(path, &f)) return 1;
  if (f.kind == Kind::kLog) {
    std::printf("records: %d\n", f.log.RecordCount);
  } else {
    std::printf("users: %d\n", f.users.UserCount);
    // An unusable index is a warning here: the count has been printed and the status stays 0.
    if (f.users.IndexFlag != 0) {
      Complain(path + ": its index is missing or stale (znlog reindex " + path + ")");
    }
  }
  Close(&f);
  return 0;
}

// Prints one line per record or user, its number first. The first one that cannot be read ends the
// dump with status 1; the lines before it are still written.
int Dump(const Options& options) {
  const std::string& path = options.operands[0];
  Opened f;
  if (!Open(path, &f)) return 1;
  int status = 0;
  std::string line;
  if (f.kind == Kind::kLog) {
    QsoView view;
    for (int32_t r = 1; r <= f.log.RecordCount; ++r) {
      // Cleared for each record, so a field the read leaves untouched cannot show text of the
      // record before.
      std::memset(&view, 0, sizeof view);
      if (ZNW_readv(&f.log, r, &view) != 0) {
        Complain(path + ": record " + std::to_string(r) + " cannot be read (damaged?)");
        status = 1;
        break;
      }
      line = std::to_string(r);
      // Fields count from 1, and each cell brings its own leading tab, so a log line has 16
      // columns: the record number and 15 fields.
      for (int32_t field = 1; field <= 15; ++field) AppendCell(&line, QsoFieldText(view, field));
      line.push_back('\n');
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
  } else {
    if (f.users.IndexFlag != 0) {
      Complain(path + ": its index is missing or stale (znlog reindex " + path + ")");
    }
    for (int32_t n = 1; n <= f.users.UserCount; ++n) {
      // User_Read puts its result into the block that also holds the open list, so just the two
      // text fields are cleared between users, not the whole block.
      std::memset(f.users.UserCall, 0, sizeof f.users.UserCall);
      std::memset(f.users.UserName, 0, sizeof f.users.UserName);
      if (User_Read(ZN_USER_READ_MODE, n, &f.users) != 0) {
        Complain(path + ": user " + std::to_string(n) + " cannot be read (damaged?)");
        status = 1;
        break;
      }
      line = std::to_string(n);
      AppendCell(&line, Field(f.users.UserCall, sizeof f.users.UserCall));
      AppendCell(&line, Field(f.users.UserName, sizeof f.users.UserName));
      line.push_back('\n');
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
  }
  // Both loops leave by break rather than return, so a failed read also comes through here and the
  // file is closed.
  Close(&f);
  if (std::fflush(stdout) != 0) {
    Complain("cannot write the dump");
    status = 1;
  }
  return status;
}

// Works from the path alone, without Open and Close, so a file whose index is missing or stale is
// not turned away here first.
int Reindex(const Options& options) {
  const std::string& path = options.operands[0];
  zarnel50::Status s = zarnel50::RebuildIndex(path);
  if (!s.ok()) {
    Complain(s.message());
    return 1;
  }
  std::printf("%s: index rebuilt\n", path.c_str());
  return 0;
}

}  // namespace znlog
