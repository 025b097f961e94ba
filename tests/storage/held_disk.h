// SPDX-License-Identifier: GPL-3.0-or-later
// A disk as slow as a test wants: every sync of a file or folder through the durable saves waits
// until the test lets the disk go, so a test can show what goes on while the journal's thread is
// stuck on it.
#pragma once

#include <condition_variable>
#include <mutex>

#include "storage/system_calls.h"

namespace tavrin::testing_files {

class HeldDisk : public SystemCalls {
 public:
  int Fsync(int fd) override {
    {
      std::unique_lock lock(mutex_);
      ++syncs_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
    }
    return SystemCalls::Fsync(fd);
  }
  // Returns once a sync waits on the disk.
  void WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return syncs_ > 0; });
  }
  // Lets every sync, waiting or to come, through.
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int syncs_ = 0;
  bool released_ = false;
};

}  // namespace tavrin::testing_files
