// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// api_log.cc - the log operations.
//
// A file cut short by another program while it is open reads as zeros from
// then on (see port::MappedFile); each operation checks LogFile::damaged() after
// its reads and fails, so nothing read from such a file is handed out.
//
// Current (the block's current record) gets the fixed fields of a record and
// its frequency and mode texts, copied into Current's own TextArea: an empty
// "His" at its start, then Freq, then Mode.  The other pointers of Current
// stay null.  So Current never points into a file and stays readable after
// ZarnelClose.  ZNW_readv copies all eight texts into the view it fills.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zarnel50.h"
#include "zarnel50/src/api_common.h"
#include "zarnel50/src/log_file.h"

using zarnel50::Kind;
using zarnel50::LogFile;
namespace fmt = zarnel50::format;

namespace {

LogFile* FindLog(LogBlock* block) {
  if (block == nullptr) return nullptr;
  return static_cast<LogFile*>(zarnel50::FindOpen(Kind::kLog, block, block->LibArea1));
}

// True when every fixed text field of a record ends within its width.
//
// `zeros` has bit i set when byte i of the record entry is zero (ZeroBits).
bool FixedFieldsTerminated(uint64_t zeros) {
  for (const fmt::FixedField& f : fmt::kFixedTexts) {
    if ((zeros & (((uint64_t{1} << f.width) - 1) << f.pos)) == 0) return false;
  }
  return true;
}

// Bit i set when byte i of the first 64 bytes of a record entry is zero (an
// entry has 72, so all of them lie within it).
inline uint64_t ZeroBits(const uint8_t* rec) {
  static_assert(fmt::kRecordSize >= 64 && fmt::kFixedSize <= 64);
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  uint64_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rec + 16 * i));
    bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))} << (16 * i);
  }
  return bits;
#else
  uint64_t bits = 0;
  for (int i = 0; i < 64; ++i) bits |= uint64_t{rec[i] == 0} << i;
  return bits;
#endif
}

// Makes current the fixed fields (bytes 0 to 56 of a record) and the
// frequency and mode texts that stand one after the other, from `freq` to
// `mode_end`: one copy takes both (at most 762 bytes, as they lie within a
// record's texts).
void SetCurrent(LogBlock* block, const uint8_t* fixed, const uint8_t* freq, const uint8_t* freq_end,
                const uint8_t* mode_end) {
  QsoView& cur = block->Current;
  std::memcpy(&cur, fixed, fmt::kFixedSize);
  cur.TextArea[0] = 0;
  std::memcpy(cur.TextArea + 1, freq, static_cast<size_t>(mode_end + 1 - freq));
  cur.Freq = cur.TextArea + 1;
  cur.Mode = cur.TextArea + 1 + (freq_end + 1 - freq);
}

// Makes a record current: its fixed fields, frequency and mode.  A record
// that cannot be read is noted as damage of the log.
bool LoadCurrent(LogBlock* block, LogFile& log, uint32_t n, const uint8_t* rec) {
  const uint64_t zeros = ZeroBits(rec);
  const uint8_t* texts;
  size_t length;
  zarnel50::FreqMode f;
  if (!FixedFieldsTerminated(zeros) || !log.Texts(rec, &texts, &length) ||
      !log.Sound(n, rec, texts, length) ||
      !zarnel50::LocateFreqMode(rec, texts, length, log.data_end(), &f)) {
    log.NoteDamagedRecord();
    return false;
  }
  SetCurrent(block, rec, f.freq, f.freq_end, f.mode_end);
  return true;
}

// Makes current what the cover entry `cover` of index position `pos` holds
// of its record, checked as a record read checks it.
bool LoadCovered(LogBlock* block, LogFile& log, uint32_t pos, const uint8_t* cover) {
  size_t length = cover[fmt::kCoverTextLength];
  if (length > fmt::kCoverTextRoom || !FixedFieldsTerminated(ZeroBits(cover))) return false;
  const uint8_t* freq = cover + fmt::kCoverTexts;
  const uint8_t* end = freq + length;
  const auto* freq_end = static_cast<const uint8_t*>(std::memchr(freq, 0, length));
  if (freq_end == nullptr || freq_end + 1 >= end) return false;
  const auto* mode_end =
      static_cast<const uint8_t*>(std::memchr(freq_end + 1, 0, end - freq_end - 1));
  if (mode_end == nullptr) return false;
  uint8_t key[fmt::kKeySize];
  fmt::MakeLogKey(cover + fmt::kCall.pos, fmt::kCall.width, key);
  if (std::memcmp(key, log.IndexKey(pos), fmt::kKeySize) != 0) return false;
  SetCurrent(block, cover, freq, freq_end, mode_end);
  return true;
}

