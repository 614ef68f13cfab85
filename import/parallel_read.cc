// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/parallel_read.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

namespace importer {
namespace {

// The record's texts, as the writer takes them.
constexpr std::string_view zarnel50::LogRecord::*kTexts[] = {
    &zarnel50::LogRecord::call,     &zarnel50::LogRecord::date,     &zarnel50::LogRecord::time,
    &zarnel50::LogRecord::code,     &zarnel50::LogRecord::grid_loc, &zarnel50::LogRecord::qsl,
    &zarnel50::LogRecord::his,      &zarnel50::LogRecord::my,       &zarnel50::LogRecord::freq,
    &zarnel50::LogRecord::mode,     &zarnel50::LogRecord::name,     &zarnel50::LogRecord::qth,
    &zarnel50::LogRecord::remarks1, &zarnel50::LogRecord::remarks2,
};

// The first position just past an "<EOR>" (in any case) at or after `from`;
// the end of the text when there is none.
size_t AfterNextEor(std::string_view text, size_t from) {
  const size_t n = text.size();
  while (from < n) {
    const void* lt = std::memchr(text.data() + from, '<', n - from);
    if (lt == nullptr) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(lt) - text.data());
    if (at + 5 <= n && (text[at + 1] | 0x20) == 'e' && (text[at + 2] | 0x20) == 'o' &&
        (text[at + 3] | 0x20) == 'r' && text[at + 4] == '>') {
      return at + 5;
    }
    from = at + 1;
  }
  return n;
}

}  // namespace

// Room for the mapped texts that are not in the file, in blocks that never
// move, until Reset.
class ParallelAdiRead::TextStore {
 public:
  char* Take(size_t n) {
    constexpr size_t kBlock = 256 * 1024;
    while (block_ < blocks_.size() && used_ + n > sizes_[block_]) {
      ++block_;
      used_ = 0;
    }
    if (block_ == blocks_.size()) {
      const size_t size = std::max(kBlock, n);
      blocks_.push_back(std::make_unique<char[]>(size));
      sizes_.push_back(size);
      used_ = 0;
    }
    char* p = blocks_[block_].get() + used_;
    used_ += n;
    return p;
  }
  // Gives back the last `n` bytes of the last Take.
  void GiveBack(size_t n) { used_ -= n; }
  void Reset() {
    block_ = 0;
    used_ = 0;
  }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<size_t> sizes_;
  size_t block_ = 0, used_ = 0;
};

// A mapper for one thread.
class ParallelAdiRead::Mapping {
 public:
  Mapping(std::string_view text, Encoding encoding) : text_(text), mapper_(encoding) {}

  // Reads the next result of `reader` into *out, its record mapped, the
  // texts that are not in the file kept in *store.
  void Read(AdiReader* reader, MappedRecord* out, TextStore* store) {
    try {
      out->result = reader->Next(&record_);
      if (out->result == 1) {
        out->number = record_.number;
        out->offset = record_.offset;
        out->issues = mapper_.Map(record_, &out->out);
        out->text_fields = mapper_.text_fields();
        for (auto field : kTexts) Keep(&(out->out.*field), store);
        // A record that is written is put into the writer's form here.
        out->prepared = (out->issues & kIssueNoCall) == 0;
        if (out->prepared) {
          constexpr size_t kRoom = zarnel50::PreparedLogRecord::kTextRoom;
          auto* texts = reinterpret_cast<uint8_t*>(store->Take(kRoom));
          zarnel50::LogWriter::Prepare(out->out, texts, &out->ready);
          store->GiveBack(kRoom - out->ready.text_length);
        }
      } else if (out->result == kNextDamaged || out->result < 0) {
        out->error = reader->error();
      }
    } catch (const std::bad_alloc&) {
      *out = MappedRecord();
      out->result = kNextBad;
      out->error.what = "out of memory while reading";
    }
  }

 private:
  void Keep(std::string_view* view, TextStore* store) const {
    const char* p = view->data();
    if (view->empty() || (p >= text_.data() && p + view->size() <= text_.data() + text_.size())) {
      return;
    }
    char* to = store->Take(view->size());
    std::memcpy(to, p, view->size());
    *view = std::string_view(to, view->size());
  }

  std::string_view text_;
  QsoMapper mapper_;
  AdifRecord record_;
};

ParallelAdiRead::ParallelAdiRead(std::string_view text, bool utf8, bool skip_damaged,
                                 Encoding encoding, int threads, size_t piece_bytes)
    : text_(text), utf8_(utf8), skip_damaged_(skip_damaged), encoding_(encoding), lines_(text) {
  piece_bytes = std::max<size_t>(piece_bytes, 1);
  starts_.push_back(0);
  for (size_t cut = piece_bytes; cut < text.size(); cut += piece_bytes) {
    const size_t start = AfterNextEor(text, std::max(cut, starts_.back()));
    if (start >= text.size()) break;
    if (start > starts_.back()) starts_.push_back(start);
    cut = std::max(cut, start);
  }
  pieces_ = static_cast<int64_t>(starts_.size());
  starts_.push_back(text.size());
  threads = std::max(threads, 1);
  // Enough slots that every worker has a piece to fill while the caller
  // hands out the results of two.
  slots_.resize(static_cast<size_t>(threads) * 2 + 2);
  own_ = std::make_unique<Mapping>(text_, encoding_);
  own_texts_ = std::make_unique<TextStore>();
  for (Piece& piece : slots_) {
    piece.texts = std::make_unique<TextStore>();
    piece.records.resize(64);
  }
  for (int i = 0; i < threads; ++i) {
    try {
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;  // the caller fills the pieces itself (WaitFor)
    }
  }
}

