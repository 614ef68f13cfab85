// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// walk_questions.cc - the questions answered by the walk over the library's
// sixteen operations.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "logaccess/zn_ops.h"
#include "port/cp932.h"
#include "query/key_walk.h"
#include "query/mode_names.h"
#include "query/questions.h"
#include "query/summary_table.h"

namespace {

// No condition: the call-sign index alone answers.
int32_t CountByIndex(LogBlock* log, const char* key, AwardKind kind) {
  const ZnOps& zn = Zn();
  // A hit leaves the index on the key's first entry, so that entry is already counted as 1 and the
  // loop below only steps on from it.
  if (zn.idx_search(&log->CallIndex, key, kCallKeyLength) == 0) return 0;
  int32_t count = 1;
  // A station counts once however many contacts it has, so no further entry is read.
  if (kind == AwardKind::kStation) return count;
  char index_key[ZN_INDEX_KEY_SIZE];
  for (;;) {
    if (zn.idx_next(&log->CallIndex) <= 0) return count;
    // Emptied before the read, so that a read which writes nothing cannot leave the previous
    // entry's key to be counted again. The last byte is closed after it, so that the comparison
    // ends inside the buffer.
    index_key[0] = '\0';
    zn.Idx_KeyRead(index_key, log, ZN_ORDER_CALL);
    index_key[ZN_INDEX_KEY_SIZE - 1] = '\0';
    // Entries of one key lie side by side in call order, so the first that differs ends the count.
    // Three entries for JA1AAA followed by one for JA1AAB give 1 + 1 + 1 = 3.
    if (!AgreeOver6(index_key, key)) return count;
    count = SaturatingAdd(count, 1);
  }
}

// A condition: the key's own records, tested one by one.
int32_t CountByRecords(LogBlock* log, const char* key, AwardKind kind,
                       const Conditions& conditions) {
  int32_t count = 0;
  VisitKeyContacts(log, key, [&](const QsoView& contact) {
    // The visitor returns true to go on to the key's next record. A contact that fails the
    // conditions is passed over without ending the visit.
    if (!ContactPasses(conditions, contact.Freq, contact.Mode, contact.Flags)) return true;
    count = SaturatingAdd(count, 1);
    // For a station the first passing record settles the answer, so the visit stops there and the
    // result is 0 or 1.
    return kind == AwardKind::kContact;
  });
  return count;
}

// Answers each question by reading the files anew through two borrowed blocks. The reads overwrite
// the current user and record held there, so a caller must not count on either being the same
// after a question.
class Walk final : public LogQuestions {
 public:
  Walk(UserListBlock* users, LogBlock* log) : users_(users), log_(log) {}

  // Adds up the answers for the single users. Users with 2, 0 and 5 passing contacts give 7 when
  // contacts are counted and 2 when stations are.
  int32_t CountAward(AwardKind kind, const Conditions& conditions,
                     ProgressSink* progress) override {
    const ZnOps& zn = Zn();
    if (progress) progress->Show(1, users_->UserCount);
    int32_t count = 0;
    for (int32_t n = 1; n <= users_->UserCount; ++n) {
      zn.User_Read(ZN_USER_READ_MODE, n, users_);
      if (progress && n % kProgressStep == 0) progress->SetPosition(n);
      // The call is cut to the key length in the block itself, because the block's field is handed
      // on as the key. The next User_Read fills it again.
      users_->UserCall[kCallKeyLength] = '\0';
      count = SaturatingAdd(count, CountUserAward(log_, users_->UserCall, kind, conditions));
      // With a count of INT32_MAX the loop condition could never fail and ++n would overflow, so
      // the last number leaves here.
      if (n == INT32_MAX) break;
    }
    if (progress) progress->SetPosition(users_->UserCount);
    return count;
  }

