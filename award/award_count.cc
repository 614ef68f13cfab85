#include "award/award_count.h"

#include <climits>

#include "logaccess/zn_ops.h"

namespace {

// The counter: signed 32-bit, but it stops at the top instead of wrapping.
struct Counter {
  int32_t value = 0;
  void Add(int32_t n = 1) { value = n > INT32_MAX - value ? INT32_MAX : value + n; }
};

// No condition: the call-sign index alone answers.
void CountByIndex(LogBlock* log, const char* key, AwardKind kind, Counter* count) {
  const ZnOps& zn = Zn();
  if (zn.idx_search(&log->CallIndex, key, kCallKeyLength) == 0) return;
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
  VisitKeyContacts(log, key, [&](const QsoView& contact) {
    if (!ContactPasses(conditions, contact.Freq, contact.Mode)) return true;
    count->Add();
    return kind == AwardKind::kContact;
  });
}

}  // namespace

int32_t CountUserAward(LogBlock* log, const char* key, AwardKind kind,
                       const Conditions& conditions) {
  Counter count;
  if (conditions.FilterMask == 0) {
    CountByIndex(log, key, kind, &count);
  } else {
    CountByRecords(log, key, kind, conditions, &count);
  }
  return count.value;
}

int32_t CountAward(UserListBlock* users, LogBlock* log, AwardKind kind,
                   const Conditions& conditions, ProgressSink* progress) {
  const ZnOps& zn = Zn();
  if (progress) progress->Show(1, users->UserCount);
  Counter count;
  for (int32_t n = 1; n <= users->UserCount; ++n) {
    zn.User_Read(ZN_USER_READ_MODE, n, users);
    if (progress && n % kProgressStep == 0) progress->SetPosition(n);
    users->UserCall[kCallKeyLength] = '\0';
    count.Add(CountUserAward(log, users->UserCall, kind, conditions));
    if (n == INT32_MAX) break;
  }
  if (progress) progress->SetPosition(users->UserCount);
  return count.value;
}
