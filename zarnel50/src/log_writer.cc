// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// log_writer.cc - LogWriter: a log (".mst") and its call-sign index (".ndx").
//
// The texts go to the file as they come; the 72-byte record entries and
// their checks are kept in memory and written behind the texts at Commit,
// followed by the sorted index.  File order: header, text heap, record
// table, check table.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "port/cp932.h"
#include "port/crc32c.h"
#include "port/fault_ahead.h"
#include "port/mapped_file.h"
#include "zarnel50.h"
#include "zarnel50/src/check_table.h"
#include "zarnel50/src/cover_table.h"
#include "zarnel50/src/format.h"
#include "zarnel50/src/log_index.h"
#include "zarnel50/src/out_file.h"
#include "zarnel50/src/tally_section.h"
#include "zarnel50_writer.h"

namespace zarnel50 {

using namespace format;

namespace {

// From this many records on, Commit finishes the log and builds the tally
// section on threads of their own beside the index; below, all in turn.
constexpr uint32_t kThreadsFrom = 1u << 16;
// Threads the index of such a log is built and sorted on.
constexpr int kSortThreads = 4;

// With room for that many records or more, the pages of the record tables
// are set up on threads of their own (port::FaultAhead, kFaultThreads of
// them), kFaultStep records at a time and kFaultAhead steps ahead of the
// records added.
constexpr uint64_t kFaultStep = 1u << 14;
constexpr uint64_t kFaultAhead = 4;
constexpr int kFaultThreads = 2;

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// Whether text holds neither a zero byte nor one of 0x80 or above, looked
// at a word at a time: words overlap at the end, and a word with a zero
// byte has a high bit in (w - kOnes) & ~w.
bool IsAsciiWithoutZero(std::string_view text) {
  const char* p = text.data();
  const size_t n = text.size();
  uint64_t bits = 0;
  auto word = [&bits](uint64_t w) { bits |= w | ((w - kOnes) & ~w); };
  if (n >= 8) {
    uint64_t w;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::memcpy(&w, p + i, 8);
      word(w);
    }
    if (i < n) {
      std::memcpy(&w, p + n - 8, 8);
      word(w);
    }
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + n - 4, 4);
    word(uint64_t{head} | uint64_t{tail} << 32);
  } else {
    for (size_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(p[i]);
      bits |= c == 0 ? 0x80 : c;
    }
  }
  return (bits & kHighs) == 0;
}

// The length of `text` up to its first zero byte, cut to at most `max`
// bytes at a character boundary; sets *cut when anything was left off.
size_t FitLength(std::string_view text, size_t max, bool* cut) {
  // Most texts are short and plain ASCII, and fit as they are.
  if (text.size() <= max && IsAsciiWithoutZero(text)) return text.size();
  size_t n = text.find('\0');
  if (n == std::string_view::npos) n = text.size();
  size_t fit = port::Cp932PrefixLength(text.substr(0, n), max);
  if (fit != text.size()) *cut = true;
  return fit;
}

void PutFixed(uint8_t* rec, const FixedField& f, std::string_view text, bool* cut) {
  size_t n = FitLength(text, f.width - 1, cut);
  if (n > 0) std::memcpy(rec + f.pos, text.data(), n);  // the rest stays zero
}

class LogWriterImpl : public LogWriter {
 public:
  LogWriterImpl(const std::string& path, const WriteOptions& options)
      : path_(path), options_(options) {}
  ~LogWriterImpl() override {
    if (dropping_.joinable()) dropping_.join();
  }

