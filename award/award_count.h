// award_count.h - how many listed users the open log has worked (station
// award), or how many contacts it holds with them in all (contact award),
// under the band and mode conditions.  The certificate window and the
// command line both count through CountAward.
#ifndef PEMRICK_AWARD_AWARD_COUNT_H_
#define PEMRICK_AWARD_AWARD_COUNT_H_

#include <cstdint>

#include "query/conditions.h"
#include "query/progress_sink.h"
#include "zarnel50.h"

enum class AwardKind {
  kStation,  // listed users worked
  kContact,  // contacts with listed users in all
};

// Walks the user list from user 1 to its UserCount (read again before every
// user) and counts each user for itself.  Without a condition the log's
// call-sign index answers; with one, the user's records are visited from
// ZNW_seek on in call-sign order and each is tested.  Each user's call sign
// is cut to 6 characters in the block itself.
//
// `progress` may be null.  Otherwise it is shown with the range 1 to
// UserCount, moved at every 50th user and at the end to UserCount; hiding it
// is the caller's.  The caller also sets the busy cursor around the call.
//
// The count saturates at INT32_MAX instead of overflowing.
int32_t CountAward(UserListBlock* users, LogBlock* log, AwardKind kind,
                   const Conditions& conditions, ProgressSink* progress);

#endif  // PEMRICK_AWARD_AWARD_COUNT_H_
