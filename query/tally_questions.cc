// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// tally_questions.cc - the questions answered from the log index's tally
// section.
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "logaccess/zn_ops.h"
#include "query/key_walk.h"
#include "query/mode_names.h"
#include "query/questions.h"
#include "query/summary_table.h"

namespace {

// One class of the section, as ZNT_class gives it.
struct SectionClass {
  int32_t band = 0;
  char mode[5] = {};  // the mode key, zero-terminated
  uint16_t confirmations = 0;
};

// The classes of the open log's section; false (nothing in `classes`)
// when it has no sound section now.
bool ReadClasses(LogBlock* log, std::vector<SectionClass>* classes) {
  const ZnOps& zn = Zn();
  classes->clear();
  const int32_t count = zn.ZNT_classes(log);
  if (count <= 0) return false;
  classes->resize(static_cast<size_t>(count));
  for (int32_t c = 0; c < count; ++c) {
    SectionClass& k = (*classes)[static_cast<size_t>(c)];
    int32_t confirmations = 0;
    if (zn.ZNT_class(log, c, &k.band, k.mode, &confirmations) != 0) {
      classes->clear();
      return false;
    }
    k.confirmations = static_cast<uint16_t>(confirmations);
  }
  return true;
}

// A call-sign key the section answers for exactly as the walk: 1 to 6
// bytes of plain ASCII, which the library's key cut leaves whole.
bool TallyKey(const char* key) {
  size_t n = 0;
  for (; n < static_cast<size_t>(kCallKeyLength) && key[n] != '\0'; ++n) {
    if (static_cast<unsigned char>(key[n]) >= 0x80) return false;
  }
  return n > 0;
}

// The bar of a question over the users, shown at its first move, so that
// a section that refuses the question before it moves leaves it untold.
struct UserBar {
  ProgressSink* sink;
  int32_t users;
  bool shown = false;
  void Show() {
    if (!shown) sink->Show(1, users);
    shown = true;
  }
  // ZNT_usertally's progress calls.
  static void Move(void* bar, int32_t user) {
    UserBar* b = static_cast<UserBar*>(bar);
    b->Show();
    b->sink->SetPosition(user);
  }
};

// The summary's counts of the users answered from the tally section, one
// user's pairs at a time.  A user counts once in each cell, row, column and
// the corner that any of its pairs reaches (and once more in the confirmed
// station counts when a confirmed pair reaches it): each total keeps the
// last user it took in.  Without branches: whether a pair's class begins
// a new cell is as good as random.
class CellSums {
 public:
  // Per class: its row and column of the table (0: none), and whether its
  // contacts are confirmed as asked.
  CellSums(size_t rows, size_t columns, const std::vector<size_t>& row,
           const std::vector<size_t>& column, const std::vector<uint8_t>& confirmed)
      : rows_(rows),
        columns_(columns),
        row_totals_(rows * columns),
        column_totals_(row_totals_ + rows),
        corner_(column_totals_ + columns),
        totals_(corner_ + 2) {
    // Cells first, then the rows' totals, the columns' and the corner; a
    // class of no cell, row or column adds to the one after them, which is
    // never told.
    const size_t none = corner_ + 1;
    for (size_t c = 0; c < row.size(); ++c) {
      const size_t r = row[c], m = column[c];
      at_.push_back({static_cast<uint32_t>(r != 0 && m != 0 ? r * columns + m : none),
                     static_cast<uint32_t>(r != 0 ? row_totals_ + r : none),
                     static_cast<uint32_t>(m != 0 ? column_totals_ + m : none),
                     confirmed[c] != 0 ? 1u : 0u});
      confirming_ = confirming_ || confirmed[c] != 0;
    }
  }

  // User `user`'s (numbered from 1, each once) `count` pairs.
  void TakeUser(int32_t user, const int32_t* classes, const int32_t* records, int32_t count) {
    if (confirming_) {
      TakeUserAs<true>(user, classes, records, count);
    } else {
      TakeUserAs<false>(user, classes, records, count);
    }
  }

  void AddTo(SummaryTable* table) const {
    auto add = [&](size_t band, size_t mode, const Total& t) {
      if (t.station != 0) {
        table->AddCounts(band, mode, t.station, t.contact, t.confirmed_station,
                         t.confirmed_contact);
      }
    };
    for (size_t r = 1; r < rows_; ++r) {
      for (size_t m = 1; m < columns_; ++m) add(r, m, totals_[r * columns_ + m]);
      add(r, 0, totals_[row_totals_ + r]);
    }
    for (size_t m = 1; m < columns_; ++m) add(0, m, totals_[column_totals_ + m]);
    add(0, 0, totals_[corner_]);
  }

