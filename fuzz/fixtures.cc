#include "fuzz/fixtures.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/support.h"
#include "zarnel50_writer.h"

namespace fuzz {
namespace {

void Must(const zarnel50::Status& s) {
  if (!s.ok()) {
    std::fprintf(stderr, "fixture: %s\n", s.ToString().c_str());
    std::abort();
  }
}

zarnel50::WriteOptions Options() {
  zarnel50::WriteOptions o;
  o.replace_existing = true;
  o.sync = false;
  return o;
}

}  // namespace

void WriteSampleLog(const std::string& mst_path) {
  std::unique_ptr<zarnel50::LogWriter> w;
  Must(zarnel50::LogWriter::Create(mst_path, Options(), &w));
  struct Q {
    const char *call, *date, *time, *code, *grid, *qsl;
    uint16_t flags;
    const char *his, *my, *freq, *mode, *name, *qth, *r1, *r2;
  };
  // Texts in CP932: 山田 太郎 東京 (double-byte), a half-width kana name, an
  // 18-byte call sign and one with a portable suffix.
  const Q qsos[] = {
      {"JA1ABC", "24/01/02", "09:15", "1001", "PM95", "J", 0x08, "599", "599", "7.050", "CW",
       "\x8e\x52\x93\x63", "\x93\x8c\x8b\x9e", "first", ""},
      {"JR2AB", "24/01/03", "10:00", "", "PM85", "", 0x10, "59", "59", "14.074", "FT8",
       "\xc0\xdb\xb3", "", "", "r2"},
      {"JA1ABC/1", "24/02/01", "23:59", "1002", "", "JE", 0x20, "599", "579", "21.200", "SSB",
       "\x91\xbe\x98\x59", "Tokyo", "", ""},
      {"JH1XYZ", "24/03/04", "00:00", "", "QM06", "", 0x78, "5NN", "5NN", "144.10", "CW", "", "",
       "remarks one", "remarks two"},
      {"7K1ABCDEFGHIJKLMNO", "24/04/05", "12:34", "", "", "", 0, "59", "59", "430", "FM", "x", "y",
       "", ""},
      {"JA1ABC", "24/05/06", "18:00", "1001", "PM95", "", 0, "599", "599", "", "", "", "", "", ""},
  };
  for (const Q& q : qsos) {
    zarnel50::LogRecord r;
    r.call = q.call;
    r.date = q.date;
    r.time = q.time;
    r.code = q.code;
    r.grid_loc = q.grid;
    r.qsl = q.qsl;
    r.flags = q.flags;
    r.his = q.his;
    r.my = q.my;
    r.freq = q.freq;
    r.mode = q.mode;
    r.name = q.name;
    r.qth = q.qth;
    r.remarks1 = q.r1;
    r.remarks2 = q.r2;
    Must(w->Add(r));
  }
  Must(w->Commit());
}

void WriteSampleUsers(const std::string& usr_path) {
  std::unique_ptr<zarnel50::UserListWriter> w;
  Must(zarnel50::UserListWriter::Create(usr_path, Options(), &w));
  const zarnel50::UserEntry users[] = {
      {"JA1ABC", "\x8e\x52\x93\x63"},
      {"JR2AB", "Taro"},
      {"JH1XYZ", "\x91\xbe\x98\x59\x82\xc5\x82\xb7\x82\xe6\x82\xeb\x82\xb5\x82\xad"},
      {"JA1ABCDEF", "long"},
      {"7K1ABC", ""},
      {"JA1ABC", "twice"},
  };
  for (const auto& u : users) Must(w->Add(u));
  Must(w->Commit());
}

const std::string& FixedLog() {
  static const std::string path = [] {
    std::string dir = ScratchFile("fixed");
    mkdir(dir.c_str(), 0755);
    std::string p = dir + "/sample.mst";
    WriteSampleLog(p);
    return p;
  }();
  return path;
}

const std::string& FixedUsers() {
  static const std::string path = [] {
    std::string dir = ScratchFile("fixed");
    mkdir(dir.c_str(), 0755);
    std::string p = dir + "/UserList.usr";
    WriteSampleUsers(p);
    return p;
  }();
  return path;
}

}  // namespace fuzz
