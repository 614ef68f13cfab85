// award_summary.h - both awards on every band and in every mode at once: the
// table of bands by modes that pemrick-cli summary prints, for a window to
// show.  Every cell is what CountAward gives under that cell's conditions;
// the whole table costs one walk over the listed users' contacts and one
// pass over the log's records, however many cells it has.
#ifndef PEMRICK_AWARD_AWARD_SUMMARY_H_
#define PEMRICK_AWARD_AWARD_SUMMARY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "award/award_count.h"
#include "query/conditions.h"
#include "query/progress_sink.h"
#include "zarnel50.h"

// A band known by name: the usual name and a frequency text in MHz that lies
// on it.  The band's code is whatever FreqPCheck gives for that text.
struct NamedBand {
  const char* Name;      // "7 MHz"
  const char* FreqText;  // "7"
};

// Every band by name, from the lowest frequency up: the order of the rows.
const std::vector<NamedBand>& NamedBands();

// One row of the table.
struct SummaryBand {
  int32_t BandCode = kNoBand;  // FreqPCheck's code, below kNoBand
  std::string Name;            // the usual name ("7 MHz"); ASCII
  std::string FreqText;        // what the frequency box takes for this band ("7")
};

// One cell: both awards under the cell's conditions.
struct SummaryCell {
  int32_t Station = 0;  // listed users with a contact here (each user record for itself)
  int32_t Contact = 0;  // contacts with listed users here
  int32_t Of(AwardKind kind) const { return kind == AwardKind::kStation ? Station : Contact; }
};

struct AwardSummary {
  std::vector<SummaryBand> Bands;  // the rows
  std::vector<std::string> Modes;  // the columns: mode keys (CP932, 1 to 4 bytes), in byte order
  // The columns' heads: each key's mode as the log writes it (award/mode_names.h).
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
  // The conditions of a cell, as the two boxes holding the band's FreqText
  // (empty for any band) and the mode key (empty for any mode) give them;
  // CountAward under them gives the cell.
  Conditions ConditionsAt(size_t band, size_t mode) const;
};

// Walks the user list as CountAward does (users 1 to UserCount with
// User_Read, each call sign cut to 6 characters in the block) and visits
// each user's contacts with VisitKeyContacts; a contact's band is
// FreqPCheck of its frequency, its mode key the first 4 bytes of its mode,
// as the conditions test them.  Then reads every record from 1 on with
// ZNW_read (until a read fails) to know which bands and mode keys the log
// holds at all.
//
// The rows are the bands the log holds: those of NamedBands() in its order,
// then any other code FreqPCheck gives (named after a frequency text that
// gave it), by code.  The columns are the mode keys the log holds that the
// mode box can hold: starting with "A" to "Z", no lower-case letter.  A
// contact whose frequency names no band, or whose mode key is no column,
// counts only in the "any" row or column.
//
// `progress` may be null.  Otherwise it is shown with the range 1 to
// UserCount + RecordCount and moved at every 50th user, at every 50th
// record (after UserCount) and at the end to its maximum; hiding it is the
// caller's.  Counts saturate at INT32_MAX.
AwardSummary SummarizeAwards(UserListBlock* users, LogBlock* log, ProgressSink* progress);

#endif  // PEMRICK_AWARD_AWARD_SUMMARY_H_
