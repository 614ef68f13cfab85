// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// sqlite_side.cc - the questions answered by SQLite on the same data.
//
// Two tables, log and users.  Each row carries, beside its texts (as UTF-8,
// so that the sqlite3 command prints what pemrick-cli prints), the columns
// the questions compare: key6, the first 6 characters of the call sign (two
// call signs agree over 6 characters exactly when their key6 are equal),
// band, the band code of the frequency, mode4, the first 4 characters of
// the mode, and conf, the record's confirmation bits (flags & 0x70: card,
// LoTW, eQSL).  Indexes: log(key6, band, mode4, conf) for the awards, which
// answers them from the index alone, users(key6) and log(band, mode4) for
// the list.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "bench/dataset.h"
#include "bench/sides.h"
#include "logaccess/zn_ops.h"
#include "port/cp932.h"

namespace bench {

// Owns the connection and the statements prepared on it. Statements are made on first use and
// kept, so repeated questions do not pay for parsing again. The destructor finalizes them before
// closing, because sqlite3_close refuses a connection that still has statements; null handles are
// harmless to both calls.
struct SqliteSide::Db {
  sqlite3* db = nullptr;
  // By question: contact * 2 + band_mode, and the confirmations above.
  std::map<int, sqlite3_stmt*> award, list;
  sqlite3_stmt* row = nullptr;
  ~Db() {
    for (auto& [key, s] : award) sqlite3_finalize(s);
    for (auto& [key, s] : list) sqlite3_finalize(s);
    sqlite3_finalize(row);
    sqlite3_close(db);
  }
};

namespace {

// In the order of LoadedRecord::fields. The table, the insert and the page query all rely on this
// order, so a column moved here must move there too.
const char* const kColumns[kFieldCount] = {"call", "date", "time",     "his",      "my",
                                           "freq", "mode", "code",     "grid",     "qsl",
                                           "name", "qth",  "remarks1", "remarks2", "flags"};

// May be given several statements separated by semicolons; SQLite stops at the first that fails.
// The message is allocated by SQLite and must go back through sqlite3_free.
bool Exec(sqlite3* db, const std::string& sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
  *error = sql + ": " + (message ? message : "failed");
  sqlite3_free(message);
  return false;
}

std::string Key6(const std::string& call) {
  return call.substr(0, std::min<size_t>(6, call.size()));
}

std::string Mode4(const std::string& mode) {
  return mode.substr(0, std::min<size_t>(4, mode.size()));
}

// Carried through ForEachRecord's void pointer. The callback cannot stop the walk, so a failure is
// kept in ok and looked at afterwards.
struct Loader {
  sqlite3_stmt* insert = nullptr;
  bool ok = true;
};

// Fills the twenty parameters of the insert: ?1 the record number, ?2 to ?16 the fifteen texts
// (fields[14] goes to ?16), ?17 to ?20 the derived columns key6, band, mode4 and conf.
void InsertRecord(void* arg, int32_t n, const LoadedRecord& r) {
  auto* loader = static_cast<Loader*>(arg);
  sqlite3_stmt* st = loader->insert;
  sqlite3_bind_int(st, 1, n);
  // SQLITE_STATIC tells SQLite not to copy, so these strings must live until the step below is
  // done; a temporary inside the loop would leave dangling pointers.
  std::string utf8[kFieldCount];
  for (int f = 0; f < kFieldCount; ++f) {
    utf8[f] = port::Cp932ToUtf8(r.fields[f]);
    sqlite3_bind_text(st, 2 + f, utf8[f].data(), static_cast<int>(utf8[f].size()), SQLITE_STATIC);
  }
  // Cut from the CP932 bytes, not from the UTF-8 text, where a character may take a different
  // number of bytes.
  std::string key = Key6(r.fields[0]), mode4 = Mode4(r.fields[6]);
  sqlite3_bind_text(st, 17, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(st, 18, Zn().FreqPCheck(r.fields[5].c_str()));
  sqlite3_bind_text(st, 19, mode4.data(), static_cast<int>(mode4.size()), SQLITE_STATIC);
  sqlite3_bind_int(st, 20, r.flags & ZN_CONFIRMATIONS);
  if (sqlite3_step(st) != SQLITE_DONE) loader->ok = false;
  // A statement must be reset before it can take the next record's values.
  sqlite3_reset(st);
}

// On failure SQLite sets *st to null, so a cached slot stays empty and the next call tries again.
bool Prepare(sqlite3* db, const std::string& sql, sqlite3_stmt** st, std::string* error) {
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, st, nullptr) == SQLITE_OK) return true;
  *error = sql + ": " + sqlite3_errmsg(db);
  return false;
}

// The band and mode of the band-and-mode questions, and the confirmations.
void BindCondition(sqlite3_stmt* st, bool band_mode, uint16_t confirmations) {
  // Parameters 1 and 2 occur in the SQL only with band_mode. The explicit number keeps the
  // confirmations at ?3 even when the first two are absent. Bindings survive a reset, so one call
  // per prepared statement is enough.
  if (band_mode) {
    sqlite3_bind_int(st, 1, BenchBandCode());
    sqlite3_bind_text(st, 2, kBenchMode, -1, SQLITE_STATIC);
  }
  if (confirmations != 0) sqlite3_bind_int(st, 3, confirmations);
}

// The two low bits hold the flags and the confirmations sit above them, so no two conditions share
// a key: contact, band_mode and 112 give 2 + 1 + 448 = 451.
int StatementKey(bool contact, bool band_mode, uint16_t confirmations) {
  return (contact ? 2 : 0) + (band_mode ? 1 : 0) + confirmations * 4;
}

}  // namespace

