// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_file.cc - opening a log and its call-sign index, and the searches of
// that index.
#include "zarnel50/src/log_file.h"

#include <cstring>

namespace zarnel50 {
namespace {

using namespace format;

// The cut search key when it has at most 6 characters and the cut left it
// whole (so the key table can answer for it); false otherwise.
bool ShortKey(const char* key, const uint8_t (&cut)[kKeySize + 1]) {
  size_t n = 0;
  while (n < 7 && cut[n] != 0) ++n;
  return n <= 6 && key[n] == 0;
}

}  // namespace

bool ParseLog(const uint8_t* data, size_t size, LogLayout* layout) {
  return ParseDataFile(data, size, kLogMagic, kRecordSize, layout);
}

std::unique_ptr<LogFile> LogFile::Open(const std::string& path, bool* index_built) {
  auto log = std::make_unique<LogFile>();
  if (!log->data_.Open(path)) return nullptr;
  if (!ParseLog(log->data_.data(), log->data_.size(), &log->layout_)) return nullptr;
  IndexLayout index;
  const uint8_t* entries = nullptr;
  if (log->index_file_.Open(IndexPathOf(path, ".ndx")) &&
      ParseIndexLayout(log->index_file_.data(), log->index_file_.size(), kLogIndexMagic,
                       kLogIndexEntrySize, log->layout_, /*log=*/true, &index)) {
    entries = index.entries;
    log->cover_ = index.cover;
    log->index_checks_ = index.checks;
    // Only the section's head is read here; the rest is checked at its
    // first use.
    // A section there whose head is damaged is not used (its questions take
    // the walk), and is damage of the index.
    if (!log->tally_.Attach(index.tally, index.tally_size, log->count()) && index.tally_size > 0) {
      log->damage_ |= kIndexDamage;
    }
    *index_built = false;
  } else {
    // Missing, damaged or stale: the one case in which opening reads every
    // record, so that every search stays exact.
    log->index_file_.Reset();
    log->built_ = BuildLogIndex(log->layout_.table, log->count());
    entries = reinterpret_cast<const uint8_t*>(log->built_.data());
    *index_built = true;
  }
  // An index without checks, or built here, is used as it is.
  if (log->index_checks_ != nullptr) {
    log->entry_checks_ = checks::BlockChecks(entries, kLogIndexEntrySize, log->count(),
                                             log->index_checks_, /*log=*/true, 0);
    if (log->cover_ != nullptr) {
      log->cover_checks_ = checks::BlockChecks(log->cover_, kCoverSize, log->count(),
                                               log->index_checks_, /*log=*/true, 1);
    }
  }
  log->index_ = LogIndexView(entries, log->count(),
                             log->index_checks_ != nullptr ? &log->entry_checks_ : nullptr);
  log->search_ = SampledSearch(log->index_);
  if (log->damaged()) return nullptr;  // cut short while it was being opened
  return log;
}

bool LogFile::CheckRecord(uint32_t i, const uint8_t* rec, const uint8_t* texts, size_t length) {
  // The file's last check is taken at the first record checked, not at the
  // open, so that a question that reads no record (one the tally section
  // answers) never touches the file's end.
  if (!last_check_taken_) {
    last_check_ = format::Get32(data_end() - 4);
    last_check_taken_ = true;
  }
  if (format::Get32(layout_.checks + size_t{i} * 4) !=
          checks::EntryCheck(rec, kRecordSize, texts, length) ||
      format::Get32(data_end() - 4) != last_check_) {
    damage_ |= kDataDamage;
    return false;
  }
  passed_.Mark(i, count());
  return true;
}

void LogFile::ReplaceFailedIndex() {
  // The entries are damaged: the index is built from the records, as for a
  // missing one, and every structure made from the mapped one goes.  Its
  // cover table belongs to the entries as written and is not used either.
  damage_ |= kIndexDamage;
  built_ = BuildLogIndex(layout_.table, count());
  index_ = LogIndexView(reinterpret_cast<const uint8_t*>(built_.data()), count());
  search_ = SampledSearch(index_);
  searches_ = 0;
  key_table_state_ = 0;
  key_table_.Release();
  known_.Forget();
  index_pos_pending_ = false;
  cover_ = nullptr;
  index_checks_ = nullptr;
}

uint32_t LogFile::LowerBound(const char* key) {
  uint32_t pos = LowerBoundOnce(key);
  if (IndexFailed()) {
    ReplaceFailedIndex();
    pos = LowerBoundOnce(key);
  }
  return pos;
}

uint32_t LogFile::LowerBoundOnce(const char* key) {
  // Cut like the keys themselves, so that a whole logged call sign longer
  // than a key still finds its records.
  uint8_t cut[kKeySize + 1] = {};  // one more: a comparison never reads past it
  MakeLogKey(reinterpret_cast<const uint8_t*>(key), SIZE_MAX, cut);
  return search_.LowerBound(cut);
}

void LogFile::MaybeMakeKeyTable() {
  // The table costs a pass over the index: it is made once the searches
  // since the open have cost about as much as that pass, so that a single
  // walk over a user list never pays for it, and the walks after it gain.
  if (++searches_ < index_count() / kSearchesPerTable) return;
  key_table_state_ = key_table_.Build(index_) && !damaged() ? 1 : -1;
  if (key_table_state_ < 0) {
    key_table_.Release();
    known_.Forget();
  }
}

bool LogFile::IndexSearch(const char* key, size_t n) {
  bool agree = IndexSearchOnce(key, n);
  if (IndexFailed()) {
    ReplaceFailedIndex();
    agree = IndexSearchOnce(key, n);
  }
  return agree;
}

bool LogFile::IndexSearchOnce(const char* key, size_t n) {
  uint8_t cut[kKeySize + 1] = {};
  // The first key that agrees with a longer key over n characters is the
  // lower bound of the key's first n bytes, not of the whole key: the
  // search takes those bytes as they are (the n-th may end inside a
  // character, and so may the keys that agree).
  std::string first_n;
  if (std::strlen(key) > n) {
    first_n.assign(key, n);
    key = first_n.c_str();
  }
  if (!first_n.empty() && n < kKeySize) {
    std::memcpy(cut, key, n);
  } else {
    MakeLogKey(reinterpret_cast<const uint8_t*>(key), SIZE_MAX, cut);
  }
  if (n >= 6 && ShortKey(key, cut)) {
    if (key_table_state_ == 0) MaybeMakeKeyTable();
    if (key_table_state_ > 0) {
      const uint64_t key6 = CallKey6(reinterpret_cast<const char*>(cut));
      const KeyEntries* found = key_table_.Find(key6);
      if (found == nullptr) {
        // No key there agrees over 6 characters; where the position lies is
        // found only if it is asked for.
        std::memcpy(pending_key_, cut, sizeof(pending_key_));
        index_pos_pending_ = true;
        return false;
      }
      known_.Learn(key6, *found);
      // The first entry a walk over the key's entries has to read from the
      // index: ask for it now, while the walk takes the known ones.
      if (uint32_t unknown; known_.FirstUnknown(&unknown) && unknown < index_count()) {
        const uint8_t* e = IndexKey(unknown);
        __builtin_prefetch(e);
        __builtin_prefetch(e + kKeySize - 1);
      }
      set_index_pos(found->first);
      // The keys there begin with the search key's up to 6 characters (and
      // end after them when it is shorter): only beyond 6 characters of a
      // 6-character key is there anything to compare.
      if (n == 6 || cut[5] == 0) return true;
      return AgreeSlot(IndexKey(found->first), kKeySize, key, n);
    }
  }
  uint32_t pos = search_.LowerBound(cut);
  set_index_pos(pos);
  if (pos >= index_count()) return false;
  return AgreeSlot(IndexKey(pos), kKeySize, key, n);
}

}  // namespace zarnel50
