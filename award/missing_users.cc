#include "award/missing_users.h"

#include <cstring>

#include "award/award_count.h"
#include "logaccess/zn_ops.h"
#include "port/cp932.h"

std::vector<MissingUser> FindMissingUsers(UserListBlock* users, LogBlock* log,
                                          const Conditions& conditions, ProgressSink* progress) {
  const ZnOps& zn = Zn();
  if (progress) progress->Show(1, users->UserCount);
  std::vector<MissingUser> missing;
  // Room for every user at once, so that the entries are never moved while
  // the list grows (moving them cost more than the walk).
  if (users->UserCount > 0) missing.reserve(static_cast<size_t>(users->UserCount));
  for (int32_t n = 1; n <= users->UserCount; ++n) {
    zn.User_Read(ZN_USER_READ_MODE, n, users);
    if (progress && n % kProgressStep == 0) progress->SetPosition(n);
    // The call sign as the block holds it, before the cut below; one that
    // fills the field may have been cut inside a character.
    std::string call(users->UserCall, strnlen(users->UserCall, sizeof(users->UserCall)));
    if (call.size() == sizeof(users->UserCall)) {
      call.resize(port::Cp932PrefixLength(call, call.size()));
    }
    users->UserCall[kCallKeyLength] = '\0';
    if (CountUserAward(log, users->UserCall, AwardKind::kStation, conditions) == 0) {
      missing.push_back(
          {n, std::move(call),
           std::string(users->UserName, strnlen(users->UserName, sizeof(users->UserName)))});
    }
    if (n == INT32_MAX) break;
  }
  if (progress) progress->SetPosition(users->UserCount);
  return missing;
}