 private:
  struct Total {
    int64_t station = 0, contact = 0, confirmed_station = 0, confirmed_contact = 0;
    int32_t last = 0, last_confirmed = 0;  // the users last taken in
    // `n` contacts of `user`, `confirmed` (0 or 1) whether they are
    // confirmed; or, with `confirmed_n`, of which so many are.
    void Take(int32_t user, int64_t n, uint32_t confirmed) {
      Take(user, n, confirmed, n & -static_cast<int64_t>(confirmed));
    }
    void TakeWorked(int32_t user, int64_t n) {
      station += last != user;
      last = user;
      contact += n;
    }
    void Take(int32_t user, int64_t n, uint32_t confirmed, int64_t confirmed_n) {
      TakeWorked(user, n);
      confirmed_contact += confirmed_n;
      confirmed_station += confirmed & (last_confirmed != user ? 1u : 0u);
      last_confirmed = confirmed != 0 ? user : last_confirmed;
    }
  };
  struct Place {
    uint32_t cell, row, column, confirmed;
  };
  // Without any confirmed class only the worked figures are counted.
  template <bool kConfirming>
  void TakeUserAs(int32_t user, const int32_t* classes, const int32_t* records, int32_t count) {
    Total* totals = totals_.data();
    int64_t all = 0, all_confirmed = 0;
    uint32_t any_confirmed = 0;
    for (int32_t p = 0; p < count; ++p) {
      const Place& at = at_[static_cast<uint32_t>(classes[p])];
      const int64_t n = records[p];
      if constexpr (kConfirming) {
        totals[at.cell].Take(user, n, at.confirmed);
        totals[at.row].Take(user, n, at.confirmed);
        totals[at.column].Take(user, n, at.confirmed);
        all_confirmed += n & -static_cast<int64_t>(at.confirmed);
        any_confirmed |= at.confirmed;
      } else {
        totals[at.cell].TakeWorked(user, n);
        totals[at.row].TakeWorked(user, n);
        totals[at.column].TakeWorked(user, n);
      }
      all += n;
    }
    // The corner takes every user once: its sums kept here meanwhile.
    if (count > 0) totals[corner_].Take(user, all, any_confirmed, all_confirmed);
  }
  // Where the rows' totals, the columns' and the corner stand in totals_.
  size_t rows_, columns_, row_totals_, column_totals_, corner_;
  bool confirming_ = false;
  std::vector<Total> totals_;
  std::vector<Place> at_;  // per class
};

class Tally final : public LogQuestions {
 public:
  Tally(UserListBlock* users, LogBlock* log)
      : users_(users), log_(log), walk_(WalkQuestions(users, log)) {}

  int32_t CountAward(AwardKind kind, const Conditions& conditions,
                     ProgressSink* progress) override {
    std::vector<int32_t> shares;
    if (!UserShares(conditions, progress, &shares)) {
      return walk_->CountAward(kind, conditions, progress);
    }
    int32_t count = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
      int32_t share = shares[i];
      if (share < 0) {
        char key[kCallKeyLength + 1];
        if (Zn().ZNU_keys(users_, static_cast<int32_t>(i + 1), 1, key) != 0) {
          return walk_->CountAward(kind, conditions, progress);
        }
        share = CountUserAward(log_, key, kind, conditions);
      } else if (kind == AwardKind::kStation) {
        share = share > 0 ? 1 : 0;
      }
      count = SaturatingAdd(count, share);
    }
    if (progress) progress->SetPosition(users_->UserCount);
    return count;
  }

  int32_t ScanLog(const Conditions& conditions, ProgressSink* progress,
                  RecordTable* table) override {
    std::vector<unsigned char> pass;
    if (!PassTable(conditions, &pass)) return walk_->ScanLog(conditions, progress, table);
    const ZnOps& zn = Zn();
    const int32_t records = log_->RecordCount;
    if (progress) progress->Show(1, records);
    ListMatches matches(table, records);
    // Pieces that end where the bar moves; from a piece the section fails
    // on, the walk reads on.
    const int32_t kPiece = progress ? kProgressStep : 4000;
    static_assert(4000 % kProgressStep == 0);
    int32_t numbers[4000];
    int32_t n = 1;
    while (n <= records) {
      const int32_t end = std::min<int64_t>(records, int64_t{n} + kPiece - 1 - (n - 1) % kPiece);
      int32_t found = 0;
      if (zn.ZNT_scan(log_, users_, pass.data(), n, end, numbers, &found) != 0) {
        WalkRecordsFrom(log_, users_, conditions, progress, n, &matches);
        return matches.Finish();
      }
      for (int32_t i = 0; i < found; ++i) matches.Take(numbers[i]);
      if (progress && end % kProgressStep == 0) progress->SetPosition(end);
      n = end + 1;
    }
    return matches.Finish();
  }

