#include "award/award_count.h"

#include <climits>

#include "logaccess/zn_ops.h"

namespace {

// Characters of a call sign that identify a user.
constexpr int32_t kKeyLength = 6;

// The counter: signed 32-bit, but it stops at the top instead of wrapping.
struct Counter {
  int32_t value = 0;
  void Add() {
    if (value < INT32_MAX) ++value;
  }
};

// The bounded comparison over 6 characters of two texts that are arrays of
// at least 6 bytes or end before (AgreeOver, inlined for the walks below).
inline bool AgreeOver6(const char* a, const char* b) {
  for (int32_t i = 0; i < kKeyLength; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

// No condition: the call-sign index alone answers.
void CountByIndex(LogBlock* log, const char* key, AwardKind kind, Counter* count) {
  const ZnOps& zn = Zn();
  if (zn.idx_search(&log->CallIndex, key, kKeyLength) == 0) return;
  count->Add();
  if (kind == AwardKind::kStation) return;
  char index_key[ZN_INDEX_KEY_SIZE];
  for (;;) {
    if (zn.idx_next(&log->CallIndex) <= 0) return;
    index_key[0] = '\0';
    zn.Idx_KeyRead(index_key, log, ZN_ORDER_CALL);
    index_key[ZN_INDEX_KEY_SIZE - 1] = '\0';
    if (!AgreeOver6(index_key, key)) return;
    count->Add();
  }
}

// A band and/or mode condition: the user's own records, tested one by one.
void CountByRecords(LogBlock* log, const char* key, AwardKind kind, const Conditions& conditions,
                    Counter* count) {
  const ZnOps& zn = Zn();
  if (zn.ZNW_seek(log, key, ZN_ORDER_CALL) != 0) return;
  for (;;) {
    const QsoView& current = log->Current;
    if (!AgreeOver6(current.Call, key)) return;
    if (ContactPasses(conditions, current.Freq, current.Mode)) {
      count->Add();
      if (kind == AwardKind::kStation) return;
    }
    if (zn.ZNW_skip(log, 1, ZN_ORDER_CALL) != 0) return;
  }
}

}  // namespace

int32_t CountAward(UserListBlock* users, LogBlock* log, AwardKind kind,
                   const Conditions& conditions, ProgressSink* progress) {
  const ZnOps& zn = Zn();
  if (progress) progress->Show(1, users->UserCount);
  Counter count;
  for (int32_t n = 1; n <= users->UserCount; ++n) {
    zn.User_Read(ZN_USER_READ_MODE, n, users);
    if (progress && n % kProgressStep == 0) progress->SetPosition(n);
    users->UserCall[kKeyLength] = '\0';
    if (conditions.FilterMask == 0) {
      CountByIndex(log, users->UserCall, kind, &count);
    } else {
      CountByRecords(log, users->UserCall, kind, conditions, &count);
    }
    if (n == INT32_MAX) break;
  }
  if (progress) progress->SetPosition(users->UserCount);
  return count.value;
}
