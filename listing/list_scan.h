// list_scan.h - the scan behind the contact list: every log record in
// record-number order whose call sign is on the user list and that passes the
// band and mode conditions.  The list window and the command line both scan
// through ScanLog.
#ifndef PEMRICK_LISTING_LIST_SCAN_H_
#define PEMRICK_LISTING_LIST_SCAN_H_

#include <cstdint>
#include <vector>

#include "query/conditions.h"
#include "query/progress_sink.h"
#include "zarnel50.h"

// The log record numbers of the list, in list order: entry n of the list
// (counted from 1) is element n - 1.
using RecordTable = std::vector<int32_t>;

// Reads records 1, 2, ... with ZNW_read until a read fails, looks each call
// sign up by its first 6 characters with User_Seek and tests the listed ones
// by the conditions; nothing of a record is kept but its number.  When the
// log's index has a sound tally section and the table holds the library's
// own operations, the records before the last are taken from the section
// instead (ZNT_scan, in pieces that end where the bar moves), with the
// same result, the same progress and the blocks left as the reads leave
// them; the last record, and every record from a piece the section fails
// on, are read as above.
//
// Before the scan, `table` gets room for the log's RecordCount; it grows
// further when more records match.  When records match, it holds exactly
// their numbers afterwards; when none does, it is left as it was, so the
// previous list stays whole.  Returns the number of matches.
//
// `progress` may be null.  Otherwise it is shown with the range 1 to
// RecordCount and moved at every 50th record read; it is not moved to its
// end, and hiding it is the caller's.
int32_t ScanLog(LogBlock* log, UserListBlock* users, const Conditions& conditions,
                ProgressSink* progress, RecordTable* table);

#endif  // PEMRICK_LISTING_LIST_SCAN_H_