  AwardSummary SummarizeAwards(uint16_t confirmations, ProgressSink* progress) override {
    AwardSummary summary;
    std::vector<SectionClass> classes;
    if (!ReadClasses(log_, &classes) ||
        !Summarize(classes, confirmations & kAnyConfirmation, progress, &summary)) {
      return walk_->SummarizeAwards(confirmations, progress);
    }
    if (!ClassModeNames(classes, summary.Modes, &summary.ModeNames)) {
      summary.ModeNames = ModeNames(log_, summary.Modes);
    }
    return summary;
  }

  std::vector<MissingUser> FindMissingUsers(const Conditions& conditions,
                                            ProgressSink* progress) override {
    std::vector<int32_t> shares;
    if (!UserShares(conditions, progress, &shares)) {
      return walk_->FindMissingUsers(conditions, progress);
    }
    // Only the users kept are read, and those whose key the section does
    // not answer for.
    const ZnOps& zn = Zn();
    std::vector<MissingUser> missing;
    missing.reserve(static_cast<size_t>(
        std::count_if(shares.begin(), shares.end(), [](int32_t share) { return share <= 0; })));
    for (size_t i = 0; i < shares.size(); ++i) {
      if (shares[i] > 0) continue;
      const int32_t n = static_cast<int32_t>(i + 1);
      zn.User_Read(ZN_USER_READ_MODE, n, users_);
      MissingUser user = HeldUser(users_, n);
      if (shares[i] < 0) {
        users_->UserCall[kCallKeyLength] = '\0';
        if (CountUserAward(log_, users_->UserCall, AwardKind::kStation, conditions) != 0) continue;
      }
      missing.push_back(std::move(user));
    }
    if (progress) progress->SetPosition(users_->UserCount);
    return missing;
  }

 private:
  // The columns' heads from the classes' mode texts: a key's one mode text
  // over all its classes, or the key where they have several.  False when
  // a class's text is not kept (longer than the section keeps), which
  // leaves the heads to the records.
  bool ClassModeNames(const std::vector<SectionClass>& classes,
                      const std::vector<std::string>& keys, std::vector<std::string>* names) const {
    // Per key, the texts its classes' records have.
    std::map<std::string, std::set<std::string>, std::less<>> texts;
    for (size_t c = 0; c < classes.size(); ++c) {
      char text[16] = {};
      std::set<std::string>& of_key = texts[classes[c].mode];
      switch (Zn().ZNT_classmode(log_, static_cast<int32_t>(c), text)) {
        case 0:
          of_key.insert(text);  // its blanks after the key left off
          break;
        case 2:  // several: two names at least
          of_key.insert(std::string());
          of_key.insert(std::string(1, '\x01'));
          break;
        default:
          return false;
      }
    }
    names->clear();
    for (const std::string& key : keys) {
      // A shorter key is a whole mode.
      auto it = key.size() < kModeKeyLength ? texts.end() : texts.find(key);
      names->push_back(it != texts.end() && it->second.size() == 1 ? *it->second.begin() : key);
    }
    return true;
  }

  // One byte per class of the section: 1 when the class passes
  // `conditions`.  False when the log has no sound section now.
  bool PassTable(const Conditions& conditions, std::vector<unsigned char>* pass) const {
    std::vector<SectionClass> classes;
    if (!ReadClasses(log_, &classes)) return false;
    pass->resize(classes.size());
    for (size_t c = 0; c < classes.size(); ++c) {
      const SectionClass& k = classes[c];
      (*pass)[c] = ClassPasses(conditions, k.band, k.mode, k.confirmations) ? 1 : 0;
    }
    return true;
  }

  // Every user's records that pass `conditions`, -1 for a user whose key
  // the section does not answer for; the bar shown and moved as the walk
  // moves it but for its end.  False when the section cannot answer (the
  // bar is then untold unless the file changed beneath the question).
  bool UserShares(const Conditions& conditions, ProgressSink* progress,
                  std::vector<int32_t>* shares) const {
    std::vector<unsigned char> pass;
    if (!PassTable(conditions, &pass)) return false;
    const int32_t users = users_->UserCount;
    shares->assign(static_cast<size_t>(std::max(users, 0)), 0);
    UserBar bar{progress, users};
    if (Zn().ZNT_usertally(log_, users_, conditions.FilterMask == 0 ? nullptr : pass.data(),
                           shares->data(), kProgressStep, progress ? UserBar::Move : nullptr,
                           &bar) != 0) {
      return false;
    }
    if (progress) bar.Show();
    return true;
  }