  Status Start() {
    Status s = data_.Create(path_);
    if (!s.ok()) return s;
    // The files replaced give their pages to the new ones: for a large log
    // on a thread of its own, joined before the new files take their names.
    if (options_.replace_existing) {
      auto drop = [path = path_] {
        DropCachedPages(path);
        DropCachedPages(LogIndexPath(path));
      };
      if (options_.expected_records >= kThreadsFrom) {
        try {
          dropping_ = std::thread(drop);
        } catch (const std::system_error&) {
          drop();
        }
      } else {
        drop();
      }
    }
    // Room for the records the caller expects, so that the tables are not
    // copied as they grow.  Only a hint: without the room they grow as usual.
    const uint64_t expected = std::min<uint64_t>(options_.expected_records, INT32_MAX);
    if (expected > 0) {
      try {
        records_.reserve(expected * kRecordSize);
        checks_.reserve(expected * 4);
        covers_.reserve(expected);
        classes_.Reserve(expected);
        if (expected >= kThreadsFrom) index_room_.Reserve(expected);
      } catch (const std::bad_alloc&) {
      }
      if (expected >= kThreadsFrom && port::LargeBlocksAreMapped()) {
        fault_next_ = kFaultStep;
        FaultAheadOf(0, kFaultAhead * kFaultStep);
      }
    }
    uint8_t header[kHeaderSize] = {};
    return data_.Append(header, sizeof(header));
  }

  Status Add(const LogRecord& r) override {
    Prepare(r, scratch_, &prepared_);
    return AddPrepared(prepared_);
  }

  Status AddPrepared(const PreparedLogRecord& p) override {
    if (!status_.ok()) return status_;
    if (committed_) return Status::InvalidArgument("log already committed");
    if (stats_.records >= INT32_MAX) return Status::InvalidArgument("too many records");
    last_cut_ = p.cut;
    const size_t at = records_.size();
    records_.insert(records_.end(), p.entry, p.entry + kRecordSize);
    uint8_t* rec = records_.data() + at;
    Put64(rec + kRecTextOffset, heap_size_);
    const size_t length = p.text_length;
    CoverText cover;
    std::memcpy(cover.bytes, p.cover, sizeof(cover.bytes));
    covers_.push_back(cover);
    // The classes are found at Commit, in record order, beside the index's
    // sort: the mode from the cover text where it holds frequency and mode,
    // else as kept here.
    classes_.AddDeferred(p.band, Get16(rec + kFlagsPos));
    if (cover.bytes[0] == 0) classes_.KeepMode(p.texts + p.mode_at, p.mode_length);
    status_ = data_.Append(p.texts, length);
    if (!status_.ok()) return status_;
    uint8_t check[4];
    Put32(check, port::Crc32cExtend(port::Crc32cExtend(p.head_check, rec + kRecTextOffset, 8),
                                    p.texts, length));
    checks_.insert(checks_.end(), check, check + 4);
    heap_size_ += length;
    if (static_cast<uint64_t>(++stats_.records) == fault_next_) {
      fault_next_ += kFaultStep;
      FaultAheadOf(stats_.records + (kFaultAhead - 1) * kFaultStep, kFaultStep);
    }
    if (last_cut_ != 0) ++stats_.records_cut;
    return Status::OK();
  }

  Status Commit() override {
    if (!status_.ok()) return status_;
    if (committed_) return Status::InvalidArgument("log already committed");
    status_ = WriteAll();
    if (status_.ok()) committed_ = true;
    return status_;
  }

  const WriteStats& stats() const override { return stats_; }
  uint32_t last_cut() const override { return last_cut_; }

