// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzz/op_walk.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/support.h"
#include "logaccess/qso_field_text.h"
#include "query/conditions.h"
#include "query/questions.h"
#include "zarnel50.h"

namespace fuzz {
namespace {

// Runs a scripted sequence of log and user-list calls and checks each result against what the walk
// knows of the two blocks. RunOperations builds a Walk, whose Run opens both files, takes up to
// 4000 steps from the script and finishes with ProgramWalks; the destructor then closes both. All
// steps share one log block, one user block and two views, so a step starts from what the earlier
// ones left. The flags log_open_ and users_open_ predict which calls may succeed and must follow
// each open and close. The free functions hold checks that several steps share.
template <size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, 0, N) != nullptr;
}

// A text pointer of a view: null, or a text that starts and ends inside the
// view's own text area.
bool InArea(const QsoView& v, const char* p) {
  if (p == nullptr) return true;
  const char* begin = v.TextArea;
  const char* end = v.TextArea + sizeof(v.TextArea);
  // The range test comes first, so that the length given to memchr is positive and the scan stays
  // inside the area.
  return p >= begin && p < end && std::memchr(p, 0, static_cast<size_t>(end - p)) != nullptr;
}

// Looks at the fixed arrays alone and follows no text pointer, so it serves a view and a log's
// current record alike.
void CheckFixedFields(const QsoView& v) {
  FUZZ_CHECK(Terminated(v.Call));
  FUZZ_CHECK(Terminated(v.Date));
  FUZZ_CHECK(Terminated(v.Time));
  FUZZ_CHECK(Terminated(v.Code));
  FUZZ_CHECK(Terminated(v.GridLoc));
  FUZZ_CHECK(Terminated(v.Qsl));
}

void CheckView(const QsoView& v) {
  CheckFixedFields(v);
  for (const char* p : {v.My, v.Freq, v.Mode, v.Name, v.Qth, v.Remarks1, v.Remarks2}) {
    // InArea accepts null, so a pointer that must be set needs this check as well.
    FUZZ_CHECK(p != nullptr);
    FUZZ_CHECK(InArea(v, p));
  }
  FUZZ_CHECK(std::memchr(v.TextArea, 0, sizeof(v.TextArea)) != nullptr);
  // Runs past both ends of the valid fields 1 to 15: -1, 0 and 16 must give an empty text. Field
  // 15 must have exactly four characters.
  for (int32_t f = -1; f <= 16; ++f) {
    std::string text = QsoFieldText(v, f);
    if (f < 1 || f > 15) FUZZ_CHECK(text.empty());
    if (f == 15) FUZZ_CHECK(text.size() == 4);
  }
}

// Asks less than CheckView: of the text pointers, Freq and Mode alone must be set and lie inside
// the record's own text area.
void CheckCurrent(const LogBlock& b) {
  CheckFixedFields(b.Current);
  FUZZ_CHECK(b.Current.Freq != nullptr && InArea(b.Current, b.Current.Freq));
  FUZZ_CHECK(b.Current.Mode != nullptr && InArea(b.Current, b.Current.Mode));
}

