#include "award/award_count.h"

#include <algorithm>
#include <climits>
#include <cstring>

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

// A call-sign key the log's tally section answers for exactly as the walk:
// 1 to 6 bytes of plain ASCII, which the library's key cut leaves whole.
bool TallyKey(const char* key) {
  size_t n = 0;
  for (; n < static_cast<size_t>(kCallKeyLength) && key[n] != '\0'; ++n) {
    if (static_cast<unsigned char>(key[n]) >= 0x80) return false;
  }
  return n > 0;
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

int32_t TallyUsersBeforeLast(UserListBlock* users, LogBlock* log, const unsigned char* pass,
                             ProgressSink* progress, const UserPiece& piece) {
  const ZnOps& zn = Zn();
  // The library's own User_Read changes nothing but the current user,
  // which is made at the end what the walk leaves.
  if (zn.User_Read != RealZnOps().User_Read || zn.ZNU_keys != RealZnOps().ZNU_keys) return 1;
  int32_t records[kProgressStep];
  const int32_t last = users->UserCount - 1;
  int32_t n = 1;
  while (n <= last) {
    const int32_t end =
        std::min<int64_t>(last, int64_t{n} + kProgressStep - 1 - (n - 1) % kProgressStep);
    const int32_t m = end - n + 1;
    // Each user's share straight from the section, which knows where each
    // user's key lies once asked.
    if (zn.ZNT_usertally(log, users, n, m, pass, records) != 0 || !piece(n, m, records)) break;
    if (progress && end % kProgressStep == 0) progress->SetPosition(end);
    n = end + 1;
  }
  if (n > 1) {
    zn.User_Read(ZN_USER_READ_MODE, n - 1, users);
    users->UserCall[kCallKeyLength] = '\0';
  }
  return n;
}

void WalkLatestFound(UserListBlock* users, LogBlock* log, int32_t before, AwardKind kind,
                     const Conditions& conditions) {
  if (conditions.FilterMask == 0) return;
  const ZnOps& zn = Zn();
  char key[kCallKeyLength + 1];
  for (int32_t n = before; n >= 1; --n) {
    // A user that cannot be read leaves the block holding the user before
    // it, whose key the walk takes again: the users before it decide.
    if (zn.ZNU_keys(users, n, 1, key) != 0) continue;
    if (zn.ZNW_seek(log, key, ZN_ORDER_CALL) == 0) {
      CountUserAward(log, key, kind, conditions);
      return;
    }
  }
}

int32_t CountAward(UserListBlock* users, LogBlock* log, AwardKind kind,
                   const Conditions& conditions, ProgressSink* progress) {
  const ZnOps& zn = Zn();
  if (progress) progress->Show(1, users->UserCount);
  Counter count;
  const std::vector<unsigned char> pass = ClassPassTable(log, conditions);
  if (pass.empty()) {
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

  // With a tally section each user's share is a look-up that gives the
  // number the walk finds, asked for the users between two moves of the
  // bar at once (so that their reads of memory overlap).  Keys the section
  // cannot answer for as the walk does, and the last user, take the walk,
  // in user order after the others, so the log's block is left exactly as
  // the walk leaves it.
  const unsigned char* classes = conditions.FilterMask == 0 ? nullptr : pass.data();
  bool tally = true;
  char keys[kProgressStep][kCallKeyLength + 1];
  bool walk[kProgressStep];
  int32_t records[kProgressStep];
  int32_t pending = 0;
  // A user's share: the walk's for its key, or the section's `found` records.
  auto add_share = [&](bool walk_it, const char* key, int32_t found) {
    if (walk_it) {
      count.Add(CountUserAward(log, key, kind, conditions));
    } else {
      count.Add(kind == AwardKind::kStation ? (found > 0 ? 1 : 0) : found);
    }
  };
  auto settle = [&] {
    char asked[kProgressStep][kCallKeyLength + 1];
    int32_t at[kProgressStep];
    int32_t m = 0;
    for (int32_t i = 0; i < pending; ++i) {
      if (walk[i]) continue;
      std::memcpy(asked[m], keys[i], sizeof(asked[m]));
      at[m++] = i;
    }
    if (m > 0) {
      int32_t found[kProgressStep];
      if (tally && zn.ZNT_tallyv(log, m, asked[0], kCallKeyLength + 1, classes, found) == 0) {
        for (int32_t j = 0; j < m; ++j) records[at[j]] = found[j];
      } else {
        tally = false;  // the section failed: the walk from here on
        for (int32_t j = 0; j < m; ++j) walk[at[j]] = true;
      }
    }
    for (int32_t i = 0; i < pending; ++i) add_share(walk[i], keys[i], records[i]);
    pending = 0;
  };
  int32_t n = TallyUsersBeforeLast(users, log, classes, progress,
                                   [&](int32_t first, int32_t m, const int32_t* shares) {
                                     bool any_walk = false;
                                     for (int32_t i = 0; i < m; ++i)
                                       any_walk = any_walk || shares[i] < 0;
                                     // The walk needs the key.
                                     if (any_walk && zn.ZNU_keys(users, first, m, keys[0]) != 0)
                                       return false;
                                     for (int32_t i = 0; i < m; ++i)
                                       add_share(shares[i] < 0, keys[i], shares[i]);
                                     return true;
                                   });
  for (; n <= users->UserCount; ++n) {
    zn.User_Read(ZN_USER_READ_MODE, n, users);
    if (progress && n % kProgressStep == 0) progress->SetPosition(n);
    users->UserCall[kCallKeyLength] = '\0';
    if (n == users->UserCount) {
      // The last user takes the walk, from where the walk of the users
      // before it would have left the log.
      settle();
      WalkLatestFound(users, log, n - 1, kind, conditions);
      add_share(true, users->UserCall, 0);
      break;
    }
    std::memcpy(keys[pending], users->UserCall, kCallKeyLength + 1);
    walk[pending] = !tally || !TallyKey(users->UserCall);
    if (++pending == kProgressStep) settle();
    if (n == INT32_MAX) break;
  }
  settle();
  if (progress) progress->SetPosition(users->UserCount);
  return count.value;
}
