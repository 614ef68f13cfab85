#include "award/award_summary.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "award/mode_names.h"
#include "logaccess/zn_ops.h"
#include "port/cp932.h"

namespace {

int32_t SaturatingAdd(int32_t a, int32_t b) { return b > INT32_MAX - a ? INT32_MAX : a + b; }

const char* OrEmpty(const char* text) { return text ? text : ""; }

// A mode key as one number: its up to 4 bytes, zero-padded.  Keys hold no
// zero byte, so two keys are equal exactly when their numbers are.
uint32_t PackModeKey(const char* mode, size_t length) {
  uint32_t packed = 0;
  memcpy(&packed, mode, length);
  return packed;
}

// A key the mode box can hold: it sets the mode condition, and the box's
// upper-casing leaves it as it is.
bool BoxCanHold(const std::string& key) {
  if (!SetsModeCondition(key.c_str())) return false;
  std::string upper = key;
  port::UpperCaseAscii(&upper);
  return upper == key;
}

// What one cell gathers while the users are walked.
struct Tally {
  int32_t station = 0;
  int32_t contact = 0;
  int32_t last_user = 0;  // the user record the station count last took in

  void Add(int32_t user, int32_t contacts = 1) {
    contact = SaturatingAdd(contact, contacts);
    if (last_user != user) {
      last_user = user;
      station = SaturatingAdd(station, 1);
    }
  }
};

// Bands and mode keys in the order they turn up, each with its number from
// 1; 0 stands for "any".  Row b, column m of `tallies` is the cell of band b
// and mode m.
class Gathering {
 public:
  Gathering() : tallies_(1, std::vector<Tally>(1)) {}

  // The row of a band code, 0 for a code that names no band.  This and
  // ModeColumn run once per log record, so codes near 0 (where the bands
  // are) and the mode keys seen last are found in an array, the others in a
  // map.
  size_t BandRow(int32_t code, const char* freq) {
    if (code >= kNoBand) return 0;
    bool direct = code >= kNoBand - kDirectCodes;
    if (direct && direct_rows_[code - (kNoBand - kDirectCodes)] != 0) {
      return direct_rows_[code - (kNoBand - kDirectCodes)];
    }
    auto [it, added] = band_rows_.try_emplace(code, band_rows_.size() + 1);
    if (added) {
      band_codes_.push_back(code);
      band_freqs_.push_back(OrEmpty(freq));
      tallies_.emplace_back(tallies_[0].size());
    }
    if (direct) direct_rows_[code - (kNoBand - kDirectCodes)] = it->second;
    return it->second;
  }

  // The column of a mode text's key, 0 for a key that is no column.
  size_t ModeColumn(const char* mode) {
    mode = OrEmpty(mode);
    uint32_t packed = PackModeKey(mode, ModeKeyLength(mode));
    RecentMode& recent = recent_modes_[(packed * 2654435761u) >> (32 - kRecentModeBits)];
    if (recent.known && recent.packed == packed) return recent.column;
    auto it = mode_columns_.find(packed);
    if (it == mode_columns_.end()) {
      std::string key(mode, ModeKeyLength(mode));
      size_t column = 0;
      if (BoxCanHold(key)) {
        column = modes_.size() + 1;
        modes_.push_back(std::move(key));
        for (std::vector<Tally>& row : tallies_) row.emplace_back();
      }
      it = mode_columns_.emplace(packed, column).first;
    }
    recent = {packed, it->second, true};
    return it->second;
  }

  void Count(int32_t user, size_t band, size_t mode, int32_t contacts = 1) {
    tallies_[0][0].Add(user, contacts);
    if (band != 0) tallies_[band][0].Add(user, contacts);
    if (mode != 0) tallies_[0][mode].Add(user, contacts);
    if (band != 0 && mode != 0) tallies_[band][mode].Add(user, contacts);
  }

  // True when every band row is one of the named bands (Finish then names
  // no row by the frequency text that first gave it).
  bool AllBandsNamed() const {
    const ZnOps& zn = Zn();
    for (int32_t code : band_codes_) {
      bool named = false;
      for (const NamedBand& band : NamedBands())
        named = named || zn.FreqPCheck(band.FreqText) == code;
      if (!named) return false;
    }
    return true;
  }

  AwardSummary Finish() const;