ParallelAdiRead::~ParallelAdiRead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

std::unique_ptr<AdiReader> ParallelAdiRead::NewReader(int64_t piece) const {
  auto reader = std::make_unique<AdiReader>(text_, utf8_);
  if (skip_damaged_) reader->SkipDamagedRecords();
  reader->CountNoLines();
  if (piece > 0) reader->StartAfterRecord(StartOf(piece));
  return reader;
}

void ParallelAdiRead::Fill(Piece* piece, Mapping* mapping) {
  piece->texts->Reset();
  piece->count = 0;
  // Memory short: the piece is one failure, which ends the reading if the
  // piece is reached.
  auto out_of_memory = [piece] {
    piece->records[0] = MappedRecord();
    piece->records[0].result = kNextBad;
    piece->records[0].error.what = "out of memory while reading";
    piece->count = 1;
  };
  try {
    piece->reader = NewReader(piece->number);
  } catch (const std::bad_alloc&) {
    piece->reader.reset();
    out_of_memory();
    return;
  }
  const size_t next = StartOf(piece->number + 1);
  for (;;) {
    if (piece->count == piece->records.size()) {
      try {
        piece->records.resize(piece->records.size() * 2);
      } catch (const std::bad_alloc&) {
        out_of_memory();
        return;
      }
    }
    MappedRecord& r = piece->records[piece->count++];
    mapping->Read(piece->reader.get(), &r, piece->texts.get());
    piece->end = piece->reader->position();
    if (r.result <= 0 || piece->end >= next) break;
  }
}

void ParallelAdiRead::Work() {
  Mapping mapping(text_, encoding_);
  for (;;) {
    Piece* piece;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] {
        return stop_ || next_piece_ >= pieces_ ||
               next_piece_ < released_ + static_cast<int64_t>(slots_.size());
      });
      if (stop_ || next_piece_ >= pieces_) return;
      piece = &slots_[static_cast<size_t>(next_piece_ % static_cast<int64_t>(slots_.size()))];
      piece->number = next_piece_++;
      piece->ready = false;
    }
    // Only this thread touches the slot until it is ready.
    Fill(piece, &mapping);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      piece->ready = true;
    }
    changed_.notify_all();
  }
}

ParallelAdiRead::Piece* ParallelAdiRead::WaitFor(int64_t number) {
  Piece* piece = &slots_[static_cast<size_t>(number % static_cast<int64_t>(slots_.size()))];
  std::unique_lock<std::mutex> lock(mutex_);
  if (workers_.empty()) {
    // No thread could be started: the caller fills the piece.
    if (next_piece_ <= number) next_piece_ = number + 1;
    lock.unlock();
    piece->number = number;
    Fill(piece, own_.get());
    piece->ready = true;
    return piece;
  }
  changed_.wait(lock, [&] { return piece->number == number && piece->ready; });
  return piece;
}

void ParallelAdiRead::ReleaseBefore(int64_t number) {
  // In order, each piece passed filled before its slot is given back (a
  // worker may still be filling it), so that the pieces after it start.
  for (int64_t k = released_; k < number && k < pieces_; ++k) {
    WaitFor(k);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = k + 1;
    }
    changed_.notify_all();
  }
}

void ParallelAdiRead::AddStats(const AdiReader& reader) {
  stats_.lengths_in_characters += reader.stats().lengths_in_characters;
  stats_.values_cut_at_character += reader.stats().values_cut_at_character;
  stats_.header = stats_.header || reader.stats().header;
}

int ParallelAdiRead::Hand(MappedRecord* record, const MappedRecord** out) {
  if (record->result == 1 || record->result == kNextDamaged) record->number = ++numbered_;
  if (record->result == 1) ++records_;
  if (record->result == kNextDamaged || record->result < 0) {
    record->error.line =
        record->error.offset < 0 ? 0 : lines_.LineOf(static_cast<size_t>(record->error.offset));
  }
  if (record->result <= 0) {
    ended_ = true;
    last_ = *record;
    if (piece_->reader) AddStats(*piece_->reader);
    *out = &last_;
    return last_.result;
  }
  *out = record;
  return record->result;
}

int ParallelAdiRead::Next(const MappedRecord** out) {
  if (ended_) {
    *out = &last_;
    return last_.result;
  }
  if (piece_ == nullptr) piece_ = WaitFor(0);
  for (;;) {
    if (!reading_on_) {
      if (at_ < piece_->count) return Hand(&piece_->records[at_++], out);
      reading_on_ = true;  // decided below, as for a reader that read on
    }
    // The reader of the current piece stands after a result: where a piece
    // starts precisely there after a record, that piece's results follow.
    const size_t pos = piece_->reader->position();
    int64_t next = current_ + 1;
    while (next < pieces_ && StartOf(next) < pos) ++next;
    if (next < pieces_ && StartOf(next) == pos && records_ > 0) {
      AddStats(*piece_->reader);
      ReleaseBefore(next);
      current_ = next;
      piece_ = WaitFor(next);
      at_ = 0;
      reading_on_ = false;
      continue;
    }
    own_texts_->Reset();
    own_->Read(piece_->reader.get(), &single_, own_texts_.get());
    return Hand(&single_, out);
  }
}

}  // namespace importer
