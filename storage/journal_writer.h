// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the journal of running timers on a thread of its own, so that the window never waits
// for the disk. The caller hands over each new state and goes on at once; the writer always
// writes the newest state it was given, and a state still waiting when a newer one comes is
// dropped, never written after it. A failed write is kept for the caller to collect, as the
// window's thread has to tell the user. The thread starts with the first state, not before.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "storage/run_journal.h"

namespace tavrin {

class JournalWriter {
 public:
  // journal must outlive the writer, and is written by the writer alone while it lives.
  explicit JournalWriter(const RunJournal& journal);
  ~JournalWriter();  // writes what is still waiting, then ends the thread
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // Hands over the state to write; returns at once.
  void Submit(Journal journal);
  // Returns once every state handed over is written (or dropped for a newer one that is).
  void Flush();
  // The reason of the first write that failed since the last call, if any.
  std::optional<std::string> TakeFailure();
  // How many states were written so far (for the benchmarks and tests).
  std::uint64_t WriteCount();

 private:
  void Run();

  const RunJournal& journal_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Journal> pending_;
  bool writing_ = false;
  bool ending_ = false;
  std::optional<std::string> failure_;
  std::uint64_t writes_ = 0;
  std::thread thread_;
};

}  // namespace tavrin