// Makes current the record of index position `pos`, after checking that the
// record really carries the key the index gives it.  An index with a cover
// table holds what that takes beside the key: the walk reads no record.
bool LoadIndexed(LogBlock* block, LogFile& log, uint32_t pos) {
  if (const uint8_t* cover = log.Cover(pos); cover && cover[fmt::kCoverTextLength] != 0) {
    if (LoadCovered(block, log, pos, cover)) return true;
    log.NoteDamagedRecord();
    return false;
  }
  const uint8_t* rec = log.Record(log.IndexRecord(pos));
  if (rec == nullptr) {
    log.NoteDamagedRecord();
    return false;
  }
  // ZNW_skip reads the record of the next entry, which lies anywhere in the
  // table: ask for it now, while this one is read (its index entry is
  // beside this one's).
  if (pos + 1 < log.index_count()) {
    const uint8_t* next = log.Record(log.IndexRecord(pos + 1));
    if (next != nullptr) __builtin_prefetch(next);
  }
  uint8_t key[fmt::kKeySize];
  fmt::MakeLogKey(rec + fmt::kCall.pos, fmt::kCall.width, key);
  if (std::memcmp(key, log.IndexKey(pos), fmt::kKeySize) != 0) {
    log.NoteDamagedRecord();
    return false;
  }
  return LoadCurrent(block, log, log.IndexRecord(pos), rec);
}

// Runs a step that reads index entries; when a block it read failed its
// check, the index is replaced by one built from the records and the step
// runs again (at the same positions: both indexes order the records alike),
// so that no answer comes from a damaged entry.
template <typename Step>
int32_t AskSoundIndex(LogFile* log, Step step) {
  int32_t r = step();
  if (log->IndexFailed()) {
    log->ReplaceFailedIndex();
    r = step();
  }
  return r;
}

}  // namespace