 private:
  Status WriteAll() {
    fault_ahead_.Stop();
    uint32_t count = static_cast<uint32_t>(stats_.records);
    Header h;
    std::memcpy(h.magic, kLogMagic, 8);
    h.version = kCheckedDataVersion;
    h.header_size = kHeaderSize;
    h.file_id = NewFileId();
    h.count = count;
    h.entry_size = kRecordSize;
    h.heap_offset = kHeaderSize;
    h.heap_size = heap_size_;
    h.table_offset = kHeaderSize + heap_size_;
    uint8_t header[kHeaderSize];
    EncodeHeader(h, header);
    const uint64_t data_size = data_.size() + records_.size() + checks_.size();
    // The record table, its checks and the header are written, and the log
    // finished and synced, on a thread of its own while this one sorts the
    // index and writes it: the copying and the wait for the disk overlap
    // that work instead of coming before it.  Both only read the records
    // until the thread is joined.
    // A small log is finished here at once: starting a thread would cost
    // more than the work it takes over.
    auto finish_log = [this, &header]() -> Status {
      Status st = data_.Append(records_.data(), records_.size());
      if (st.ok()) st = data_.Append(checks_.data(), checks_.size());
      checks_ = port::LargeVector<uint8_t>();
      if (st.ok()) st = data_.WriteAt(0, header, sizeof(header));
      if (st.ok()) st = data_.Finish(options_.sync);
      return st;
    };
    const bool on_threads = count >= kThreadsFrom;
    Status log_status;
    std::thread log_sync;
    if (on_threads) {
      try {
        log_sync = std::thread([&log_status, &finish_log] { log_status = finish_log(); });
      } catch (const std::system_error&) {
        log_status = finish_log();
      }
    } else {
      log_status = finish_log();
    }
    if (!log_sync.joinable() && !log_status.ok()) return log_status;
    // Joined however this ends (a failed allocation below included).
    struct Joiner {
      std::thread& thread;
      ~Joiner() {
        if (thread.joinable()) thread.join();
      }
    };
    Joiner joiner{log_sync};
    // The tally section is made on a thread of its own: the records'
    // classes are resolved while this one sorts the index, the section is
    // built while this one gathers the cover table and writes the entries
    // and the cover.  It only reads the sorted entries, and is written last.
    LogIndexEntries entries;
    port::LargeVector<uint8_t> tally;
    std::mutex sorted_mutex;
    std::condition_variable sorted_cv;
    bool sorted = false, sort_failed = false;
    std::thread tally_build;
    try {
      if (on_threads)
        tally_build = std::thread([&] {
          try {
            ResolveDeferredClasses();
            std::unique_lock<std::mutex> lock(sorted_mutex);
            sorted_cv.wait(lock, [&] { return sorted; });
            if (sort_failed) return;
            lock.unlock();
            tally = BuildTallySection(classes_, entries, kSortThreads);
          } catch (const std::bad_alloc&) {
            tally.clear();  // no section: an index whose section is empty
          }
        });
    } catch (const std::system_error&) {
    }
    Joiner tally_joiner{tally_build};
    // Lets the section's thread go on however the sort ends; before the
    // join (destroyed first).
    struct SortedSignal {
      std::mutex& mutex;
      std::condition_variable& cv;
      bool& sorted;
      bool& failed;
      void Signal(bool ok) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (sorted) return;
          sorted = true;
          failed = !ok;
        }
        cv.notify_one();
      }
      ~SortedSignal() { Signal(false); }
    };
    SortedSignal signal{sorted_mutex, sorted_cv, sorted, sort_failed};
    entries = BuildLogIndex(records_.data(), count, &index_room_, on_threads ? kSortThreads : 1);
    index_room_ = LogIndexRoom();
    signal.Signal(true);
    if (!tally_build.joinable()) {
      ResolveDeferredClasses();
      tally = BuildTallySection(classes_, entries);
    }
    // The cover table is gathered from the records as it is written.
    const CoverGather cover = [this, &entries](uint32_t first, uint32_t n, uint8_t* out) {
      GatherLogCover(records_.data(), covers_.data(), entries.data() + first, n, out);
    };
    // Once the section is asked for, the entries and the cover are written
    // and the log finished: the tables are done with (the threads reading
    // them joined), and a large log's memory goes back on several threads
    // at once, on a thread of its own while the index is finished and
    // synced.
    std::thread discarding;
    Joiner discard_joiner{discarding};
    auto discard = [this, &entries] {
      port::DiscardLarge({port::BlockOf(records_), port::BlockOf(covers_),
                          port::BlockOf(classes_.ids()), port::BlockOf(entries)},
                         kSortThreads);
    };
    OutFile index;
    Status s =
        WriteLogIndexFile(LogIndexPath(path_), h.file_id, count, data_size, entries.data(),
                          options_.sync, &index, cover, [&]() -> const port::LargeVector<uint8_t>* {
                            if (tally_build.joinable()) tally_build.join();
                            if (log_sync.joinable()) log_sync.join();
                            if (on_threads) {
                              try {
                                discarding = std::thread(discard);
                              } catch (const std::system_error&) {
                              }
                            }
                            return &tally;
                          });
    if (tally_build.joinable()) tally_build.join();
    if (log_sync.joinable()) log_sync.join();
    if (discarding.joinable()) {
      discarding.join();
      port::DiscardLarge({port::BlockOf(tally)}, kSortThreads);
    } else if (on_threads) {
      discard();
      port::DiscardLarge({port::BlockOf(tally)}, kSortThreads);
    }
    classes_ = ClassCollector();
    covers_ = port::LargeVector<CoverText>();
    records_ = port::LargeVector<uint8_t>();
    if (!log_status.ok()) return log_status;
    if (!s.ok()) return s;
    if (dropping_.joinable()) dropping_.join();

    // The log first: a log whose index is missing or from before still opens
    // exactly (the index names the log it belongs to), so no moment between
    // the two renames leaves a wrong pair that looks valid.
    s = data_.RenameInto(options_.replace_existing);
    if (!s.ok()) return s;
    s = index.RenameInto(/*replace=*/true);
    if (!s.ok()) {
      return Status::IOError(s.message() + " (the log is written; its index can be rebuilt)");
    }
    return options_.sync ? SyncFolderOf(path_) : Status::OK();
  }

  // Asks for the pages of records [first, first + n) of the tables Add
  // fills, as far as their room goes.
  void FaultAheadOf(uint64_t first, uint64_t n) {
    auto ask = [&](const auto& table, size_t per_record) {
      const size_t room = table.capacity() / per_record;
      if (first >= room) return;
      const size_t bytes = sizeof(table[0]) * per_record;
      fault_ahead_.Request(table.data() + first * per_record,
                           std::min<uint64_t>(n, room - first) * bytes);
    };
    ask(records_, kRecordSize);
    ask(covers_, 1);
    ask(checks_, 4);
    ask(classes_.ids(), 1);
    ask(index_room_.entries, 1);
    ask(index_room_.items, 1);
    ask(index_room_.other, 1);
    ask(index_room_.sorted, 1);
  }

  // The records' classes, in record order: each mode from the record's
  // cover text (frequency and mode, each zero-terminated within the 14
  // bytes) or, where that is empty, as AddPrepared kept it.
  void ResolveDeferredClasses() {
    const size_t n = classes_.ids().size();
    size_t kept = 0;
    for (size_t r = 0; r < n; ++r) {
      if (covers_[r].bytes[0] == 0) {
        classes_.ResolveKept(r, r, kept++);
        continue;
      }
      const uint8_t* freq = covers_[r].bytes + 1;
      const size_t freq_len = strnlen(reinterpret_cast<const char*>(freq), kCoverTextRoom);
      const uint8_t* mode = freq + freq_len + 1;
      const size_t mode_len =
          strnlen(reinterpret_cast<const char*>(mode), kCoverTextRoom - freq_len - 1);
      classes_.Resolve(r, r, mode, mode_len);
    }
  }

  std::string path_;
  WriteOptions options_;
  OutFile data_;
  port::LargeVector<uint8_t> records_;
  port::LargeVector<uint8_t> checks_;    // per record its check, written behind the records
  port::LargeVector<CoverText> covers_;  // per record, for the index's cover table
  ClassCollector classes_;               // per record, for the index's tally section
  LogIndexRoom index_room_;              // the index's tables, their pages set up ahead
  uint64_t heap_size_ = 0;
  uint8_t scratch_[kTextAreaSize];
  PreparedLogRecord prepared_;  // Add's record, its texts in scratch_
  WriteStats stats_;
  uint32_t last_cut_ = 0;  // LogField bits cut by the last Add
  Status status_;
  bool committed_ = false;
  uint64_t fault_next_ = 0;                      // the record count at which to ask for more pages
  port::FaultAhead fault_ahead_{kFaultThreads};  // stopped before the tables go
  std::thread dropping_;                         // the replaced files' pages given back
};

}  // namespace