  // The summary from the section, whose classes ReadClasses gave: per
  // user the classes of its key's records with their numbers, then the
  // log's classes for the rows and columns.  False (nothing told to
  // `progress`) when the section cannot answer so.
  bool Summarize(const std::vector<SectionClass>& section_classes, uint16_t confirmations,
                 ProgressSink* progress, AwardSummary* out) const {
    const ZnOps& zn = Zn();
    const int32_t classes = static_cast<int32_t>(section_classes.size());
    if (classes <= 0 || log_->RecordCount < 1) return false;
    SummaryTable table;
    std::vector<size_t> row(classes), column(classes);
    std::vector<uint8_t> confirmed(static_cast<size_t>(classes));
    for (int32_t c = 0; c < classes; ++c) {
      const SectionClass& k = section_classes[static_cast<size_t>(c)];
      row[c] = table.BandRow(k.band, "");
      column[c] = table.ModeColumn(k.mode);
      confirmed[c] = (k.confirmations & confirmations) != 0;
    }
    // A row named after a frequency text needs a record that gave it.
    if (!table.AllBandsNamed()) return false;
    size_t rows = 1, columns = 1;
    for (int32_t c = 0; c < classes; ++c) {
      rows = std::max(rows, row[c] + 1);
      columns = std::max(columns, column[c] + 1);
    }
    const int32_t user_count = std::max(int32_t{users_->UserCount}, 0);
    const int32_t record_count = log_->RecordCount;
    // The walk reads records until a read fails: the one after the last.
    if (record_count == INT32_MAX || zn.ZNW_read(log_, record_count + 1, ZN_READ_MODE) == 0) {
      return false;
    }
    // Every user's pairs, read before anything is told, so that a failure
    // leaves the walk to start afresh.
    std::vector<int32_t> first(static_cast<size_t>(user_count) + 1);
    const int32_t pairs = zn.ZNT_userpairs(log_, users_, first.data(), nullptr, nullptr, 0);
    if (pairs < 0) return false;
    std::vector<int32_t> class_of(static_cast<size_t>(pairs)), records_of(class_of.size());
    if (zn.ZNT_userpairs(log_, users_, first.data(), class_of.data(), records_of.data(), pairs) !=
        pairs) {
      return false;
    }
    for (int32_t n = 1; n <= user_count; ++n) {
      if (first[n - 1] < 0 || first[n - 1] > first[n] || first[n] > pairs) return false;
    }
    for (int32_t c : class_of) {
      if (c < 0 || c >= classes) return false;
    }
    std::vector<char> keys(static_cast<size_t>(user_count) * (kCallKeyLength + 1));
    if (user_count > 0 && zn.ZNU_keys(users_, 1, user_count, keys.data()) != 0) return false;

    CellSums sums(rows, columns, row, column, confirmed);
    const int32_t maximum = SaturatingAdd(user_count, record_count);
    if (progress) progress->Show(1, maximum);
    for (int32_t n = 1; n <= user_count; ++n) {
      if (progress && n % kProgressStep == 0) progress->SetPosition(std::min(n, maximum));
      const char* key = &keys[static_cast<size_t>(n - 1) * (kCallKeyLength + 1)];
      if (!TallyKey(key)) {
        VisitKeyContacts(log_, key, [&](const QsoView& contact) {
          const char* freq = OrEmpty(contact.Freq);
          table.Count(n, table.BandRow(zn.FreqPCheck(freq), freq), table.ModeColumn(contact.Mode),
                      1, (contact.Flags & confirmations) != 0 ? 1 : 0);
          return true;
        });
        continue;
      }
      sums.TakeUser(n, class_of.data() + first[n - 1], records_of.data() + first[n - 1],
                    first[n] - first[n - 1]);
    }
    sums.AddTo(&table);
    for (int32_t n = kProgressStep; n <= record_count; n += kProgressStep) {
      if (progress) progress->SetPosition(std::min(SaturatingAdd(user_count, n), maximum));
      if (n > INT32_MAX - kProgressStep) break;
    }
    if (progress) progress->SetPosition(maximum);
    *out = table.Finish(confirmations);
    return true;
  }

  UserListBlock* users_;
  LogBlock* log_;
  std::unique_ptr<LogQuestions> walk_;  // answers what the section cannot
};

}  // namespace

std::unique_ptr<LogQuestions> TallyQuestions(UserListBlock* users, LogBlock* log) {
  if (Zn().ZNT_classes(log) <= 0) return nullptr;
  return std::make_unique<Tally>(users, log);
}
