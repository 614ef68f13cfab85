// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// summary_table.h - the award summary as it is gathered: bands and mode
// keys as they turn up, both awards per cell, then the rows and columns in
// their order.  Both ways of answering fill one.
#ifndef PEMRICK_QUERY_SUMMARY_TABLE_H_
#define PEMRICK_QUERY_SUMMARY_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "query/questions.h"

// Bands and mode keys in the order they turn up, each with its number from
// 1; 0 stands for "any".  Row b, column m of the cells is the cell of band b
// and mode m.
class SummaryTable {
 public:
  SummaryTable();

  // The row of a band code, 0 for a code that names no band; `freq` is the
  // frequency text that gave it, which names a row no named band has.
  // This and ModeColumn run once per log record, so codes near 0 (where the
  // bands are) and the mode keys seen last are found in an array, the
  // others in a map.
  size_t BandRow(int32_t code, const char* freq);

  // The column of a mode text's key, 0 for a key that is no column.
  size_t ModeColumn(const char* mode);

  // Counts `contacts` contacts of user record `user`, `confirmed` of them
  // confirmed, in a cell, in its row's and its column's "any" cells and in
  // the corner.  A user's contacts are counted together: the station award
  // takes a user in once per cell.  The "any" cells take a user's contacts
  // summed, when Count is called for another user or at Finish, so that a
  // user of many cells counts in each of them once.
  void Count(int32_t user, size_t band, size_t mode, int32_t contacts, int32_t confirmed);

  // Adds counts made elsewhere to the cell of `band` and `mode` (0: the
  // row's or the column's "any" cell, both 0: the corner), each at most
  // INT32_MAX in the end: for users whose contacts never pass through Count,
  // each counted once per cell by the caller.
  void AddCounts(size_t band, size_t mode, int64_t stations, int64_t contacts,
                 int64_t confirmed_stations, int64_t confirmed_contacts);

  // True when every band row is one of the named bands.
  bool AllBandsNamed() const;

  AwardSummary Finish(uint16_t confirmations);

 private:
  struct Cell {
    int32_t station = 0;
    int32_t contact = 0;
    int32_t confirmed_station = 0;
    int32_t confirmed_contact = 0;
    int32_t last_user = 0;            // the user record the station count last took in
    int32_t last_confirmed_user = 0;  // and the confirmed one
    void Add(int32_t user, int32_t contacts, int32_t confirmed);
  };
  std::vector<std::vector<Cell>> cells_;
  // The contacts of the user Count was last called for, not yet counted in
  // the "any" cells: per row, per column and in all.
  struct Pending {
    int32_t contacts = 0, confirmed = 0;
    bool seen = false;
    void Add(int32_t more, int32_t more_confirmed);
  };
  void Note(std::vector<Pending>* pending, std::vector<size_t>* noted, size_t at, int32_t contacts,
            int32_t confirmed);
  void CountPending();
  int32_t pending_user_ = 0;
  std::vector<Pending> pending_rows_, pending_columns_;
  std::vector<size_t> noted_rows_, noted_columns_;
  Pending pending_corner_;
  std::unordered_map<int32_t, size_t> band_rows_;
  std::vector<int32_t> band_codes_;      // band_codes_[b - 1] is row b's
  std::vector<std::string> band_freqs_;  // the first frequency text that gave it
  std::unordered_map<uint32_t, size_t> mode_columns_;
  std::vector<std::string> modes_;              // modes_[m - 1] is column m's key
  static constexpr int32_t kDirectCodes = 256;  // codes kNoBand - 256 to kNoBand - 1
  std::vector<size_t> direct_rows_ = std::vector<size_t>(kDirectCodes, 0);
  struct RecentMode {
    uint32_t packed = 0;
    size_t column = 0;
    bool known = false;
  };
  static constexpr int kRecentModeBits = 6;
  std::vector<RecentMode> recent_modes_ = std::vector<RecentMode>(size_t{1} << kRecentModeBits);
};

#endif  // PEMRICK_QUERY_SUMMARY_TABLE_H_