LogWriter::~LogWriter() = default;

static_assert(sizeof(PreparedLogRecord::entry) == kRecordSize);
static_assert(sizeof(PreparedLogRecord::cover) == sizeof(CoverText::bytes));
static_assert(PreparedLogRecord::kTextRoom == kTextAreaSize);

void LogWriter::Prepare(const LogRecord& r, uint8_t* texts_out, PreparedLogRecord* out) {
  uint8_t* rec = out->entry;
  std::memset(rec, 0, kRecordSize);
  uint32_t cut_fields = 0;
  auto fixed = [&](const FixedField& f, std::string_view text, LogField field) {
    bool cut = false;
    PutFixed(rec, f, text, &cut);
    if (cut) cut_fields |= field;
  };
  fixed(kCall, r.call, kLogCall);
  fixed(kDate, r.date, kLogDate);
  fixed(kTime, r.time, kLogTime);
  fixed(kCode, r.code, kLogCode);
  fixed(kGridLoc, r.grid_loc, kLogGridLoc);
  fixed(kQsl, r.qsl, kLogQsl);
  Put16(rec + kFlagsPos, r.flags);

  // The eight texts share the text area; when they do not fit, the last
  // ones give way first.
  const std::string_view texts[8] = {r.his,  r.my,  r.freq,     r.mode,
                                     r.name, r.qth, r.remarks1, r.remarks2};
  constexpr uint32_t kTextFields[8] = {kLogHis,  kLogMy,  kLogFreq,     kLogMode,
                                       kLogName, kLogQth, kLogRemarks1, kLogRemarks2};
  size_t len[8];
  size_t total = 0;
  for (int i = 0; i < 8; ++i) {
    bool cut = false;
    len[i] = FitLength(texts[i], kTextAreaSize - 1, &cut);
    if (cut) cut_fields |= kTextFields[i];
    total += len[i] + 1;
  }
  for (int i = 7; i >= 0 && total > kTextAreaSize; --i) {
    size_t excess = total - kTextAreaSize;
    size_t target = len[i] > excess ? len[i] - excess : 0;
    size_t fit = port::Cp932PrefixLength(texts[i].substr(0, len[i]), target);
    total -= len[i] - fit;
    if (fit != len[i]) cut_fields |= kTextFields[i];
    len[i] = fit;
  }
  size_t pos = 0;
  for (int i = 0; i < 8; ++i) {
    if (len[i] > 0) std::memcpy(texts_out + pos, texts[i].data(), len[i]);
    texts_out[pos + len[i]] = 0;
    pos += len[i] + 1;
  }
  const size_t freq_at = len[0] + 1 + len[1] + 1;
  const size_t mode_at = freq_at + len[2] + 1;
  Put16(rec + kRecTextLength, static_cast<uint16_t>(pos));
  Put16(rec + kRecFreqOffset, static_cast<uint16_t>(freq_at));
  const CoverText cover = MakeCoverText(texts_out + freq_at, len[2], texts_out + mode_at, len[3]);
  std::memcpy(out->cover, cover.bytes, sizeof(cover.bytes));
  out->head_check = port::Crc32c(rec, kRecTextOffset);
  // The band as the condition finds it: FreqPCheck of the text as stored.
  out->band = FreqPCheck(reinterpret_cast<const char*>(texts_out + freq_at));
  out->text_length = static_cast<uint16_t>(pos);
  out->mode_at = static_cast<uint16_t>(mode_at);
  out->mode_length = static_cast<uint16_t>(len[3]);
  out->cut = cut_fields;
  out->texts = texts_out;
}

Status LogWriter::Create(const std::string& mst_path, const WriteOptions& options,
                         std::unique_ptr<LogWriter>* writer) {
  writer->reset();
  if (mst_path.empty()) return Status::InvalidArgument("empty log path");
  if (!options.replace_existing && PathExists(mst_path)) {
    return Status::Exists(mst_path + " exists");
  }
  auto impl = std::make_unique<LogWriterImpl>(mst_path, options);
  Status s = impl->Start();
  if (!s.ok()) return s;
  *writer = std::move(impl);
  return Status::OK();
}

}  // namespace zarnel50
