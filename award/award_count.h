// award_count.h - how many listed users the open log has worked (station
// award), or how many contacts it holds with them in all (contact award),
// under the band and mode conditions.  The certificate window and the
// command line both count through CountAward.
#ifndef PEMRICK_AWARD_AWARD_COUNT_H_
#define PEMRICK_AWARD_AWARD_COUNT_H_

#include <cstdint>
#include <functional>

#include "logaccess/zn_ops.h"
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
// When the log's index has a sound tally section and the table holds the
// library's own operations, each user's share comes from the section
// instead (ZNT_usertally, asked for the users between two moves of the bar
// at once; after a failure ZNT_tallyv for the users read one at a time):
// the same count, the same progress calls, and both blocks left as the walk
// leaves them.  The last user, users whose key is not plain ASCII and every
// user from a failure of the section on take the walk.
//
// `progress` may be null.  Otherwise it is shown with the range 1 to
// UserCount, moved at every 50th user and at the end to UserCount; hiding it
// is the caller's.  The caller also sets the busy cursor around the call.
//
// The count saturates at INT32_MAX instead of overflowing.
int32_t CountAward(UserListBlock* users, LogBlock* log, AwardKind kind,
                   const Conditions& conditions, ProgressSink* progress);

// Characters of a call sign that identify a user.
inline constexpr int32_t kCallKeyLength = 6;

// The users before the last of the list, a piece at a time (the users
// between two moves of the bar), with each user's records from the log's
// tally section: ZNT_usertally under the pass bytes `pass` (null: every
// record passes), -1 for a user whose key the section does not answer for.
// `piece(first, count, records)` takes each piece; it returns false, having
// used nothing of it, to leave that piece and the rest to the walk.  The bar
// is moved after each piece that ends at a 50th user.  Only with the
// library's own User_Read and ZNU_keys in the table; otherwise no piece.
//
// Returns the first user left for the walk (1 when none was answered), and
// leaves the user list holding the user before it, cut to 6 characters, as
// a walk up to there would.  The walk then takes the users from there on,
// the last among them, so that both blocks end as the walk leaves them.
using UserPiece = std::function<bool(int32_t first, int32_t count, const int32_t* records)>;
int32_t TallyUsersBeforeLast(UserListBlock* users, LogBlock* log, const unsigned char* pass,
                             ProgressSink* progress, const UserPiece& piece);

// Makes the log's current record what the walk of users 1 to `before`
// leaves, when the section answered some of them without a walk: the walk
// of the latest one whose ZNW_seek finds a record.  A seek that finds none
// changes nothing but the record position, which the next seek sets again;
// the walk of a key that finds one leaves a state of that key alone.  Only
// a condition makes the walk read records (without one the index answers),
// so without one there is nothing to do.  A user that cannot be read is
// passed over: the walk took the key of the user before it again.
void WalkLatestFound(UserListBlock* users, LogBlock* log, int32_t before, AwardKind kind,
                     const Conditions& conditions);

// The bounded comparison over 6 characters of two texts that are arrays of
// at least 6 bytes or end before (AgreeOver, inlined for the walks).
inline bool AgreeOver6(const char* a, const char* b) {
  for (int32_t i = 0; i < kCallKeyLength; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

// One user's share of CountAward, for the user's call-sign key (the call
// sign cut to at most 6 characters): for the station award 1 when the user
// has a contact that passes, else 0; for the contact award the number of
// contacts that pass (saturating).  CountAward is the sum of these over the
// user list, so whatever else asks per user (who is still missing, say)
// answers exactly as the count does.
int32_t CountUserAward(LogBlock* log, const char* key, AwardKind kind,
                       const Conditions& conditions);

// The contacts of one call-sign key as the count with a condition visits
// them: from ZNW_seek on in call-sign order, as long as the current record's
// call sign agrees with the key over 6 characters.  `visit(const QsoView&)`
// returns false to stop early.
template <typename Visit>
void VisitKeyContacts(LogBlock* log, const char* key, Visit&& visit) {
  const ZnOps& zn = Zn();
  if (zn.ZNW_seek(log, key, ZN_ORDER_CALL) != 0) return;
  for (;;) {
    const QsoView& current = log->Current;
    if (!AgreeOver6(current.Call, key)) return;
    if (!visit(current)) return;
    if (zn.ZNW_skip(log, 1, ZN_ORDER_CALL) != 0) return;
  }
}

#endif  // PEMRICK_AWARD_AWARD_COUNT_H_