SqliteSide::SqliteSide() = default;
// Defined here, where Db is complete, because the unique_ptr must be able to delete it.
SqliteSide::~SqliteSide() = default;

// The contact award joins, so a user with three matching records adds 3; the station award asks
// EXISTS, so the same user adds 1. The conditions sit inside the subquery there, since they apply
// to the log's record.
std::string SqliteSide::AwardSql(bool contact, bool band_mode, uint16_t confirmations) {
  std::string cond = band_mode ? " AND l.band = ?1 AND l.mode4 = ?2" : "";
  if (confirmations != 0) cond += " AND (l.conf & ?3) != 0";
  if (contact) return "SELECT count(*) FROM users u JOIN log l ON l.key6 = u.key6" + cond;
  return "SELECT count(*) FROM users u WHERE EXISTS "
         "(SELECT 1 FROM log l WHERE l.key6 = u.key6" +
         cond + ")";
}

// IN, unlike a join, yields a record once even when several users share its key6. Ordering by n
// gives the rows in record order.
std::string SqliteSide::ListSql(bool band_mode, bool all_columns, uint16_t confirmations) {
  std::string columns = "n";
  if (all_columns) {
    for (const char* c : kColumns) columns += std::string(", ") + c;
  }
  return "SELECT " + columns + " FROM log WHERE " +
         (band_mode ? "band = ?1 AND mode4 = ?2 AND " : "") +
         (confirmations != 0 ? "(conf & ?3) != 0 AND " : "") +
         "key6 IN (SELECT key6 FROM users) ORDER BY n";
}

