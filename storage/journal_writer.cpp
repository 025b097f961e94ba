// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/journal_writer.h"

#include <utility>

namespace tavrin {

// Passes states from the caller to one writer thread through a single slot, pending_. Submit fills
// the slot and wakes Run, which empties it and writes with the mutex released, so Submit is not
// held up by the disk. Flush waits on idle_ for both to finish.
JournalWriter::JournalWriter(const RunJournal& journal) : journal_(journal) {}

JournalWriter::~JournalWriter() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void JournalWriter::Submit(Journal journal) {
  {
    const std::lock_guard lock(mutex_);
    pending_ = std::move(journal);  // an older state still waiting is not written any more
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void JournalWriter::Flush() {
  std::unique_lock lock(mutex_);
  // The slot is already empty while its state is being written, hence writing_ as well.
  idle_.wait(lock, [this] { return !pending_ && !writing_; });
}

std::optional<std::string> JournalWriter::TakeFailure() {
  const std::lock_guard lock(mutex_);
  return std::exchange(failure_, std::nullopt);
}

std::uint64_t JournalWriter::WriteCount() {
  const std::lock_guard lock(mutex_);
  return writes_;
}

void JournalWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || ending_; });
    if (!pending_) return;  // ending, with everything written
    // Moving out of an optional leaves it engaged; the exchange is what empties the slot.
    const Journal journal = std::move(*std::exchange(pending_, std::nullopt));
    writing_ = true;
    lock.unlock();
    const SaveResult saved = journal_.Write(journal);
    lock.lock();
    writing_ = false;
    ++writes_;
    if (!saved.ok() && !failure_) failure_ = saved.reason;
    // A state submitted during the write keeps Flush waiting for another round.
    if (!pending_) idle_.notify_all();
  }
}

}  // namespace tavrin
