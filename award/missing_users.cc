#include "award/missing_users.h"

#include <cstring>

#include "award/award_count.h"
#include "logaccess/zn_ops.h"
#include "port/cp932.h"

namespace {

// The user the block holds, as a missing one: the call sign as read, before
// the walk's cut (one that fills the field may have been cut inside a
// character), and the name.
MissingUser HeldUser(const UserListBlock* users, int32_t number) {
  std::string call(users->UserCall, strnlen(users->UserCall, sizeof(users->UserCall)));
  if (call.size() == sizeof(users->UserCall)) {
    call.resize(port::Cp932PrefixLength(call, call.size()));
  }
  return {number, std::move(call),
          std::string(users->UserName, strnlen(users->UserName, sizeof(users->UserName)))};
}

// Reads user `n` as the walk does and keeps it when the station award does
// not count it.
void WalkUser(UserListBlock* users, LogBlock* log, const Conditions& conditions, int32_t n,
              std::vector<MissingUser>* missing) {
  Zn().User_Read(ZN_USER_READ_MODE, n, users);
  MissingUser user = HeldUser(users, n);
  users->UserCall[kCallKeyLength] = '\0';
  if (CountUserAward(log, users->UserCall, AwardKind::kStation, conditions) == 0) {
    missing->push_back(std::move(user));
  }
}

}  // namespace

std::vector<MissingUser> FindMissingUsers(UserListBlock* users, LogBlock* log,
                                          const Conditions& conditions, ProgressSink* progress) {
  const ZnOps& zn = Zn();
  if (progress) progress->Show(1, users->UserCount);
  std::vector<MissingUser> missing;
  // Room for every user at once, so that the entries are never moved while
  // the list grows (moving them cost more than the walk).
  if (users->UserCount > 0) missing.reserve(static_cast<size_t>(users->UserCount));
  // With a tally section only a missing user, and one whose key the
  // section does not answer for, is read (as CountAward counts them).
  auto keep_missing = [&](int32_t first, int32_t m, const int32_t* shares) {
    for (int32_t i = 0; i < m; ++i) {
      if (shares[i] < 0) {
        WalkUser(users, log, conditions, first + i, &missing);
      } else if (shares[i] == 0) {
        zn.User_Read(ZN_USER_READ_MODE, first + i, users);
        missing.push_back(HeldUser(users, first + i));
      }
    }
    return true;
  };
  const std::vector<unsigned char> pass = ClassPassTable(log, conditions);
  const unsigned char* classes = conditions.FilterMask == 0 ? nullptr : pass.data();
  int32_t n = pass.empty() ? 1 : TallyUsersBeforeLast(users, log, classes, progress, keep_missing);
  for (; n <= users->UserCount; ++n) {
    if (n == users->UserCount && !pass.empty()) {
      WalkLatestFound(users, log, n - 1, AwardKind::kStation, conditions);
    }
    WalkUser(users, log, conditions, n, &missing);
    if (progress && n % kProgressStep == 0) progress->SetPosition(n);
    if (n == INT32_MAX) break;
  }
  if (progress) progress->SetPosition(users->UserCount);
  return missing;
}