bool SqliteSide::Create(const std::string& path, OurSide* source, std::string* error) {
  // Lets go of any database held from before, which might be the very file removed next.
  Close();
  std::remove(path.c_str());
  db_ = std::make_unique<Db>();
  if (sqlite3_open(path.c_str(), &db_->db) != SQLITE_OK) {
    *error = "cannot create " + path;
    return false;
  }
  std::string create = "CREATE TABLE log(n INTEGER PRIMARY KEY";
  for (const char* c : kColumns) create += std::string(", ") + c + " TEXT";
  create += ", key6 TEXT, band INTEGER, mode4 TEXT, conf INTEGER)";
  // The journal mode cannot be changed inside a transaction, so this precedes BEGIN. Without a
  // journal nothing can be rolled back: after a failed load the file has to be created afresh.
  if (!Exec(db_->db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", error) ||
      !Exec(db_->db, create, error) ||
      !Exec(db_->db, "CREATE TABLE users(n INTEGER PRIMARY KEY, call TEXT, key6 TEXT, name TEXT)",
            error) ||
      !Exec(db_->db, "BEGIN", error)) {
    return false;
  }
  Loader loader;
  std::string insert = "INSERT INTO log VALUES(?1";
  // Twenty values: the record number, fifteen texts and four derived columns, matching the table
  // above and the numbers InsertRecord binds.
  for (int i = 2; i <= 20; ++i) insert += ", ?" + std::to_string(i);
  insert += ")";
  if (!Prepare(db_->db, insert, &loader.insert, error)) return false;
  source->ForEachRecord(InsertRecord, &loader);
  // Finalized before the result is checked, so that both outcomes release it.
  sqlite3_finalize(loader.insert);
  if (!loader.ok) {
    *error = "inserting a record failed";
    return false;
  }
  sqlite3_stmt* user = nullptr;
  if (!Prepare(db_->db, "INSERT INTO users VALUES(?1, ?2, ?3, ?4)", &user, error)) return false;
  int32_t n = 0;
  bool ok = true;
  for (const LoadedUser& u : source->Users()) {
    std::string call = port::Cp932ToUtf8(u.call), name = port::Cp932ToUtf8(u.name);
    std::string key = Key6(u.call);
    sqlite3_bind_int(user, 1, ++n);
    sqlite3_bind_text(user, 2, call.data(), static_cast<int>(call.size()), SQLITE_STATIC);
    sqlite3_bind_text(user, 3, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(user, 4, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    // After the first failure the short circuit skips the remaining inserts, and ok stays false.
    ok = ok && sqlite3_step(user) == SQLITE_DONE;
    sqlite3_reset(user);
  }
  sqlite3_finalize(user);
  if (!ok) {
    *error = "inserting a user failed";
    return false;
  }
  // The indexes are built once over the loaded rows, which costs less than updating them at each
  // insert. ANALYZE comes last so that its statistics cover them for the query planner.
  return Exec(db_->db, "COMMIT", error) &&
         Exec(db_->db,
              "CREATE INDEX log_key ON log(key6, band, mode4, conf);"
              "CREATE INDEX log_band_mode ON log(band, mode4);"
              "CREATE INDEX users_key ON users(key6);"
              "ANALYZE",
              error);
}

bool SqliteSide::Open(const std::string& path, std::string* error) {
  Close();
  db_ = std::make_unique<Db>();
  if (sqlite3_open_v2(path.c_str(), &db_->db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    *error = "cannot open " + path;
    return false;
  }
  // The schema is read at the first statement.
  sqlite3_stmt* probe = nullptr;
  if (!Prepare(db_->db, "SELECT count(*) FROM users WHERE n = 0", &probe, error)) return false;
  // Preparing was enough to load the schema; the probe is never stepped.
  sqlite3_finalize(probe);
  return true;
}

void SqliteSide::Close() { db_.reset(); }

int32_t SqliteSide::Award(bool contact, bool band_mode, uint16_t confirmations) {
  // A reference into the map: Prepare writes the new statement straight into its slot, where ~Db
  // later finds it. The side must be open, as db_ is used unchecked.
  sqlite3_stmt*& st = db_->award[StatementKey(contact, band_mode, confirmations)];
  std::string error;
  if (st == nullptr) {
    // As fast as SQLite goes: the whole database in its page cache.
    Exec(db_->db, "PRAGMA cache_size = -4000000; PRAGMA mmap_size = 4000000000", &error);
    if (!Prepare(db_->db, AwardSql(contact, band_mode, confirmations), &st, &error)) return -1;
    BindCondition(st, band_mode, confirmations);
  }
  // Stays -1 if no row comes, which keeps a failure apart from a count of 0.
  int32_t count = -1;
  if (sqlite3_step(st) == SQLITE_ROW) count = sqlite3_column_int(st, 0);
  // Ends the read and readies the cached statement for the next call, with its bindings kept.
  sqlite3_reset(st);
  return count;
}

int32_t SqliteSide::List(bool band_mode, std::vector<int32_t>* rows, uint16_t confirmations) {
  // Lists have a map of their own, so the contact bit is simply false here.
  sqlite3_stmt*& st = db_->list[StatementKey(false, band_mode, confirmations)];
  std::string error;
  if (st == nullptr) {
    // A negative cache_size counts KiB, about 4 GB here, while mmap_size counts bytes.
    Exec(db_->db, "PRAGMA cache_size = -4000000; PRAGMA mmap_size = 4000000000", &error);
    if (!Prepare(db_->db, ListSql(band_mode, false, confirmations), &st, &error)) return -1;
    BindCondition(st, band_mode, confirmations);
  }
  // Cleared only after the statement is ready: when preparing fails, -1 is returned and the
  // caller's rows are left as they were.
  rows->clear();
  while (sqlite3_step(st) == SQLITE_ROW) rows->push_back(sqlite3_column_int(st, 0));
  sqlite3_reset(st);
  return static_cast<int32_t>(rows->size());
}

// One prepared lookup by primary key serves every row of the page. A number without a record adds
// nothing to the total.
uint64_t SqliteSide::ReadPage(const int32_t* records, int count) {
  std::string error;
  if (db_->row == nullptr) {
    std::string sql = "SELECT ";
    for (int f = 0; f < kFieldCount; ++f) sql += std::string(f ? ", " : "") + kColumns[f];
    sql += " FROM log WHERE n = ?1";
    if (!Prepare(db_->db, sql, &db_->row, &error)) return 0;
  }
  uint64_t bytes = 0;
  for (int i = 0; i < count; ++i) {
    sqlite3_bind_int(db_->row, 1, records[i]);
    if (sqlite3_step(db_->row) == SQLITE_ROW) {
      for (int f = 0; f < kFieldCount; ++f) {
        // Asked for first so that the value is in UTF-8 text form; sqlite3_column_bytes then gives
        // the length of that text.
        sqlite3_column_text(db_->row, f);
        bytes += static_cast<uint64_t>(sqlite3_column_bytes(db_->row, f));
      }
    }
    // Needed before the next bind, which SQLite rejects on a statement that is still at a row.
    sqlite3_reset(db_->row);
  }
  return bytes;
}

}  // namespace bench
