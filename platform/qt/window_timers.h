// SPDX-License-Identifier: GPL-3.0-or-later
// The window timers of one dialog, by id, on Linux timerfd with CLOCK_BOOTTIME watched by the Qt
// event loop: a deadline that passed while the machine slept fires right after it wakes. Each
// timer keeps a fixed schedule (the n-th expiry is due at start + n x period), periods missed
// while the loop was busy give one event, and events keep coming inside nested modal loops, also
// for a timer whose own handler is still waiting in a box. What an event means is the window's
// business.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace tavrin::qt {

class WindowTimers {
 public:
  using Deliver = std::function<void(unsigned id)>;

  explicit WindowTimers(Deliver deliver);
  ~WindowTimers();
  WindowTimers(const WindowTimers&) = delete;
  WindowTimers& operator=(const WindowTimers&) = delete;

  // Repeats every periodMs until killed; arming an armed id restarts it with the new period; a
  // period of 0 or less fires on every turn of the event loop.
  void Set(unsigned id, std::int64_t periodMs);
  void Kill(unsigned id);  // nothing when the id is not armed
  bool IsArmed(unsigned id) const { return armed_.count(id) != 0; }

 private:
  struct Source;

  void OnReadable(Source& source);
  void Retire(std::unique_ptr<Source> source);
  void ReleaseRetired();

  Deliver deliver_;
  std::map<unsigned, std::unique_ptr<Source>> armed_;
  // Killed while a delivery of this window was on the stack: a killed timer's notifier may be the
  // one whose signal is being handled further down, so it is released only once all have returned.
  std::vector<std::unique_ptr<Source>> retired_;
  int deliveries_ = 0;  // deliveries on the stack
};

}  // namespace tavrin::qt
