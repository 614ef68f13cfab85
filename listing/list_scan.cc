#include "listing/list_scan.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "logaccess/zn_ops.h"

namespace {

constexpr size_t kCallKeyLength = 6;

}  // namespace

int32_t ScanLog(LogBlock* log, UserListBlock* users, const Conditions& conditions,
                ProgressSink* progress, RecordTable* table) {
  const ZnOps& zn = Zn();
  if (progress) progress->Show(1, log->RecordCount);
  if (log->RecordCount > 0) {
    // Room for every record at once; should that much memory not be there,
    // the table still grows match by match.
    try {
      table->reserve(static_cast<size_t>(log->RecordCount));
    } catch (const std::bad_alloc&) {
    }
  }

  // Matches overwrite the table from its start; the old entries are dropped
  // only once the new list is complete, and only when it has any.
  size_t matches = 0;
  auto take = [&](int32_t n) {
    if (matches < table->size()) {
      (*table)[matches] = n;
    } else {
      table->push_back(n);
    }
    ++matches;
  };
  int32_t n = 1;
  // With a tally section the records before the last are taken from it in
  // pieces that end where the walk moves the bar; from the last record on
  // (or from the piece the section failed on) the walk goes on as always,
  // so the blocks are left as the walk leaves them.
  const std::vector<unsigned char> pass = ClassPassTable(log, conditions);
  if (!pass.empty()) {
    const int32_t kPiece = progress ? kProgressStep : 4000;
    static_assert(4000 % kProgressStep == 0);
    int32_t numbers[4000];
    const int32_t last = log->RecordCount - 1;
    while (n <= last) {
      const int32_t end = std::min<int64_t>(last, int64_t{n} + kPiece - 1 - (n - 1) % kPiece);
      int32_t found = 0;
      if (zn.ZNT_scan(log, users, pass.data(), n, end, numbers, &found) != 0) break;
      for (int32_t i = 0; i < found; ++i) take(numbers[i]);
      if (progress && end % kProgressStep == 0) progress->SetPosition(end);
      n = end + 1;
    }
  }
  char key[kCallKeyLength + 1];
  for (;; ++n) {
    if (zn.ZNW_read(log, n, ZN_READ_MODE) != 0) break;
    // The first 6 characters, copied inline: a library call here costs as
    // much as the look-up behind it.
    size_t length = 0;
    while (length < kCallKeyLength && log->ReadCall[length] != '\0') {
      key[length] = log->ReadCall[length];
      ++length;
    }
    key[length] = '\0';
    if (progress && n % kProgressStep == 0) progress->SetPosition(n);
    if (zn.User_Seek(users, key) > 0 &&
        ContactPasses(conditions, log->Current.Freq, log->Current.Mode)) {
      take(n);
    }
    if (n == INT32_MAX) break;
  }
  if (matches > 0) table->resize(matches);
  return static_cast<int32_t>(matches);
}
