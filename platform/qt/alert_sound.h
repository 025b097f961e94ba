// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm sound of expiry alerts: the freedesktop sound theme's event "alarm-clock-elapsed",
// played through libcanberra on a thread of its own, so that a sound server that is slow, absent
// or broken never holds up the window. The context is made at the first sound; while nothing
// plays the thread sleeps. A sound that cannot be played is silence, with one line on stderr the
// first time.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace tavrin::qt {

inline constexpr char kAlarmSoundEvent[] = "alarm-clock-elapsed";

class AlertSound {
 public:
  AlertSound() = default;
  ~AlertSound();
  AlertSound(const AlertSound&) = delete;
  AlertSound& operator=(const AlertSound&) = delete;

  // Asks for the sound once, from the sound theme named (empty: the default one), and returns
  // at once.
  void Play(const std::string& themeName);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> pending_;  // the theme of each sound asked for
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace tavrin::qt
