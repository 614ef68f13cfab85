// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// parallel_read.h - the records of a tagged ADIF file read and mapped on
// several threads, handed out in file order exactly as one AdiReader and
// one QsoMapper give them.
//
// The file is cut into pieces of about `piece_bytes` bytes.  Every piece but
// the first starts just past the first "<EOR>" at or after its cut: a guess
// at the end of a record.  A worker reads a piece with a reader of its own,
// started there as just after a record (AdiReader::StartAfterRecord), maps
// each record, and stops at the first result that ends at or past the next
// piece's start.  A reader's state between two results is where it reads on
// and whether a record came before, so the guess holds exactly when the
// reading of the pieces before, as one reader reads them, ends a result
// precisely at the piece's start after at least one record: the piece's
// results are then those one reader gives from there.  Where it does not
// hold (an "<EOR>" inside a value, a damaged record read past across the
// start, a file without records before it), the reader of the piece before
// reads on, on the caller's thread, until a result ends precisely at a
// later piece's start, and the pieces passed are thrown away.
//
// Invariant: the results, their records (as mapped), their numbers and
// errors, and the readers' statistics are those of one AdiReader over the
// whole file followed by one QsoMapper, whatever the pieces and threads.
#ifndef PEMRICK_IMPORT_PARALLEL_READ_H_
#define PEMRICK_IMPORT_PARALLEL_READ_H_

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "import/adi_reader.h"
#include "import/adif_record.h"
#include "import/qso_mapper.h"
#include "zarnel50_writer.h"

namespace importer {

// One result of the reading, its record mapped.
struct MappedRecord {
  int result = kNextEnd;  // a NextResult
  // For kNextDamaged and kNextBad: where and why, as the reader says.
  ParseError error;
  int64_t number = 0;   // for 1: the record's number in file order
  int64_t offset = -1;  // for 1: the byte offset of its first field
  // For 1: QsoMapper::Map's issues and text_fields(), and the record
  // (its texts in the file or kept beside it until the next result).
  uint32_t issues = 0;
  uint32_t text_fields = 0;
  zarnel50::LogRecord out;
  // For 1, when `prepared` is set: `out` as LogWriter::Prepare makes it,
  // its texts kept likewise.
  bool prepared = false;
  zarnel50::PreparedLogRecord ready;
};

class ParallelAdiRead {
 public:
  // Starts `threads` workers (at least one) over `text`, the whole file; as
  // AdiReader(text, utf8), told to skip damaged records when
  // `skip_damaged`, and QsoMapper(encoding).
  ParallelAdiRead(std::string_view text, bool utf8, bool skip_damaged, Encoding encoding,
                  int threads, size_t piece_bytes);
  // Stops the workers (wherever the caller has come to) and waits for them.
  ~ParallelAdiRead();
  ParallelAdiRead(const ParallelAdiRead&) = delete;
  ParallelAdiRead& operator=(const ParallelAdiRead&) = delete;

  // The next result, *record valid until the next call; after the last
  // (kNextEnd or kNextBad) that one again.
  int Next(const MappedRecord** record);
  // The reader's statistics over the whole file; once Next gave kNextEnd.
  const AdiReader::Stats& stats() const { return stats_; }

 private:
  class TextStore;
  class Mapping;
  struct Piece {
    int64_t number = -1;  // which piece the slot holds
    bool ready = false;
    std::unique_ptr<AdiReader> reader;
    std::vector<MappedRecord> records;
    std::unique_ptr<TextStore> texts;  // their texts that are not in the file
    size_t count = 0;
    size_t end = 0;  // the reader's position after its last result
  };

  size_t StartOf(int64_t piece) const { return starts_[static_cast<size_t>(piece)]; }
  std::unique_ptr<AdiReader> NewReader(int64_t piece) const;
  void Fill(Piece* piece, Mapping* mapping);
  void Work();
  Piece* WaitFor(int64_t piece);
  void ReleaseBefore(int64_t piece);
  void AddStats(const AdiReader& reader);
  int Hand(MappedRecord* record, const MappedRecord** out);

  std::string_view text_;
  bool utf8_, skip_damaged_;
  Encoding encoding_;
  std::vector<size_t> starts_;  // per piece, and the end of the file
  int64_t pieces_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Piece> slots_;  // piece k in slot k % size
  int64_t next_piece_ = 0;    // the next piece a worker takes
  int64_t released_ = 0;      // pieces before this one are given back
  bool stop_ = false;
  std::vector<std::thread> workers_;

  // The caller's side.
  int64_t current_ = 0;  // the piece whose results are handed out (or whose reader reads on)
  Piece* piece_ = nullptr;
  size_t at_ = 0;                 // its next result
  bool reading_on_ = false;       // its reader reads on past its end
  std::unique_ptr<Mapping> own_;  // mapping the results read on
  std::unique_ptr<TextStore> own_texts_;
  MappedRecord single_;   // a result read on
  int64_t numbered_ = 0;  // results with numbers handed out
  int64_t records_ = 0;   // records handed out
  bool ended_ = false;
  MappedRecord last_;
  LineCounter lines_;
  AdiReader::Stats stats_;
};

}  // namespace importer

#endif  // PEMRICK_IMPORT_PARALLEL_READ_H_
