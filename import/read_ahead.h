// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

// read_ahead.h - records of a source read on a thread of their own.
//
// The reading of an ADIF file and the mapping and writing of its records
// each take about half an import's work; with the reader a batch of
// records ahead on a thread of its own, the two overlap.  The records come
// out exactly as the source's Next gives them, in order.
//
// Only for a source whose values are views into its whole input (AdiReader),
// never into storage it reuses for its next record: the records of a batch
// are read before any of them is used.
#ifndef PEMRICK_IMPORT_READ_AHEAD_H_
#define PEMRICK_IMPORT_READ_AHEAD_H_

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "import/adif_record.h"

namespace importer {

class ReadAhead {
 public:
  // Starts reading `source` ahead; when no thread can be started, Next
  // reads it itself.  The source must not be used otherwise meanwhile.
  explicit ReadAhead(RecordSource* source);
  // Stops the reading (wherever the caller has come to) and waits for it.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next result of source->Next, with *record pointing at the record it
  // filled and *error at source->error() as it stood right after (for
  // kNextDamaged and kNextBad).  Both stay valid until the next call.
  // After the last result (kNextEnd or kNextBad) that result again.
  int Next(const AdifRecord** record, const ParseError** error);

 private:
  struct Item {
    int result = kNextEnd;
    AdifRecord record;
    ParseError error;
  };
  struct Batch {
    std::vector<Item> items;
    size_t count = 0;
  };

  void Read(Item* item);
  void Run();

  RecordSource* source_;
  std::vector<Batch> batches_;
  // Batches are filled and used in turn: batch k % size is filled once
  // filled_ passed k and given back once used_ passed k, so the reader
  // fills only while filled_ - used_ < size.
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t filled_ = 0;
  uint64_t used_ = 0;
  bool stop_ = false;
  std::thread thread_;
  // The caller's side.
  bool holding_ = false;  // batch used_ % size is being handed out
  size_t next_ = 0;       // its next item
  Item single_;           // without a thread
  bool ended_ = false;
};

}  // namespace importer

#endif  // PEMRICK_IMPORT_READ_AHEAD_H_
