// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// questions.h - the four questions the program asks of an open log and user
// list, and the two ways of answering them.
//
//   CountAward        the station award or the contact award
//   ScanLog           the contact list: the records of listed users
//   SummarizeAwards   both awards on every band and in every mode
//   FindMissingUsers  the listed users the station award does not count
//
// LogQuestions is the one interface.  WalkQuestions answers by the walk over
// the library's sixteen operations; TallyQuestions from the log index's
// tally section, with the same answers and the same progress calls, far
// faster on a large log.  ChooseQuestions takes the tally section when the
// open log offers a sound one; a caller chooses once, after opening the
// files, and asks every question of what it chose.
//
// None of them leaves the blocks anywhere in particular: after a question
// the current user and the current record are whatever the answering left.
#ifndef PEMRICK_QUERY_QUESTIONS_H_
#define PEMRICK_QUERY_QUESTIONS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "query/conditions.h"
#include "query/progress_sink.h"
#include "zarnel50.h"

enum class AwardKind {
  kStation,  // listed users worked
  kContact,  // contacts with listed users in all
};

// The log record numbers of the contact list, in list order: entry n of the
// list (counted from 1) is element n - 1.
using RecordTable = std::vector<int32_t>;

struct MissingUser {
  int32_t Number = 0;  // the user record's number, counted from 1
  std::string Call;    // UserCall as the record gives it: up to 7 bytes, CP932
  std::string Name;    // UserName, CP932
};

// A band known by name: the usual name and a frequency text in MHz that lies
// on it.  The band's code is whatever FreqPCheck gives for that text.
struct NamedBand {
  const char* Name;      // "7 MHz"
  const char* FreqText;  // "7"
};

// Every band by name, from the lowest frequency up: the order of the
// summary's rows.
const std::vector<NamedBand>& NamedBands();

// One row of the summary.
struct SummaryBand {
  int32_t BandCode = kNoBand;  // FreqPCheck's code, below kNoBand
  std::string Name;            // the usual name ("7 MHz"); ASCII
  std::string FreqText;        // what the frequency box takes for this band ("7")
};

// One cell: both awards under the cell's conditions, worked and confirmed.
struct SummaryCell {
  int32_t Station = 0;  // listed users with a contact here (each user record for itself)
  int32_t Contact = 0;  // contacts with listed users here
  // The same with the confirmation condition of the summary's set; 0 when
  // no set was asked.
  int32_t ConfirmedStation = 0;
  int32_t ConfirmedContact = 0;
  int32_t Of(AwardKind kind) const { return kind == AwardKind::kStation ? Station : Contact; }
  int32_t ConfirmedOf(AwardKind kind) const {
    return kind == AwardKind::kStation ? ConfirmedStation : ConfirmedContact;
  }
};

struct AwardSummary {
  std::vector<SummaryBand> Bands;  // the rows
  std::vector<std::string> Modes;  // the columns: mode keys (CP932, 1 to 4 bytes), in byte order
  // The columns' heads: each key's mode as the log writes it (query/mode_names.h).
  std::vector<std::string> ModeNames;
  const std::string& ModeName(size_t mode) const {
    return mode < ModeNames.size() ? ModeNames[mode] : Modes[mode];
  }
  // AnyBand() + 1 rows of AnyMode() + 1 cells, row after row.  Row AnyBand()
  // is the award in a mode on any band, column AnyMode() the award on a band
  // in any mode, and the last cell the award without a condition.  For the
  // station award these are no sums: a user worked on two bands counts once.
  std::vector<SummaryCell> Cells;

  size_t AnyBand() const { return Bands.size(); }
  size_t AnyMode() const { return Modes.size(); }
  const SummaryCell& At(size_t band, size_t mode) const {
    return Cells[band * (Modes.size() + 1) + mode];
  }
  // The confirmations the confirmed figures ask for (bits of
  // kAnyConfirmation); 0 when none was asked.
  uint16_t Confirmations = 0;
  // The conditions of a cell, as the two boxes holding the band's FreqText
  // (empty for any band) and the mode key (empty for any mode) give them,
  // with `confirmations`; CountAward under them gives the cell, and under
  // them with the summary's Confirmations its confirmed figures.
  Conditions ConditionsAt(size_t band, size_t mode, uint16_t confirmations = 0) const;
};

