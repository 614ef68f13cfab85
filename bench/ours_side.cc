// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// ours_side.cc - the questions answered by the log library and the
// program's own routines.
#include <cstring>

#include "bench/dataset.h"
#include "bench/sides.h"
#include "logaccess/qso_field_text.h"
#include "logaccess/zn_ops.h"
#include "query/conditions.h"
#include "query/questions.h"

namespace bench {

// Callers get static strings, so nothing has to be freed. The switch has no default; a value
// outside the enumeration falls through to the empty string.
const char* QuestionName(Question q) {
  switch (q) {
    case Question::kStation:
      return "station award";
    case Question::kContact:
      return "contact award";
    case Question::kStationBandMode:
      return "station award, band+mode";
    case Question::kContactBandMode:
      return "contact award, band+mode";
    case Question::kList:
      return "list scan";
    case Question::kListBandMode:
      return "list scan, band+mode";
    case Question::kPage:
      return "one page (40 rows)";
  }
  return "";
}

// The two sets the benchmark itself uses get fixed short names by exact comparison, so LoTW
// together with another bit is spelled out by ConfirmationsText instead. With 0 the plain name
// comes back.
std::string QuestionName(Question q, uint16_t confirmations) {
  std::string name = QuestionName(q);
  if (confirmations == kBenchLotw) return name + ", LoTW";
  if (confirmations == kBenchAnyConfirmation) return name + ", confirmed";
  if (confirmations != 0) return name + ", " + ConfirmationsText(confirmations);
  return name;
}

// Character i goes into byte i, the first one lowest: "JA1" gives 0x31414A. The cast to unsigned
// char keeps a CP932 byte of 0x80 or above from being sign-extended over the other bytes.
uint64_t CallKey(const char* call) {
  uint64_t key = 0;
  for (int i = 0; i < 6 && call[i] != 0; ++i) {
    key |= uint64_t{static_cast<unsigned char>(call[i])} << (8 * i);
  }
  return key;
}

int32_t BenchBandCode() { return Zn().FreqPCheck(kBenchFreq); }

namespace {

// Without band_mode both texts are empty, yet the confirmations are still passed on, so the two
// kinds of condition combine freely.
Conditions BenchConditions(bool band_mode, uint16_t confirmations) {
  return band_mode ? DeriveConditions(kBenchFreq, kBenchMode, confirmations)
                   : DeriveConditions("", "", confirmations);
}

}  // namespace

OurSide::OurSide() : users_(new UserListBlock()), log_(new LogBlock()) {}

OurSide::~OurSide() { Close(); }

bool OurSide::Open(const std::string& users, const std::string& log, std::string* error) {
  const ZnOps& zn = Zn();
  users_->AccessValue = ZN_ACCESS_VALUE;
  if (zn.User_open(0, 0, users_.get(), users.c_str()) != 0) {
    *error = "cannot open " + users;
    return false;
  }
  if (zn.ZarnelOpen(0, log_.get(), log.c_str(), 0) != 0) {
    // open_ is still false here, so Close would do nothing; the user list opened above has to be
    // closed by hand.
    zn.User_close(users_.get());
    *error = "cannot open " + log;
    return false;
  }
  open_ = true;
  // Chosen only once both files are open. The object gets plain pointers to blocks this class
  // owns, and as questions_ is declared after them it is destroyed before them.
  questions_ = ChooseQuestions(users_.get(), log_.get());
  return true;
}

void OurSide::Close() {
  // Makes a second Close harmless, which matters because the destructor calls it again after an
  // explicit one.
  if (!open_) return;
  Zn().ZarnelClose(log_.get(), 0);
  Zn().User_close(users_.get());
  open_ = false;
}

int32_t OurSide::Award(bool contact, bool band_mode, uint16_t confirmations) {
  return questions_->CountAward(contact ? AwardKind::kContact : AwardKind::kStation,
                                BenchConditions(band_mode, confirmations), nullptr);
}

int32_t OurSide::List(bool band_mode, std::vector<int32_t>* table, uint16_t confirmations) {
  return questions_->ScanLog(BenchConditions(band_mode, confirmations), nullptr, table);
}

uint64_t OurSide::ReadPage(const int32_t* records, int count) {
  // As the grid paints a page: one read per row, then the row's fifteen
  // fields as text.
  QsoView view{};
  // The sum makes the result depend on the text of every field read.
  uint64_t bytes = 0;
  for (int i = 0; i < count; ++i) {
    Zn().ZNW_readv(log_.get(), records[i], &view);
    for (int32_t field = 1; field <= kFieldCount; ++field) {
      bytes += QsoFieldText(view, field).size();
    }
  }
  return bytes;
}

// Record numbers start at 1, and the first failing read ends the walk. The same LoadedRecord is
// filled again for each record, so fn must copy whatever it wants to keep after it returns.
void OurSide::ForEachRecord(void (*fn)(void*, int32_t, const LoadedRecord&), void* arg) {
  QsoView view{};
  LoadedRecord record;
  for (int32_t n = 1; n <= log_->RecordCount; ++n) {
    if (Zn().ZNW_readv(log_.get(), n, &view) != 0) break;
    for (int32_t field = 1; field <= kFieldCount; ++field) {
      record.fields[field - 1] = QsoFieldText(view, field);
    }
    record.flags = view.Flags;
    fn(arg, n, record);
  }
}

std::vector<LoadedUser> OurSide::Users() {
  std::vector<LoadedUser> users;
  for (int32_t n = 1; n <= users_->UserCount; ++n) {
    // A user that cannot be read is left out and the walk goes on, so a position in the result
    // need not be the user number less one.
    if (Zn().User_Read(ZN_USER_READ_MODE, n, users_.get()) != 0) continue;
    // strnlen bounds the copy to 7 and 13 bytes, for a field that is filled to its end without a
    // terminating zero.
    users.push_back({std::string(users_->UserCall, strnlen(users_->UserCall, 7)),
                     std::string(users_->UserName, strnlen(users_->UserName, 13))});
  }
  return users;
}

}  // namespace bench