// The reference reading of StrToLong: an optional minus sign and the
// digits after it, saturated at the ends of the 32-bit range.
int32_t ReferenceStrToLong(const char* p) {
  // No blank or plus sign is skipped, so a text that starts with one reads as 0.
  bool negative = *p == '-';
  if (negative) ++p;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // The cap keeps the next multiplication by ten inside 64 bits, yet lies beyond both 32-bit
    // ends. "-99999999999" stops at 4294967296, is negated and comes back as INT32_MIN.
    if (v > (int64_t{1} << 32)) v = int64_t{1} << 32;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The length is bounded by the field, so a UserCall without a terminating zero is still read
// within its bounds.
std::string UserCallText(const UserListBlock& u) {
  return std::string(u.UserCall, strnlen(u.UserCall, sizeof u.UserCall));
}

// A read of record or user `n` of `count` in `mode`: 0 only from an open
// file, in the one mode that reads (`read_mode`), of one that exists;
// otherwise 1.  True when it read.
bool CheckRead(int32_t r, bool open, int32_t mode, int32_t read_mode, int32_t n, int32_t count) {
  if (r != 0) {
    FUZZ_CHECK(r == 1);
    return false;
  }
  // The check works one way: success proves that the file was open and the arguments good, while a
  // result of 1 passes even for good arguments.
  FUZZ_CHECK(open && mode == read_mode);
  FUZZ_CHECK(n >= 1 && n <= count);
  return true;
}

// A seek or a skip of `log` in `order`: 0 only on an open log in call-sign
// order, which leaves a whole current record; otherwise 1.
void CheckMove(int32_t r, bool open, int32_t order, const LogBlock& log) {
  if (r == 0) {
    FUZZ_CHECK(open && order == ZN_ORDER_CALL);
    CheckCurrent(log);
  } else {
    FUZZ_CHECK(r == 1);
  }
}

class Walk {
 public:
  // The blocks are value-initialised because OpenUsers and OpenLog read their counts before the
  // first open.
  Walk(const WalkFiles& files, std::string_view script)
      : files_(files),
        script_(script),
        log_(new LogBlock()),
        users_(new UserListBlock()),
        views_{std::make_unique<QsoView>(), std::make_unique<QsoView>()} {}

  // Closes both blocks whether or not they are open and ignores the results. This has to come
  // before the members free the blocks.
  ~Walk() {
    ZarnelClose(log_.get(), 0);
    User_close(users_.get());
  }

  void Run() {
    OpenUsers(files_.usr.c_str());
    OpenLog(files_.mst.c_str());
    // Step reads at least one byte each time; the limit of 4000 bounds the time a long script can
    // take.
    for (int steps = 0; steps < 4000 && !script_.done(); ++steps) Step();
    ProgramWalks();
  }

 private:
  void OpenUsers(const char* path) {
    int32_t before = users_->UserCount;
    // A marker that no successful open may leave, since the count must then be 0 or more. A failed
    // open that touches the count shows up below.
    users_->UserCount = -1;
    users_->AccessValue = ZN_ACCESS_VALUE;
    int32_t r = User_open(0, 0, users_.get(), path);
    // A failed open counts as closed even if a list was open before, so later steps expect
    // refusals until another open succeeds.
    users_open_ = r == 0;
    if (users_open_) {
      FUZZ_CHECK(users_->UserCount >= 0);
      FUZZ_CHECK(Terminated(users_->UserListPath));
      // A path of up to 259 characters must come back whole; for a longer one the text itself is
      // not compared.
      FUZZ_CHECK(std::strncmp(users_->UserListPath, path, 259) == 0 || std::strlen(path) > 259);
    } else {
      FUZZ_CHECK(users_->UserCount == -1);  // left as it was
      // Puts the old count back, because Number and the tally steps work from UserCount and the
      // marker would distort them.
      users_->UserCount = before;
    }
  }

  void OpenLog(const char* path) {
    int32_t before = log_->RecordCount;
    int32_t r = ZarnelOpen(0, log_.get(), path, 0);
    log_open_ = r == 0;
    if (log_open_) {
      FUZZ_CHECK(log_->RecordCount >= 0);
      FUZZ_CHECK(Terminated(log_->DisplayPath));
      FUZZ_CHECK(Terminated(log_->ReopenPath));
    } else {
      // A failed log open has two permitted results, 2 and 3, and must leave the record count
      // alone.
      FUZZ_CHECK(r == 2 || r == 3);
      FUZZ_CHECK(log_->RecordCount == before);
    }
  }

  // A record or user number: mostly near the valid range, now and then any.
  int32_t Number(int32_t count) {
    uint8_t how = script_.Byte();
    // 16 of the 256 byte values, one in sixteen, take a raw 32-bit number, which may be negative
    // or huge.
    if (how < 16) return script_.Int32();
    // A negative count is treated as an empty file, and a count near INT32_MAX is held there so
    // that adding 4 cannot overflow.
    int32_t span = count < 0 ? 4 : (count > INT32_MAX - 4 ? INT32_MAX : count + 4);
    // The mask drops the sign bit, so the remainder is not negative. With count 10 the span is 14
    // and the result runs from -1 to 12: two numbers below the first record and two above the
    // last.
    return static_cast<int32_t>(static_cast<uint32_t>(script_.Int32() & 0x7FFFFFFF) %
                                static_cast<uint32_t>(span)) -
           1;
  }

  // A key: a text of the script, or a call sign just read.
  std::string Key() {
    switch (script_.Byte() % 4) {
      case 0:
        return std::string(log_->ReadCall, strnlen(log_->ReadCall, 21));
      case 1:
        return std::string(log_->Current.Call, strnlen(log_->Current.Call, 21));
      case 2:
        return UserCallText(*users_);
      default:
        return script_.Text(24);
    }
  }

  // A mode argument: the fixed one, or now and then another.
  int32_t Mode(int32_t fixed) {
    uint8_t b = script_.Byte();
    // Bytes 240 to 255 become -8 to 7. That range may contain the fixed mode itself, so callers
    // compare the mode they got instead of expecting a refusal.
    return b < 240 ? fixed : static_cast<int32_t>(b) - 248;
  }

  const char* PathChoice(const std::string& own, const std::string& other) {
    // Static, so that the pointer returned outlives the call; the next call overwrites both texts.
    static std::string dir, missing;
    dir = ScratchDir();
    missing = ScratchDir() + "/missing.mst";
    switch (script_.Byte() % 6) {
      case 0:
        return other.c_str();
      case 1:
        return "";
      case 2:
        return dir.c_str();
      case 3:
        return missing.c_str();
      // Two of the six choices land here, so the right file is picked more often than any single
      // wrong path.
      default:
        return own.c_str();
    }
  }

  void Step() {
    LogBlock* log = log_.get();
    UserListBlock* users = users_.get();
    switch (script_.Byte() % 19) {
      case 0:
        FUZZ_CHECK(GetZndllVersion() >= 0x52402);
        break;
      case 1:
        OpenUsers(PathChoice(files_.usr, files_.mst));
        break;
      case 2:
        // The first close of an open list gives 0 and a second one 1, so the flag must be cleared
        // right after.
        FUZZ_CHECK(User_close(users) == (users_open_ ? 0 : 1));
        users_open_ = false;
        break;
      case 3: {
        std::string key = Key();
        int32_t r = User_Seek(users, key.c_str());
        if (r > 0) {
          FUZZ_CHECK(users_open_ && r <= users->UserCount);
          // Eight zeroed bytes take the seven of UserCall, so the copy ends in a zero even when
          // the field is full.
          char call[8] = {};
          std::memcpy(call, users->UserCall, 7);
          FUZZ_CHECK(std::strncmp(call, key.c_str(), ZN_KEY_COMPARE) == 0);
        } else {
          FUZZ_CHECK(r == 0);
        }
        break;
      }
      case 4: {
        // Arguments are drawn into locals one by one, because C++ does not fix the order in which
        // a call's arguments are evaluated and the script's bytes must be used in the same order
        // on each run.
        int32_t mode = Mode(ZN_USER_READ_MODE);
        int32_t n = Number(users->UserCount);
        int32_t r = User_Read(mode, n, users);
        CheckRead(r, users_open_, mode, ZN_USER_READ_MODE, n, users->UserCount);
        break;
      }
      case 5:
        OpenLog(PathChoice(files_.mst, files_.usr));
        break;
      case 6:
        FUZZ_CHECK(ZarnelClose(log, 0) == (log_open_ ? 0 : 1));
        log_open_ = false;
        break;
      case 7: {
        int32_t mode = Mode(ZN_READ_MODE);
        int32_t n = Number(log->RecordCount);
        int32_t r = ZNW_read(log, n, mode);
        if (CheckRead(r, log_open_, mode, ZN_READ_MODE, n, log->RecordCount)) {
          FUZZ_CHECK(strnlen(log->ReadCall, sizeof log->ReadCall) < 21);
          CheckCurrent(*log);
          // strcmp needs both texts terminated, which the two checks before it have established.
          FUZZ_CHECK(std::strcmp(log->ReadCall, log->Current.Call) == 0);
        }
        break;
      }
      case 8: {
        // Two views let one keep an earlier record while the other is filled.
        QsoView& v = *views_[script_.Byte() & 1];
        QsoView before = v;
        int32_t n = Number(log->RecordCount);
        int32_t r = ZNW_readv(log, n, &v);
        if (r == 0) {
          FUZZ_CHECK(log_open_ && n >= 1 && n <= log->RecordCount);
          CheckView(v);
          // The second read may fail after the first succeeded; then there is nothing to compare.
          if (ZNW_read(log, n, ZN_READ_MODE) == 0) {
            // Both reads of one record agree on what they share.
            FUZZ_CHECK(std::strcmp(v.Call, log->ReadCall) == 0);
            FUZZ_CHECK(std::strcmp(v.Freq, log->Current.Freq) == 0);
            FUZZ_CHECK(std::strcmp(v.Mode, log->Current.Mode) == 0);
          }
        } else {
          FUZZ_CHECK(r == 1);
          FUZZ_CHECK(std::memcmp(&before, &v, sizeof v) == 0);  // left as it was
        }
        break;
      }
      case 9: {
        std::string key = Key();
        int32_t order = Mode(ZN_ORDER_CALL);
        // The log goes in by reference, so CheckMove sees the record as the seek left it.
        CheckMove(ZNW_seek(log, key.c_str(), order), log_open_, order, *log);
        break;
      }
      case 10: {
        // One byte gives a short skip either way: 255 is -1 and 127 is 127. The value -128 is the
        // escape to a full 32-bit count.
        int32_t count = static_cast<int8_t>(script_.Byte());
        if (count == -128) count = script_.Int32();
        int32_t order = Mode(ZN_ORDER_CALL);
        CheckMove(ZNW_skip(log, count, order), log_open_, order, *log);
        break;
      }
      case 11: {
        std::string key = Key();
        // The remainder keeps its sign, so n runs from -25 to 25. Byte 200 is -56 as a signed byte
        // and gives -4.
        int32_t n = static_cast<int8_t>(script_.Byte()) % 26;
        int32_t r = idx_search(&log->CallIndex, key.c_str(), n);
        if (r != 0) {
          FUZZ_CHECK(r == 1 && log_open_);
          auto buffer = std::make_unique<char[]>(ZN_INDEX_KEY_SIZE);
          // A hit must leave the index on an entry that can be read, and that entry must share the
          // first n characters with the key.
          FUZZ_CHECK(Idx_KeyRead(buffer.get(), log, ZN_ORDER_CALL) == 1);
          if (n >= 1 && n <= 19) FUZZ_CHECK(std::strncmp(buffer.get(), key.c_str(), n) == 0);
        }
        break;
      }
      case 12: {
        // Moves on from wherever earlier steps left the index, with no search of its own first.
        int32_t r = idx_next(&log->CallIndex);
        FUZZ_CHECK(r == 0 || (r == 1 && log_open_));
        break;
      }
      case 13: {
        // Exactly the 20 bytes the program gives, so that a longer write
        // is caught.
        auto buffer = std::make_unique<char[]>(ZN_INDEX_KEY_SIZE);
        // With no zero in the buffer beforehand, the terminator checked below must come from the
        // call, also when it refuses.
        std::memset(buffer.get(), 'x', ZN_INDEX_KEY_SIZE);
        int32_t order = Mode(ZN_ORDER_CALL);
        int32_t r = Idx_KeyRead(buffer.get(), log, order);
        FUZZ_CHECK(strnlen(buffer.get(), ZN_INDEX_KEY_SIZE) < ZN_INDEX_KEY_SIZE);
        if (r == 1) {
          FUZZ_CHECK(log_open_ && order == ZN_ORDER_CALL);
        } else {
          FUZZ_CHECK(r == 0 && buffer[0] == 0);
        }
        break;
      }
      case 14: {
        // Freq may still be null when no record has been read; the text is then empty.
        std::string text = script_.Byte() & 1             ? script_.Text(24)
                           : log->Current.Freq != nullptr ? std::string(log->Current.Freq)
                                                          : std::string();
        int32_t band = FreqPCheck(text.c_str());
        FUZZ_CHECK(band >= ZN_LOWEST_BAND &&
                   band <= ZN_NO_BAND);  // the 16 usual bands, others, none
        // A blank in front and a tab behind must not change the band.
        FUZZ_CHECK(FreqPCheck((" " + text + "\t").c_str()) == band);
        break;
      }
      case 15: {
        std::string text = script_.Text(24);
        FUZZ_CHECK(StrToLong(text.c_str()) == ReferenceStrToLong(text.c_str()));
        break;
      }
      case 16: {
        // A copy of an open block is no open block.
        auto copy = std::make_unique<LogBlock>(*log);
        // Record 1 must be refused through the copy even while the original is open. With a closed
        // log the answer is the same, so no flag is consulted.
        FUZZ_CHECK(ZNW_read(copy.get(), 1, ZN_READ_MODE) == 1);
        FUZZ_CHECK(idx_search(&copy->CallIndex, "", 0) == 0);
        auto users_copy = std::make_unique<UserListBlock>(*users);
        FUZZ_CHECK(User_Read(ZN_USER_READ_MODE, 1, users_copy.get()) == 1);
        break;
      }
      case 17:
        // Null arguments are refused.
        FUZZ_CHECK(ZNW_readv(log, 1, nullptr) == 1);
        // Refusal is 1 from the ZNW calls but 0 from User_Seek, Idx_KeyRead and StrToLong, so each
        // expected value is written out.
        FUZZ_CHECK(ZNW_seek(log, nullptr, ZN_ORDER_CALL) == 1);
        FUZZ_CHECK(User_Seek(users, nullptr) == 0);
        FUZZ_CHECK(Idx_KeyRead(nullptr, log, ZN_ORDER_CALL) == 0);
        FUZZ_CHECK(FreqPCheck(nullptr) == 16 && StrToLong(nullptr) == 0);
        break;
      case 18:
        TallyOperations();
        break;
    }
  }

  // The library's operations beyond the sixteen (the index's tally
  // section and the users' keys), with arguments near the valid ones.
  void TallyOperations() {
    LogBlock* log = log_.get();
    UserListBlock* users = users_.get();
    const int32_t classes = ZNT_classes(log);
    FUZZ_CHECK(classes >= 0 && classes <= 65535);
    FUZZ_CHECK(classes == 0 || log_open_);
    // One byte per class says whether it counts. The spare entry keeps the array from being empty
    // when there are no classes.
    std::vector<unsigned char> pass(static_cast<size_t>(classes) + 1);
    const uint8_t pattern = script_.Byte();
    // The pattern repeats every eight classes: pattern 5 passes classes 0, 2, 8, 10 and so on.
    for (size_t c = 0; c < pass.size(); ++c) pass[c] = (pattern >> (c % 8)) & 1;
    switch (script_.Byte() % 7) {
      case 0: {
        int32_t band = 99, confirmations = 99;
        // Filled without a zero, so the terminator at mode[4] must come from the call.
        char mode[5] = {'x', 'x', 'x', 'x', 'x'};
        int32_t r = ZNT_class(log, Number(classes), &band, mode, &confirmations);
        if (r == 0) {
          FUZZ_CHECK(band >= ZN_LOWEST_BAND && band <= ZN_NO_BAND && mode[4] == 0);
          FUZZ_CHECK(confirmations == -1 || (confirmations & ~ZN_CONFIRMATIONS) == 0);
        }
        break;
      }
      case 1:
      case 2: {
        // A key's pairs: classes ascending, each with records.
        std::string key = Key();
        // Room for one pair more than there are classes, so that a result with too many pairs is
        // caught by the check below and not by a short array.
        std::vector<int32_t> classes_of(static_cast<size_t>(classes) + 1, -1);
        std::vector<int32_t> records_of(static_cast<size_t>(classes) + 1, -1);
        int32_t found =
            ZNT_pairs(log, key.c_str(), classes_of.data(), records_of.data(), classes + 1);
        if (found > 0) {
          FUZZ_CHECK(found <= classes);
          int64_t total = 0;
          for (int32_t i = 0; i < found; ++i) {
            FUZZ_CHECK(classes_of[i] >= 0 && classes_of[i] < classes && records_of[i] >= 1);
            // Strictly ascending also means that no class appears twice.
            FUZZ_CHECK(i == 0 || classes_of[i] > classes_of[i - 1]);
            total += records_of[i];
          }
          // A record belongs to at most one of the key's classes, so the sum cannot exceed the
          // log. It is kept in 64 bits so that bad counts cannot overflow it.
          FUZZ_CHECK(total <= log->RecordCount);
        }
        break;
      }
      case 3: {
        const int32_t first = Number(log->RecordCount);
        const int32_t span = script_.Byte();
        // Held at INT32_MAX, since first may be any number and the sum could overflow.
        const int32_t last = first > INT32_MAX - span ? INT32_MAX : first + span;
        // The range includes both ends: first 3 with span 2 covers records 3, 4 and 5, hence span
        // + 1 places.
        std::vector<int32_t> numbers(static_cast<size_t>(span) + 1, 0);
        int32_t matches = -1;
        int32_t r = ZNT_scan(log, users, pass.data(), first, last, numbers.data(), &matches);
        if (r == 0) {
          FUZZ_CHECK(log_open_ && users_open_ && first >= 1 && last <= log->RecordCount);
          FUZZ_CHECK(matches >= 0 && matches <= span + 1);
          // Starting one below first makes a single comparison check both the lower bound and the
          // strict ascent.
          int32_t before = first - 1;
          for (int32_t i = 0; i < matches; ++i) {
            FUZZ_CHECK(numbers[i] > before && numbers[i] <= last);
            before = numbers[i];
          }
        }
        break;
      }
      case 4: {
        const int32_t first = Number(users->UserCount);
        const int32_t count = script_.Byte() % 64;
        // Each key takes seven bytes with its zero in the last, so key i starts at i * 7.
        std::string keys(static_cast<size_t>(count) * 7 + 1, 'x');
        int32_t r = ZNU_keys(users, first, count, keys.data());
        if (r == 0) {
          FUZZ_CHECK(users_open_ && first >= 1);
          for (int32_t i = 0; i < count; ++i) FUZZ_CHECK(keys[static_cast<size_t>(i) * 7 + 6] == 0);
        }
        break;
      }
      case 5: {
        // Users' shares agree with their keys' pairs (ZNU_keys, then
        // ZNT_pairs under the same pass bytes).
        const int32_t count = std::max(int32_t{users->UserCount}, 0);
        // A null pass pointer means that all classes count, as the sum below also assumes.
        const unsigned char* p = script_.Byte() & 1 ? pass.data() : nullptr;
        // -7 lies outside the permitted results, -1 and up, so an entry the call skipped is
        // noticed.
        std::vector<int32_t> records(static_cast<size_t>(count) + 1, -7);
        int32_t moves = 0;
        auto moved = [](void* n, int32_t) { ++*static_cast<int32_t*>(n); };
        if (ZNT_usertally(log, users, p, records.data(), 50, moved, &moves) != 0) break;
        // The callback runs once per 50 full users: 120 users give 2 calls, and the last 20 give
        // none.
        FUZZ_CHECK(log_open_ && users_open_ && moves == count / 50);
        std::string keys(static_cast<size_t>(count) * 7 + 1, 'x');
        if (count > 0 && ZNU_keys(users, 1, count, keys.data()) != 0) break;  // cut short meanwhile
        std::vector<int32_t> classes_of(static_cast<size_t>(classes) + 1);
        std::vector<int32_t> records_of(static_cast<size_t>(classes) + 1);
        // At most 64 users are compared, which bounds the key lookups on a long list.
        for (int32_t i = 0; i < count && i < 64; ++i) {
          FUZZ_CHECK(records[i] >= -1 && records[i] <= log->RecordCount);
          if (records[i] < 0) continue;
          int32_t found = ZNT_pairs(log, &keys[static_cast<size_t>(i) * 7], classes_of.data(),
                                    records_of.data(), classes + 1);
          if (found < 0) break;  // cut short meanwhile
          int64_t want = 0;
          for (int32_t k = 0; k < found; ++k) {
            // With pairs of 3 records in class 0 and 4 in class 1, a pattern that passes class 0
            // alone must give 3.
            if (p == nullptr || p[classes_of[k]]) want += records_of[k];
          }
          FUZZ_CHECK(records[i] == want);
        }
        break;
      }
      case 6: {
        // Every user's pairs in one call are its key's pairs.
        const int32_t count = std::max(int32_t{users->UserCount}, 0);
        // User i's pairs run from first[i] up to, but not including, first[i + 1], hence one entry
        // more than users. Values 0, 2, 2, 5 mean two pairs, none and three.
        std::vector<int32_t> first(static_cast<size_t>(count) + 1, -7);
        // The first call has no room for pairs and yields the total and the offsets; the second,
        // below, fills arrays of that size.
        const int32_t total = ZNT_userpairs(log, users, first.data(), nullptr, nullptr, 0);
        if (total < 0) break;
        FUZZ_CHECK(log_open_ && users_open_ && first[0] == 0 && first[count] == total);
        std::vector<int32_t> classes_all(static_cast<size_t>(total) + 1);
        std::vector<int32_t> records_all(classes_all.size());
        if (ZNT_userpairs(log, users, first.data(), classes_all.data(), records_all.data(),
                          total) != total) {
          break;  // cut short meanwhile
        }
        std::string keys(static_cast<size_t>(count) * 7 + 1, 'x');
        if (count > 0 && ZNU_keys(users, 1, count, keys.data()) != 0) break;
        std::vector<int32_t> classes_of(static_cast<size_t>(classes) + 1);
        std::vector<int32_t> records_of(static_cast<size_t>(classes) + 1);
        for (int32_t i = 0; i < count && i < 64; ++i) {
          FUZZ_CHECK(first[i] <= first[i + 1]);
          const std::string key(&keys[static_cast<size_t>(i) * 7]);
          bool ascii = !key.empty();
          for (char c : key) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
          if (!ascii) {
            // A user whose key is empty or has a byte of 0x80 or more must own no pairs, and is
            // not looked up.
            FUZZ_CHECK(first[i] == first[i + 1]);
            continue;
          }
          const int32_t found =
              ZNT_pairs(log, key.c_str(), classes_of.data(), records_of.data(), classes + 1);
          if (found < 0) break;  // cut short meanwhile
          FUZZ_CHECK(first[i + 1] - first[i] == found);
          for (int32_t k = 0; k < found && k <= classes; ++k) {
            FUZZ_CHECK(classes_all[first[i] + k] == classes_of[k]);
            FUZZ_CHECK(records_all[first[i] + k] == records_of[k]);
          }
        }
        break;
      }
    }
  }

  // The award count and the list scan, as the windows run them, under a
  // condition taken from the script.
  void ProgramWalks() {
    // Steps may have left either file closed, and both are needed here.
    if (!users_open_ || !log_open_) return;
    // Once the script is used up, Text returns an empty string, so the walk then runs with empty
    // frequency and mode conditions.
    std::string freq = script_.Text(8), mode = script_.Text(8);
    Conditions conditions = DeriveConditions(freq.c_str(), mode.c_str());
    std::unique_ptr<LogQuestions> questions = ChooseQuestions(users_.get(), log_.get());
    int32_t station = questions->CountAward(AwardKind::kStation, conditions, nullptr);
    int32_t contacts = questions->CountAward(AwardKind::kContact, conditions, nullptr);
    FUZZ_CHECK(station >= 0 && contacts >= 0);
    // With no filter set, a station is counted at most once per listed user; under a filter this
    // bound is not checked.
    if (conditions.FilterMask == 0) FUZZ_CHECK(station <= users_->UserCount);
    RecordTable table;
    int32_t listed = questions->ScanLog(conditions, nullptr, &table);
    FUZZ_CHECK(listed >= 0 && listed <= log_->RecordCount);
    FUZZ_CHECK(listed == 0 || table.size() == static_cast<size_t>(listed));
    // Starting at 0 makes the loop check that the numbers begin at 1 or later, ascend and never
    // repeat.
    int32_t last = 0;
    for (int32_t n : table) {
      FUZZ_CHECK(n > last && n <= log_->RecordCount);
      last = n;
    }
  }

  // A reference, so the caller's WalkFiles must outlive the walk.
  const WalkFiles& files_;
  Script script_;
  std::unique_ptr<LogBlock> log_;
  std::unique_ptr<UserListBlock> users_;
  std::unique_ptr<QsoView> views_[2];
  bool log_open_ = false, users_open_ = false;
};

}  // namespace

void RunOperations(const WalkFiles& files, std::string_view script) {
  // A local object, so both files are closed again before the function returns.
  Walk walk(files, script);
  walk.Run();
}

}  // namespace fuzz