// Characters of a call sign that identify a user.
inline constexpr int32_t kCallKeyLength = 6;

class LogQuestions {
 public:
  virtual ~LogQuestions() = default;

  // How many listed users the log has worked under `conditions` (station
  // award), or how many contacts it holds with them in all (contact award).
  // Each user of the list counts for itself, by its call sign cut to 6
  // characters: a user listed twice counts twice.  For the station award a
  // user counts when a contact agrees with its key over 6 characters and
  // passes the conditions; for the contact award every such contact counts.
  // The count saturates at INT32_MAX.
  //
  // `progress` may be null.  Otherwise it is shown with the range 1 to
  // UserCount, moved at every 50th user and at the end to UserCount; hiding
  // it is the caller's.
  virtual int32_t CountAward(AwardKind kind, const Conditions& conditions,
                             ProgressSink* progress) = 0;

  // Every log record, in record-number order, whose call sign's first 6
  // characters User_Seek finds in the user list and that passes
  // `conditions`, read until a read fails.  Before the scan, `table` gets
  // room for the log's RecordCount; it grows further when more records
  // match.  When records match, it holds exactly their numbers afterwards;
  // when none does, it is left as it was, so the previous list stays whole.
  // Returns the number of matches.
  //
  // `progress` may be null.  Otherwise it is shown with the range 1 to
  // RecordCount and moved at every 50th record; it is not moved to its end,
  // and hiding it is the caller's.
  virtual int32_t ScanLog(const Conditions& conditions, ProgressSink* progress,
                          RecordTable* table) = 0;

  // Both awards in every cell of bands by modes.  The rows are the bands the
  // log holds: those of NamedBands() in its order, then any other code
  // FreqPCheck gives (named after a frequency text that gave it), by code.
  // The columns are the mode keys the log holds that the mode box can hold:
  // starting with "A" to "Z", no lower-case letter.  A contact whose
  // frequency names no band, or whose mode key is no column, counts only in
  // the "any" row or column.  Every cell is what CountAward gives under
  // AwardSummary::ConditionsAt of it.
  //
  // `progress` may be null.  Otherwise it is shown with the range 1 to
  // UserCount + RecordCount and moved at every 50th user, at every 50th
  // record (after UserCount) and at the end to its maximum; hiding it is
  // the caller's.  Counts saturate at INT32_MAX.  With `confirmations` (bits
  // of kAnyConfirmation) each cell also gives both awards of the contacts
  // that carry one of them; rows and columns stay those of every contact.
  virtual AwardSummary SummarizeAwards(uint16_t confirmations, ProgressSink* progress) = 0;

  // Every user, in user-list order, whom the station award under
  // `conditions` does not count: UserCount minus the station award entries,
  // a user listed twice appearing twice.  `progress` is moved as CountAward
  // moves it; it may be null.
  virtual std::vector<MissingUser> FindMissingUsers(const Conditions& conditions,
                                                    ProgressSink* progress) = 0;
};

// The walk: users 1 to UserCount with User_Read (the count read again before
// every user); without a condition the log's call-sign index answers
// (idx_search, idx_next, Idx_KeyRead), with one each user's records are
// visited from ZNW_seek on in call-sign order and tested; the list reads
// records 1, 2, ... with ZNW_read and looks each call sign up with
// User_Seek.  Every call goes through Zn().
std::unique_ptr<LogQuestions> WalkQuestions(UserListBlock* users, LogBlock* log);

// The tally section (ZNT_ operations through Zn()): the users' shares and
// the listed records come from the section, the users whose keys it does
// not answer for (empty or not plain ASCII) take the walk.  Should the
// section fail while answering (the file overwritten or cut short beneath
// its mapping), the walk answers instead.  Null when the open log has no
// sound section.
std::unique_ptr<LogQuestions> TallyQuestions(UserListBlock* users, LogBlock* log);

// TallyQuestions when the open log offers them, otherwise WalkQuestions.
std::unique_ptr<LogQuestions> ChooseQuestions(UserListBlock* users, LogBlock* log);

#endif  // PEMRICK_QUERY_QUESTIONS_H_
