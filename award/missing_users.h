// missing_users.h - the listed users not yet worked under the band and mode
// conditions: those for whom the station award would not count.  The
// contact list's second view and pemrick-cli missing both ask through
// FindMissingUsers.
#ifndef PEMRICK_AWARD_MISSING_USERS_H_
#define PEMRICK_AWARD_MISSING_USERS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "query/conditions.h"
#include "query/progress_sink.h"
#include "zarnel50.h"

struct MissingUser {
  int32_t Number = 0;  // the user record's number, counted from 1
  std::string Call;    // UserCall as the record gives it: up to 7 bytes, CP932
  std::string Name;    // UserName, CP932
};

// Walks the user list exactly as the station award does (users 1 to
// UserCount with User_Read, each call sign cut to 6 characters in the block,
// each user's share from CountUserAward) and keeps, in user-list order,
// every user whose share is 0.  So the result has UserCount minus the
// station award entries, a user listed twice appearing twice.
//
// `progress` is moved as CountAward moves it (shown 1 to UserCount, every
// 50th user, at the end to UserCount); it may be null.
std::vector<MissingUser> FindMissingUsers(UserListBlock* users, LogBlock* log,
                                          const Conditions& conditions, ProgressSink* progress);

#endif  // PEMRICK_AWARD_MISSING_USERS_H_
