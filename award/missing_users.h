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

// Asks of every user of the list what the station award asks (users 1 to
// UserCount, each call sign cut to 6 characters, each user's share as
// CountUserAward gives it) and keeps, in user-list order, every user whose
// share is 0.  So the result has UserCount minus the station award
// entries, a user listed twice appearing twice.  With the log's tally
// section the shares come from it, as CountAward's do, and only the users
// kept are read; the blocks are left as the walk over every user leaves
// them.
//
// `progress` is moved as CountAward moves it (shown 1 to UserCount, every
// 50th user, at the end to UserCount); it may be null.
std::vector<MissingUser> FindMissingUsers(UserListBlock* users, LogBlock* log,
                                          const Conditions& conditions, ProgressSink* progress);

#endif  // PEMRICK_AWARD_MISSING_USERS_H_