 private:
  std::vector<std::vector<Tally>> tallies_;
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

// A frequency text as a row's name: without the blanks FreqPCheck allows
// around it.
std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

AwardSummary Gathering::Finish() const {
  // Rows: the named bands in their order, then the others by code.  Each
  // entry is the gathering's row number.
  std::vector<size_t> rows;
  std::vector<SummaryBand> bands;
  std::vector<bool> named(band_codes_.size(), false);
  const ZnOps& zn = Zn();
  for (const NamedBand& band : NamedBands()) {
    auto it = band_rows_.find(zn.FreqPCheck(band.FreqText));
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
    std::string freq = Trimmed(band_freqs_[b - 1]);
    rows.push_back(b);
    bands.push_back({band_codes_[b - 1], freq + " MHz", freq});
  }
  rows.push_back(0);

  // Columns: the keys in byte order (unsigned, as strcmp compares).
  std::vector<size_t> columns(modes_.size());
  for (size_t m = 0; m < modes_.size(); ++m) columns[m] = m + 1;
  std::sort(columns.begin(), columns.end(),
            [&](size_t a, size_t b) { return modes_[a - 1] < modes_[b - 1]; });
  columns.push_back(0);

  AwardSummary summary;
  summary.Bands = std::move(bands);
  for (size_t m : columns) {
    if (m != 0) summary.Modes.push_back(modes_[m - 1]);
  }
  summary.Cells.reserve(rows.size() * columns.size());
  for (size_t b : rows) {
    for (size_t m : columns) {
      const Tally& t = tallies_[b][m];
      summary.Cells.push_back({t.station, t.contact});
    }
  }
  return summary;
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

Conditions AwardSummary::ConditionsAt(size_t band, size_t mode) const {
  return DeriveConditions(band < Bands.size() ? Bands[band].FreqText.c_str() : "",
                          mode < Modes.size() ? Modes[mode].c_str() : "");
}

namespace {

// SummarizeAwards from the log's tally section: per user the classes of its
// key's records with their numbers, then the log's classes for the rows
// and columns, with the progress calls and the blocks' state of the walk.
// False (nothing told to `progress`) when the section cannot answer so.
bool SummarizeByTally(UserListBlock* users, LogBlock* log, ProgressSink* progress,
                      AwardSummary* out) {
  const ZnOps& zn = Zn();
  if (zn.User_Read != RealZnOps().User_Read) return false;
  const std::vector<unsigned char> pass = ClassPassTable(log, Conditions());
  if (pass.empty() || log->RecordCount < 1) return false;
  const int32_t classes = static_cast<int32_t>(pass.size());
  std::vector<int32_t> bands(classes);
  std::vector<std::string> modes(classes);
  for (int32_t c = 0; c < classes; ++c) {
    char mode[5] = {};
    if (zn.ZNT_class(log, c, &bands[c], mode) != 0) return false;
    modes[c] = mode;
  }
  Gathering gathering;
  std::vector<size_t> row(classes), column(classes);
  for (int32_t c = 0; c < classes; ++c) {
    row[c] = gathering.BandRow(bands[c], "");
    column[c] = gathering.ModeColumn(modes[c].c_str());
  }
  if (!gathering.AllBandsNamed()) return false;
  // Every key's classes, read before anything is told, so that a failure
  // leaves the walk to start afresh.
  const int32_t user_count = std::max(int32_t{users->UserCount}, 0);
  const int32_t record_count = log->RecordCount;
  // The walk reads records until a read fails: the one after the last.
  if (record_count == INT32_MAX || zn.ZNW_read(log, record_count + 1, ZN_READ_MODE) == 0) {
    return false;
  }
  std::vector<int32_t> class_of(classes), records_of(classes);
  struct Share {
    char key[kCallKeyLength + 1];
    bool walk;  // a key the section does not answer for as the walk does
    std::vector<std::pair<int32_t, int32_t>> pairs;
  };
  std::vector<Share> shares(static_cast<size_t>(user_count));
  for (int32_t n = 1; n <= user_count; ++n) {
    Share& share = shares[static_cast<size_t>(n - 1)];
    if (zn.ZNU_keys(users, n, 1, share.key) != 0) return false;
    share.walk = share.key[0] == '\0';
    for (size_t i = 0; i < static_cast<size_t>(kCallKeyLength); ++i) {
      if (static_cast<unsigned char>(share.key[i]) >= 0x80) share.walk = true;
    }
    if (share.walk) continue;
    int32_t found = zn.ZNT_pairs(log, share.key, class_of.data(), records_of.data(), classes);
    if (found < 0 || found > classes) return false;
    for (int32_t i = 0; i < found; ++i) {
      if (class_of[i] < 0 || class_of[i] >= classes) return false;
      share.pairs.push_back({class_of[i], records_of[i]});
    }
  }

  const int32_t maximum = SaturatingAdd(user_count, record_count);
  if (progress) progress->Show(1, maximum);
  for (int32_t n = 1; n <= user_count; ++n) {
    if (progress && n % kProgressStep == 0) progress->SetPosition(std::min(n, maximum));
    const Share& share = shares[static_cast<size_t>(n - 1)];
    if (share.walk) {
      VisitKeyContacts(log, share.key, [&](const QsoView& contact) {
        const char* freq = OrEmpty(contact.Freq);
        size_t band = gathering.BandRow(zn.FreqPCheck(freq), freq);
        gathering.Count(n, band, gathering.ModeColumn(contact.Mode));
        return true;
      });
      continue;
    }
    for (const auto& [c, records] : share.pairs) gathering.Count(n, row[c], column[c], records);
  }
  for (int32_t n = kProgressStep; n <= record_count; n += kProgressStep) {
    if (progress) progress->SetPosition(std::min(SaturatingAdd(user_count, n), maximum));
    if (n > INT32_MAX - kProgressStep) break;
  }
  // The blocks as the walk leaves them: the last user current, and the
  // last record.
  if (user_count > 0) {
    zn.User_Read(ZN_USER_READ_MODE, user_count, users);
    users->UserCall[kCallKeyLength] = '\0';
  }
  zn.ZNW_read(log, record_count, ZN_READ_MODE);
  if (progress) progress->SetPosition(maximum);
  *out = gathering.Finish();
  return true;
}

}  // namespace

AwardSummary SummarizeAwards(UserListBlock* users, LogBlock* log, ProgressSink* progress) {
  AwardSummary by_tally;
  if (SummarizeByTally(users, log, progress, &by_tally)) {
    by_tally.ModeNames = ModeNames(log, by_tally.Modes);
    return by_tally;
  }
  const ZnOps& zn = Zn();
  // Copies: the blocks are packed, so their fields bind to no reference.
  const int32_t user_count = std::max(int32_t{users->UserCount}, 0);
  const int32_t record_count = std::max(int32_t{log->RecordCount}, 0);
  const int32_t maximum = SaturatingAdd(user_count, record_count);
  if (progress) progress->Show(1, maximum);
  Gathering gathering;

  for (int32_t n = 1; n <= users->UserCount; ++n) {
    zn.User_Read(ZN_USER_READ_MODE, n, users);
    if (progress && n % kProgressStep == 0) progress->SetPosition(std::min(n, maximum));
    users->UserCall[kCallKeyLength] = '\0';
    VisitKeyContacts(log, users->UserCall, [&](const QsoView& contact) {
      const char* freq = OrEmpty(contact.Freq);
      size_t band = gathering.BandRow(zn.FreqPCheck(freq), freq);
      gathering.Count(n, band, gathering.ModeColumn(contact.Mode));
      return true;
    });
    if (n == INT32_MAX) break;
  }

  // Bands and modes that only stations off the list were worked on or in
  // still get their row and column.
  ModeNameFinder names;
  for (int32_t n = 1;; ++n) {
    if (zn.ZNW_read(log, n, ZN_READ_MODE) != 0) break;
    if (progress && n % kProgressStep == 0) {
      progress->SetPosition(std::min(SaturatingAdd(user_count, n), maximum));
    }
    const char* freq = OrEmpty(log->Current.Freq);
    gathering.BandRow(zn.FreqPCheck(freq), freq);
    gathering.ModeColumn(log->Current.Mode);
    names.See(log->Current.Mode);
    if (n == INT32_MAX) break;
  }
  if (progress) progress->SetPosition(maximum);
  AwardSummary summary = gathering.Finish();
  summary.ModeNames = names.NamesOf(summary.Modes);
  return summary;
}