  int32_t ScanLog(const Conditions& conditions, ProgressSink* progress,
                  RecordTable* table) override {
    if (progress) progress->Show(1, log_->RecordCount);
    ListMatches matches(table, log_->RecordCount);
    WalkRecordsFrom(log_, users_, conditions, progress, 1, &matches);
    return matches.Finish();
  }

  // Works in two passes over one table: the users' contacts give the counts, then the whole log
  // adds missing rows and columns without counting anything.
  AwardSummary SummarizeAwards(uint16_t confirmations, ProgressSink* progress) override {
    const ZnOps& zn = Zn();
    // Copies: the blocks are packed, so their fields bind to no reference.
    const int32_t user_count = std::max(int32_t{users_->UserCount}, 0);
    // Negative counts are taken as 0, so that they cannot shrink the shared progress range. With
    // 12 users and 20 records it ends at 32, and record 20 stands at 12 + 20.
    const int32_t record_count = std::max(int32_t{log_->RecordCount}, 0);
    const int32_t maximum = SaturatingAdd(user_count, record_count);
    if (progress) progress->Show(1, maximum);
    SummaryTable table;
    for (int32_t n = 1; n <= users_->UserCount; ++n) {
      zn.User_Read(ZN_USER_READ_MODE, n, users_);
      if (progress && n % kProgressStep == 0) progress->SetPosition(std::min(n, maximum));
      users_->UserCall[kCallKeyLength] = '\0';
      VisitKeyContacts(log_, users_->UserCall, [&](const QsoView& contact) {
        const char* freq = OrEmpty(contact.Freq);
        // One bit in common with the mask is enough to confirm: flags 0x2 under mask 0x3 add 1
        // contact and 1 confirmation, while flags 0x4 add the contact alone.
        table.Count(n, table.BandRow(zn.FreqPCheck(freq), freq), table.ModeColumn(contact.Mode), 1,
                    (contact.Flags & confirmations) != 0 ? 1 : 0);
        return true;
      });
      if (n == INT32_MAX) break;
    }
    // Bands and modes that only stations off the list were worked on or in
    // still get their row and column.
    ModeNameFinder names;
    for (int32_t n = 1;; ++n) {
      // The first read that fails ends this pass, not RecordCount, which is why the position is
      // held to the maximum.
      if (zn.ZNW_read(log_, n, ZN_READ_MODE) != 0) break;
      if (progress && n % kProgressStep == 0) {
        progress->SetPosition(std::min(SaturatingAdd(user_count, n), maximum));
      }
      const char* freq = OrEmpty(log_->Current.Freq);
      // Called for its effect alone: the row is made if it is not there yet, and the result is not
      // needed.
      table.BandRow(zn.FreqPCheck(freq), freq);
      table.ModeColumn(log_->Current.Mode);
      names.See(log_->Current.Mode);
      if (n == INT32_MAX) break;
    }
    if (progress) progress->SetPosition(maximum);
    AwardSummary summary = table.Finish(confirmations);
    // Only after Finish are the summary's modes known, so the names are looked up last.
    summary.ModeNames = names.NamesOf(summary.Modes);
    return summary;
  }

  std::vector<MissingUser> FindMissingUsers(const Conditions& conditions,
                                            ProgressSink* progress) override {
    const ZnOps& zn = Zn();
    if (progress) progress->Show(1, users_->UserCount);
    std::vector<MissingUser> missing;
    // Room for every user at once, so that the entries are never moved while
    // the list grows.
    if (users_->UserCount > 0) missing.reserve(static_cast<size_t>(users_->UserCount));
    for (int32_t n = 1; n <= users_->UserCount; ++n) {
      zn.User_Read(ZN_USER_READ_MODE, n, users_);
      // Copied before the next line cuts the call in the block, so the list shows the call as
      // stored and not just its key.
      MissingUser user = HeldUser(users_, n);
      users_->UserCall[kCallKeyLength] = '\0';
      // Only zero or not matters here, so the station count is asked for, which can stop at the
      // first contact that passes.
      if (CountUserAward(log_, users_->UserCall, AwardKind::kStation, conditions) == 0) {
        missing.push_back(std::move(user));
      }
      if (progress && n % kProgressStep == 0) progress->SetPosition(n);
      if (n == INT32_MAX) break;
    }
    if (progress) progress->SetPosition(users_->UserCount);
    return missing;
  }

