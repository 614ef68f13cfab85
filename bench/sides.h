// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// sides.h - the three ways the benchmark answers each question: through the
// log library and the program's own routines ("ours"), through SQLite, and
// through a hand-written in-memory bound.
#ifndef PEMRICK_BENCH_SIDES_H_
#define PEMRICK_BENCH_SIDES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "query/questions.h"
#include "zarnel50.h"

namespace bench {

// The questions that all three sides answer.
enum class Question {
  kStation,          // station award, no condition
  kContact,          // contact award, no condition
  kStationBandMode,  // station award on the benchmark's band and mode
  kContactBandMode,  // contact award on that band and mode
  kList,             // the contact list's scan, no condition
  kListBandMode,     // the scan on that band and mode
  kPage,             // the 40 rows of one visible page, every field as text
};
inline constexpr int kQuestionCount = 7;
const char* QuestionName(Question q);

// The confirmation conditions the benchmark asks the awards and the list
// under, beside none: LoTW alone, and any of the three (card, LoTW, eQSL).
inline constexpr uint16_t kBenchLotw = ZN_FLAG_LOTW;
inline constexpr uint16_t kBenchAnyConfirmation = ZN_CONFIRMATIONS;
// A question's name with its confirmations: "station award, LoTW" and
// "station award, confirmed" (any of the three); the name alone for none.
std::string QuestionName(Question q, uint16_t confirmations);

inline constexpr int kPageRows = 40;
inline constexpr int kFieldCount = 15;

// One log record as the library reads it (fields 1 to 15 as CP932 text) and
// one user, for loading the other two sides.
struct LoadedRecord {
  std::string fields[kFieldCount];  // field f is fields[f - 1]
  uint16_t flags = 0;               // field 15 as the record holds it
};
struct LoadedUser {
  std::string call;  // UserCall: the first 7 bytes of the call sign
  std::string name;
};

// The first 6 bytes of a call sign up to its end, zero-padded, as one
// number: two call signs agree in the bounded comparison over 6 characters
// exactly when their keys are equal.
uint64_t CallKey(const char* call);

// Each side's Award and List take the contacts that pass the benchmark's
// band and mode (with `band_mode`) and carry one of `confirmations` (none
// asked when 0).
//
// Ours: the real library and the real routines (CountAward, ScanLog,
// ZNW_readv with QsoFieldText), all through Zn().
class OurSide {
 public:
  OurSide();
  ~OurSide();
  // User_open and ZarnelOpen; false with *error when either fails.
  bool Open(const std::string& users, const std::string& log, std::string* error);
  void Close();
  int32_t Award(bool contact, bool band_mode, uint16_t confirmations = 0);
  int32_t List(bool band_mode, std::vector<int32_t>* table, uint16_t confirmations = 0);
  uint64_t ReadPage(const int32_t* records, int count);
  // Every record and user, read through the library, for the other sides.
  void ForEachRecord(void (*fn)(void*, int32_t, const LoadedRecord&), void* arg);
  std::vector<LoadedUser> Users();
  LogBlock* log() { return log_.get(); }
  UserListBlock* users() { return users_.get(); }
  LogQuestions& questions() { return *questions_; }

 private:
  std::unique_ptr<UserListBlock> users_;
  std::unique_ptr<LogBlock> log_;
  std::unique_ptr<LogQuestions> questions_;  // chosen at Open
  bool open_ = false;
};

// SQLite: the same data in two tables, with the indexes that suit the
// questions; ?1 and ?2 of a statement take the band code and the mode, ?3
// the confirmations.
class SqliteSide {
 public:
  SqliteSide();
  ~SqliteSide();
  // Writes a fresh database at path from the records and users given.
  bool Create(const std::string& path, OurSide* source, std::string* error);
  // Opens the database (and reads its schema), as a first query would.
  bool Open(const std::string& path, std::string* error);
  void Close();
  int32_t Award(bool contact, bool band_mode, uint16_t confirmations = 0);
  int32_t List(bool band_mode, std::vector<int32_t>* rows, uint16_t confirmations = 0);
  uint64_t ReadPage(const int32_t* records, int count);

  // The statements, for the sqlite3 command as well.
  static std::string AwardSql(bool contact, bool band_mode, uint16_t confirmations = 0);
  static std::string ListSql(bool band_mode, bool all_columns, uint16_t confirmations = 0);

 private:
  struct Db;
  std::unique_ptr<Db> db_;
};

// The bound: the log in plain arrays and the users' call keys in a hash set.
class BoundSide {
 public:
  BoundSide();
  ~BoundSide();
  void Load(OurSide* source);
  // Two ways to count an award: one pass over the log's arrays, looking
  // each record's key up in the users' hash set (keyed == false), or, for
  // each user, the user's records found through a hash map from key to the
  // records (keyed == true, a map built at load like an index).
  int32_t Award(bool contact, bool band_mode, bool keyed, uint16_t confirmations = 0);
  int32_t List(bool band_mode, std::vector<int32_t>* rows, uint16_t confirmations = 0);
  uint64_t ReadPage(const int32_t* records, int count);

 private:
  struct Data;
  std::unique_ptr<Data> d_;
};

// The band and mode of the band-and-mode questions, as the boxes give them.
int32_t BenchBandCode();

}  // namespace bench

#endif  // PEMRICK_BENCH_SIDES_H_
