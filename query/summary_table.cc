// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "query/summary_table.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "logaccess/zn_ops.h"
#include "port/cp932.h"
#include "query/key_walk.h"

namespace {

// A mode key as one number: its up to 4 bytes, zero-padded.  Keys hold no
// zero byte, so two keys are equal exactly when their numbers are.
uint32_t PackModeKey(const char* mode, size_t length) {
  uint32_t packed = 0;
  // `length` must not exceed 4. The bytes are copied in the machine's order, so the number serves
  // for equality only; Finish sorts the key texts instead.
  memcpy(&packed, mode, length);
  return packed;
}

// A key the mode box can hold: it sets the mode condition, and the box's
// upper-casing leaves it as it is.
bool BoxCanHold(const std::string& key) {
  if (!SetsModeCondition(key.c_str())) return false;
  // "Ssb" becomes "SSB", differs from the key and is refused.
  std::string upper = key;
  port::UpperCaseAscii(&upper);
  return upper == key;
}

// A frequency text as a row's name: without the blanks FreqPCheck allows
// around it.
std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

const std::vector<NamedBand>& NamedBands() {
  static const std::vector<NamedBand> bands = {
      {"135 kHz", "0.136"},  {"475 kHz", "0.475"}, {"1.9 MHz", "1.9"},    {"3.5 MHz", "3.5"},
      {"5 MHz", "5.3"},      {"7 MHz", "7"},       {"10 MHz", "10.1"},    {"14 MHz", "14"},
      {"18 MHz", "18.1"},    {"21 MHz", "21"},     {"24 MHz", "24.9"},    {"28 MHz", "28"},
      {"50 MHz", "50"},      {"70 MHz", "70"},     {"144 MHz", "144"},    {"222 MHz", "222"},
      {"430 MHz", "430"},    {"902 MHz", "902"},   {"1200 MHz", "1200"},  {"2400 MHz", "2400"},
      {"3400 MHz", "3400"},  {"5600 MHz", "5600"}, {"10 GHz", "10000"},   {"24 GHz", "24000"},
      {"47 GHz", "47000"},   {"77 GHz", "77500"},  {"122 GHz", "122250"}, {"134 GHz", "134000"},
      {"241 GHz", "241000"},
  };
  return bands;
}

Conditions AwardSummary::ConditionsAt(size_t band, size_t mode, uint16_t confirmations) const {
  return DeriveConditions(band < Bands.size() ? Bands[band].FreqText.c_str() : "",
                          mode < Modes.size() ? Modes[mode].c_str() : "", confirmations);
}

// Only the last user is remembered, so one user's calls must follow each other, and user numbers
// start at 1 because 0 means none yet. Calls for users 1, 1 and 2 with 2, 3 and 1 contacts give
// station 2 and contact 6.
void SummaryTable::Cell::Add(int32_t user, int32_t contacts, int32_t confirmed) {
  contact = SaturatingAdd(contact, contacts);
  if (last_user != user) {
    last_user = user;
    station = SaturatingAdd(station, 1);
  }
  if (confirmed == 0) return;
  confirmed_contact = SaturatingAdd(confirmed_contact, confirmed);
  if (last_confirmed_user != user) {
    last_confirmed_user = user;
    confirmed_station = SaturatingAdd(confirmed_station, 1);
  }
}

// Row 0 and column 0 exist from the start, so the corner can be counted before a band or mode
// turns up.
SummaryTable::SummaryTable() : cells_(1, std::vector<Cell>(1)) {}

size_t SummaryTable::BandRow(int32_t code, const char* freq) {
  if (code >= kNoBand) return 0;
  bool direct = code >= kNoBand - kDirectCodes;
  // The window's codes map to indexes 0 to 255. A stored 0 means not looked up yet, since real
  // rows start at 1.
  if (direct && direct_rows_[code - (kNoBand - kDirectCodes)] != 0) {
    return direct_rows_[code - (kNoBand - kDirectCodes)];
  }
  // The size is taken before the insertion, so the first code gets row 1 and band_codes_[row - 1]
  // stays its code.
  auto [it, added] = band_rows_.try_emplace(code, band_rows_.size() + 1);
  if (added) {
    band_codes_.push_back(code);
    band_freqs_.push_back(OrEmpty(freq));
    // A new row takes the present width of row 0, which keeps the table rectangular.
    cells_.emplace_back(cells_[0].size());
  }
  if (direct) direct_rows_[code - (kNoBand - kDirectCodes)] = it->second;
  return it->second;
}

size_t SummaryTable::ModeColumn(const char* mode) {
  mode = OrEmpty(mode);
  uint32_t packed = PackModeKey(mode, ModeKeyLength(mode));
  // The shift leaves 6 bits, a slot from 0 to 63. Keys sharing a slot replace each other, so
  // `packed` is compared as well; `known` tells an unused slot from an empty key, which also packs
  // to 0.
  RecentMode& recent = recent_modes_[(packed * 2654435761u) >> (32 - kRecentModeBits)];
  if (recent.known && recent.packed == packed) return recent.column;
  auto it = mode_columns_.find(packed);
  if (it == mode_columns_.end()) {
    std::string key(mode, ModeKeyLength(mode));
    // Column 0 is stored for a refused key too, so BoxCanHold runs once per key.
    size_t column = 0;
    if (BoxCanHold(key)) {
      column = modes_.size() + 1;
      modes_.push_back(std::move(key));
      for (std::vector<Cell>& row : cells_) row.emplace_back();
    }
    it = mode_columns_.emplace(packed, column).first;
  }
  recent = {packed, it->second, true};
  return it->second;
}

// `band` and `mode` must come from BandRow and ModeColumn, which make the cells. The cell itself
// is counted at once, the "any" totals wait. A user with 2 contacts in row 1, column 1 and 1 in
// row 1, column 2 leaves 3 pending for row 1 and for the corner.
void SummaryTable::Count(int32_t user, size_t band, size_t mode, int32_t contacts,
                         int32_t confirmed) {
  if (user != pending_user_) {
    // Must run before pending_user_ changes, as the waiting sums belong to the earlier user.
    CountPending();
    pending_user_ = user;
  }
  if (band != 0 && mode != 0) cells_[band][mode].Add(user, contacts, confirmed);
  if (band != 0) Note(&pending_rows_, &noted_rows_, band, contacts, confirmed);
  if (mode != 0) Note(&pending_columns_, &noted_columns_, mode, contacts, confirmed);
  pending_corner_.Add(contacts, confirmed);
}

// Touches just the given cell, so the caller adds the "any" cells itself. Each figure is capped
// before it is narrowed: 3000000000 becomes INT32_MAX instead of wrapping.
void SummaryTable::AddCounts(size_t band, size_t mode, int64_t stations, int64_t contacts,
                             int64_t confirmed_stations, int64_t confirmed_contacts) {
  auto add = [](int32_t* to, int64_t more) {
    *to = SaturatingAdd(*to, static_cast<int32_t>(std::min<int64_t>(more, INT32_MAX)));
  };
  Cell& c = cells_[band][mode];
  add(&c.station, stations);
  add(&c.contact, contacts);
  add(&c.confirmed_station, confirmed_stations);
  add(&c.confirmed_contact, confirmed_contacts);
}

void SummaryTable::Pending::Add(int32_t more, int32_t more_confirmed) {
  contacts = SaturatingAdd(contacts, more);
  confirmed = SaturatingAdd(confirmed, more_confirmed);
  seen = true;
}

void SummaryTable::Note(std::vector<Pending>* pending, std::vector<size_t>* noted, size_t at,
                        int32_t contacts, int32_t confirmed) {
  if (at >= pending->size()) pending->resize(at + 1);
  Pending& p = (*pending)[at];
  // Tested before Add sets `seen`, so an index is noted once per user.
  if (!p.seen) noted->push_back(at);
  p.Add(contacts, confirmed);
}

// Visits only the noted rows and columns and resets them, so the cost follows the user's own cells
// and a second call in a row adds nothing.
void SummaryTable::CountPending() {
  for (size_t r : noted_rows_) {
    cells_[r][0].Add(pending_user_, pending_rows_[r].contacts, pending_rows_[r].confirmed);
    pending_rows_[r] = Pending();
  }
  for (size_t m : noted_columns_) {
    cells_[0][m].Add(pending_user_, pending_columns_[m].contacts, pending_columns_[m].confirmed);
    pending_columns_[m] = Pending();
  }
  if (pending_corner_.seen) {
    cells_[0][0].Add(pending_user_, pending_corner_.contacts, pending_corner_.confirmed);
  }
  pending_corner_ = Pending();
  noted_rows_.clear();
  noted_columns_.clear();
}

// True for a table without band rows. The tally section's summary relies on this check, since it
// adds its rows without a frequency text to name them by.
bool SummaryTable::AllBandsNamed() const {
  const ZnOps& zn = Zn();
  for (int32_t code : band_codes_) {
    bool named = false;
    for (const NamedBand& band : NamedBands())
      named = named || zn.FreqPCheck(band.FreqText) == code;
    if (!named) return false;
  }
  return true;
}

AwardSummary SummaryTable::Finish(uint16_t confirmations) {
  // No further user comes to trigger this, so the last one's "any" counts would be lost without
  // it.
  CountPending();
  // Rows: the named bands in their order, then the others by code.  Each
  // entry is the table's row number.
  std::vector<size_t> rows;
  std::vector<SummaryBand> bands;
  std::vector<bool> named(band_codes_.size(), false);
  const ZnOps& zn = Zn();
  for (const NamedBand& band : NamedBands()) {
    auto it = band_rows_.find(zn.FreqPCheck(band.FreqText));
    // Skips bands the log lacks, and a second name whose text gives an already placed code, so no
    // row appears twice.
    if (it == band_rows_.end() || named[it->second - 1]) continue;
    named[it->second - 1] = true;
    rows.push_back(it->second);
    bands.push_back({band_codes_[it->second - 1], band.Name, band.FreqText});
  }
  std::vector<size_t> others;
  for (size_t b = 1; b <= band_codes_.size(); ++b) {
    if (!named[b - 1]) others.push_back(b);
  }
  std::sort(others.begin(), others.end(),
            [&](size_t a, size_t b) { return band_codes_[a - 1] < band_codes_[b - 1]; });
  for (size_t b : others) {
    // The first text seen names the row: " 8.1 " gives the name "8.1 MHz" and the frequency text
    // "8.1".
    std::string freq = Trimmed(band_freqs_[b - 1]);
    rows.push_back(b);
    bands.push_back({band_codes_[b - 1], freq + " MHz", freq});
  }
  // The "any" row goes last and has no entry in `bands`, so its place equals AnyBand().
  rows.push_back(0);

  // Columns: the keys in byte order (unsigned, as strcmp compares).
  std::vector<size_t> columns(modes_.size());
  for (size_t m = 0; m < modes_.size(); ++m) columns[m] = m + 1;
  std::sort(columns.begin(), columns.end(),
            [&](size_t a, size_t b) { return modes_[a - 1] < modes_[b - 1]; });
  columns.push_back(0);

  AwardSummary summary;
  summary.Confirmations = confirmations;
  summary.Bands = std::move(bands);
  for (size_t m : columns) {
    if (m != 0) summary.Modes.push_back(modes_[m - 1]);
  }
  summary.Cells.reserve(rows.size() * columns.size());
  // Copies through both orders. If "SSB" turned up before "CW", `columns` is 2, 1, 0: CW first,
  // then SSB, then "any". At relies on this row-by-row layout.
  for (size_t b : rows) {
    for (size_t m : columns) {
      const Cell& c = cells_[b][m];
      summary.Cells.push_back({c.station, c.contact, c.confirmed_station, c.confirmed_contact});
    }
  }
  return summary;
}