 private:
  UserListBlock* users_;
  LogBlock* log_;
};

}  // namespace

int32_t CountUserAward(LogBlock* log, const char* key, AwardKind kind,
                       const Conditions& conditions) {
  // Without a filter no record has to be read. Both ways must give the same meaning to a kind,
  // since callers do not know which one ran.
  return conditions.FilterMask == 0 ? CountByIndex(log, key, kind)
                                    : CountByRecords(log, key, kind, conditions);
}

// Copies the user out of the block, where the next read would overwrite it. A field filled to its
// last byte has no closing zero, hence the bounded lengths.
MissingUser HeldUser(const UserListBlock* users, int32_t number) {
  std::string call(users->UserCall, strnlen(users->UserCall, sizeof(users->UserCall)));
  if (call.size() == sizeof(users->UserCall)) {
    // A full field may end in the middle of a two-byte character, so a lone lead byte at its end
    // is dropped. A shorter call ended by a zero is kept whole.
    call.resize(port::Cp932PrefixLength(call, call.size()));
  }
  return {number, std::move(call),
          std::string(users->UserName, strnlen(users->UserName, sizeof(users->UserName)))};
}

ListMatches::ListMatches(RecordTable* table, int32_t records) : table_(table) {
  // A negative count turned into size_t would be huge, and reserve would then throw length_error,
  // which the handler below does not catch.
  if (records <= 0) return;
  try {
    table_->reserve(static_cast<size_t>(records));
  } catch (const std::bad_alloc&) {
  }
}

int32_t ListMatches::Finish() {
  // Sets the table's length to the matches taken. With none the table is left as it stands.
  if (matches_ > 0) table_->resize(matches_);
  return static_cast<int32_t>(matches_);
}

// Takes each record from `first` on whose station is in the user list and whose contact passes the
// conditions, until a read fails. The records come in rising order, and `first` lets a caller go
// on from a later one.
void WalkRecordsFrom(LogBlock* log, UserListBlock* users, const Conditions& conditions,
                     ProgressSink* progress, int32_t first, ListMatches* matches) {
  const ZnOps& zn = Zn();
  char key[kCallKeyLength + 1];
  for (int32_t n = first;; ++n) {
    if (zn.ZNW_read(log, n, ZN_READ_MODE) != 0) break;
    // The first 6 characters, copied inline: a library call here costs as
    // much as the look-up behind it.
    int32_t length = 0;
    while (length < kCallKeyLength && log->ReadCall[length] != '\0') {
      key[length] = log->ReadCall[length];
      ++length;
    }
    key[length] = '\0';
    if (progress && n % kProgressStep == 0) progress->SetPosition(n);
    // The look-up comes first, so the conditions are tested only for stations on the list.
    if (zn.User_Seek(users, key) > 0 &&
        ContactPasses(conditions, log->Current.Freq, log->Current.Mode, log->Current.Flags)) {
      matches->Take(n);
    }
    if (n == INT32_MAX) break;
  }
}

// The result keeps both pointers without owning them, so the blocks must outlive it.
std::unique_ptr<LogQuestions> WalkQuestions(UserListBlock* users, LogBlock* log) {
  return std::make_unique<Walk>(users, log);
}

std::unique_ptr<LogQuestions> ChooseQuestions(UserListBlock* users, LogBlock* log) {
  // A null tally means that this way is not available, and the walk answers instead.
  std::unique_ptr<LogQuestions> tally = TallyQuestions(users, log);
  return tally ? std::move(tally) : WalkQuestions(users, log);
}
