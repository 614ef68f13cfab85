// SPDX-FileCopyrightText: 2026-2027 Pemrick developers <pemrick@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "import/read_ahead.h"

#include <new>
#include <system_error>

namespace importer {
namespace {

// Passes a source's results from a reader thread to the caller through a ring of four batches of
// 256 items. Run fills batches and counts them in filled_, Next hands out their items and counts
// the finished ones in used_, and both sides wait on the same condition variable. An item itself
// is read and written without the lock, since the two counts give its batch to one side at a time.
// Without a thread, Next calls Read directly.
constexpr size_t kBatchRecords = 256;
constexpr size_t kBatches = 4;

}  // namespace

ReadAhead::ReadAhead(RecordSource* source) : source_(source), batches_(kBatches) {
  for (Batch& b : batches_) b.items.resize(kBatchRecords);
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // Read in Next instead.
  }
}

ReadAhead::~ReadAhead() {
  {
    // Setting stop_ under the lock keeps the reader from missing the wake-up between testing its
    // condition and going to sleep. Run tests stop_ only between batches, so the join may wait for
    // a whole batch.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ReadAhead::Read(Item* item) {
  try {
    item->result = source_->Next(&item->record);
    if (item->result == kNextDamaged || item->result < 0) item->error = source_->error();
  } catch (const std::bad_alloc&) {
    // An exception leaving the thread's function would end the program, so it becomes a last
    // result instead.
    item->result = kNextBad;
    item->error = ParseError();
    item->error.what = "out of memory while reading";
  }
}

void ReadAhead::Run() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stop_ || filled_ - used_ < batches_.size(); });
      if (stop_) return;
    }
    // Only this thread touches the batch until filled_ passes it.
    Batch& b = batches_[filled_ % batches_.size()];
    b.count = 0;
    bool last = false;
    while (b.count < b.items.size() && !last) {
      Item& item = b.items[b.count++];
      Read(&item);
      last = item.result <= 0;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++filled_;
    }
    changed_.notify_all();
    if (last) return;
  }
}

int ReadAhead::Next(const AdifRecord** record, const ParseError** error) {
  if (!thread_.joinable()) {
    if (!ended_) {
      Read(&single_);
      ended_ = single_.result <= 0;
    }
    *record = &single_.record;
    *error = &single_.error;
    return single_.result;
  }
  Batch* b = &batches_[used_ % batches_.size()];
  // The batch goes back only on the call after its last item, because the caller may use that
  // item's pointers until then. Once ended_ is set the batch is kept, so its last item can be
  // given again.
  if (holding_ && next_ == b->count && !ended_) {
    // This batch is used up: give it back to the reader.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++used_;
    }
    changed_.notify_all();
    holding_ = false;
    b = &batches_[used_ % batches_.size()];
  }
  if (!holding_) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return filled_ > used_; });
    holding_ = true;
    next_ = 0;
  }
  // After the last result, that result again.
  const Item& item = b->items[ended_ ? next_ - 1 : next_++];
  ended_ = item.result <= 0;
  *record = &item.record;
  *error = &item.error;
  return item.result;
}

}  // namespace importer