extern "C" {

int32_t GetZndllVersion(void) { return ZN_LIBRARY_VERSION; }

int32_t ZarnelOpen(int32_t zero1, LogBlock* block, const char* path, int32_t zero2) {
  if (block == nullptr || path == nullptr || zero1 != 0 || zero2 != 0) {
    return zarnel50::kBadArguments;
  }
  zarnel50::Detach(block, block->LibArea1, block->CallIndex.Data);

  bool index_built = false, cannot_open = false;
  auto log = zarnel50::OpenByTextPath<LogFile>(path, &index_built, &cannot_open);
  if (log == nullptr) return cannot_open ? zarnel50::kCannotOpen : zarnel50::kNotValid;
  int32_t count = static_cast<int32_t>(log->count());
  if (!zarnel50::Attach(Kind::kLog, block, &block->CallIndex, std::move(log), block->LibArea1,
                        block->CallIndex.Data)) {
    return zarnel50::kTooManyOpen;
  }
  std::memset(&block->Current, 0, sizeof(block->Current));
  block->ReadCall[0] = 0;
  block->RecordCount = count;
  zarnel50::CopyPathField(block->DisplayPath, path);
  zarnel50::CopyPathField(block->ReopenPath, path);
  return zarnel50::kOpened;
}

int32_t ZarnelClose(LogBlock* block, int32_t /*zero*/) {
  if (block == nullptr) return 1;
  return zarnel50::Detach(block, block->LibArea1, block->CallIndex.Data) ? 0 : 1;
}

int32_t ZNW_read(LogBlock* block, int32_t record, int32_t mode) {
  LogFile* log = FindLog(block);
  if (log == nullptr || mode != ZN_READ_MODE) return 1;
  const uint8_t* rec = log->Record(record);
  if (rec == nullptr || !LoadCurrent(block, *log, static_cast<uint32_t>(record), rec) ||
      log->damaged()) {
    return 1;
  }
  // The call sign's whole field, which holds its end: a copy of fixed size
  // takes no library call, and what stands behind the end of the call sign
  // in ReadCall is the library's.
  static_assert(sizeof(block->ReadCall) >= sizeof(block->Current.Call));
  std::memcpy(block->ReadCall, block->Current.Call, sizeof(block->Current.Call));
  return 0;
}

int32_t ZNW_readv(LogBlock* block, int32_t record, QsoView* view) {
  LogFile* log = FindLog(block);
  if (log == nullptr || view == nullptr) return 1;
  const uint8_t* rec = log->Record(record);
  if (rec == nullptr) return 1;
  // A record that cannot be read is noted as damage of the log.
  const auto unreadable = [log] {
    log->NoteDamagedRecord();
    return 1;
  };
  if (!FixedFieldsTerminated(ZeroBits(rec))) return unreadable();
  const uint8_t* texts;
  size_t length;
  if (!log->Texts(rec, &texts, &length) ||
      !log->Sound(static_cast<uint32_t>(record), rec, texts, length)) {
    return unreadable();
  }
  // Exactly eight zero-terminated texts, the third (Freq) where the record
  // says it starts.
  size_t start[8];
  size_t pos = 0;
  for (size_t& s : start) {
    if (pos >= length) return unreadable();
    const uint8_t* z = zarnel50::FindZero(texts + pos, texts + length, log->data_end());
    if (z == nullptr) return unreadable();
    s = pos;
    pos = static_cast<size_t>(z - texts) + 1;
  }
  if (pos != length || start[2] != fmt::Get16(rec + fmt::kRecFreqOffset)) return unreadable();
  // The checks above read the file; a view is filled only from a whole one.
  // (Cut short during the copies below, the view gets zeros: every text in
  // it still ends within its field.)
  if (log->damaged()) return 1;

  std::memcpy(view, rec, fmt::kFixedSize);
  std::memcpy(view->TextArea, texts, length);
  std::memset(view->TextArea + length, 0, sizeof(view->TextArea) - length);
  const char* area = view->TextArea;
  view->My = area + start[1];
  view->Freq = area + start[2];
  view->Mode = area + start[3];
  view->Name = area + start[4];
  view->Qth = area + start[5];
  view->Remarks1 = area + start[6];
  view->Remarks2 = area + start[7];
  std::memset(view->LibTail, 0, sizeof(view->LibTail));
  return log->damaged() ? 1 : 0;
}

int32_t ZNW_seek(LogBlock* block, const char* key, int32_t order) {
  LogFile* log = FindLog(block);
  if (log == nullptr || key == nullptr || order != ZN_ORDER_CALL) return 1;
  return AskSoundIndex(log, [&] {
    uint32_t pos = log->LowerBound(key);
    log->set_record_pos(pos);
    if (pos >= log->index_count()) return 1;
    return LoadIndexed(block, *log, pos) && !log->damaged() ? 0 : 1;
  });
}

int32_t ZNW_skip(LogBlock* block, int32_t count, int32_t order) {
  LogFile* log = FindLog(block);
  if (log == nullptr || order != ZN_ORDER_CALL || log->record_pos() < 0) return 1;
  const int64_t from = log->record_pos();
  return AskSoundIndex(log, [&] {
    int64_t pos = from + count;
    if (pos < 0 || pos >= static_cast<int64_t>(log->index_count())) return 1;
    if (!LoadIndexed(block, *log, static_cast<uint32_t>(pos)) || log->damaged()) return 1;
    log->set_record_pos(pos);
    return 0;
  });
}

int32_t idx_search(CallIndexBlock* index, const char* key, int32_t n) {
  if (index == nullptr) return 0;
  auto* log =
      static_cast<LogFile*>(zarnel50::FindOpen(Kind::kLog, index, index->Data, /*by_index=*/true));
  if (log == nullptr || key == nullptr) return 0;
  if (n <= 0) {  // agreeing over no characters: whether there is a lower bound at all
    uint32_t pos = log->LowerBound(key);
    log->set_index_pos(pos);
    return pos < log->index_count() && !log->damaged() ? 1 : 0;
  }
  bool agree = log->IndexSearch(key, static_cast<size_t>(n));
  return agree && !log->damaged() ? 1 : 0;
}

int32_t idx_next(CallIndexBlock* index) {
  if (index == nullptr) return 0;
  auto* log =
      static_cast<LogFile*>(zarnel50::FindOpen(Kind::kLog, index, index->Data, /*by_index=*/true));
  if (log == nullptr || log->damaged()) return 0;
  int64_t count = log->index_count();
  int64_t pos = log->index_pos();
  if (pos < 0 || pos >= count) return 0;
  log->set_index_pos(++pos);
  return pos < count ? 1 : 0;
}

int32_t ZNW_damage(LogBlock* block) {
  LogFile* log = FindLog(block);
  return log == nullptr ? -1 : log->damage();
}

int32_t Idx_KeyRead(char* buffer, LogBlock* block, int32_t order) {
  if (buffer == nullptr) return 0;
  buffer[0] = 0;
  LogFile* log = FindLog(block);
  if (log == nullptr || order != ZN_ORDER_CALL) return 0;
  int64_t pos = log->index_pos();
  if (pos < 0 || pos >= static_cast<int64_t>(log->index_count())) return 0;
  // The whole key slot at once (a copy of fixed size, no byte loop), unless
  // the last search already knows it: the key ends at its first zero byte,
  // and the last byte is made one in case a damaged index left none.
  static_assert(fmt::kKeySize == ZN_INDEX_KEY_SIZE);
  auto* out = reinterpret_cast<uint8_t*>(buffer);
  AskSoundIndex(log, [&] {
    if (!log->KnownKey(static_cast<uint32_t>(pos), out)) {
      std::memcpy(out, log->IndexKey(static_cast<uint32_t>(pos)), ZN_INDEX_KEY_SIZE);
    }
    return 0;
  });
  buffer[ZN_INDEX_KEY_SIZE - 1] = 0;
  if (log->damaged()) {
    buffer[0] = 0;
    return 0;
  }
  return 1;
}

}  // extern "C"
