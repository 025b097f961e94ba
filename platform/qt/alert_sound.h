// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm of expiry alerts: the freedesktop sound theme's event "alarm-clock-elapsed" rung
// through libcanberra, played to its end and again after a pause, until it is stopped or has rung
// for the time limit. It plays on a thread of its own, so that a sound server that is slow,
// absent or broken never holds up the window. The context is made at the first ringing; while
// nothing rings the thread sleeps. libcanberra reaches the sound server through its PulseAudio
// driver (PipeWire desktops serve the same protocol), so the desktop's volume and mute for event
// sounds apply, and falls back to ALSA. A sound that cannot be played is silence, with one line on
// stderr the first time, and ends that ringing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace tavrin::qt {

inline constexpr char kAlarmSoundEvent[] = "alarm-clock-elapsed";

class AlertSound {
 public:
  using Clock = std::chrono::steady_clock;

  // limit: how long a ringing lasts at most; pause: the silence between two sounds.
  AlertSound(Clock::duration limit, Clock::duration pause);
  ~AlertSound();
  AlertSound(const AlertSound&) = delete;
  AlertSound& operator=(const AlertSound&) = delete;

  // Starts ringing with the sound theme named (empty: the default one), or, when it rings
  // already, starts its time limit over. Returns at once.
  void Ring(const std::string& themeName);
  // Ends the ringing at once, in the middle of a sound. Returns at once.
  void Stop();

 private:
  class Context;
  void Run();
  void RingOnce(Context& context, std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool ringing_ = false;
  std::string themeName_;
  Clock::time_point until_;   // the end of the present ringing's time limit
  std::uint32_t sounds_ = 0;  // the id of the latest sound, counted from 1
  bool soundEnded_ = false;   // it has ended, as libcanberra's thread told
  int soundResult_ = 0;       // and how
  bool reported_ = false;     // a failure has been told on stderr
  bool stopping_ = false;
  Clock::duration limit_;
  Clock::duration pause_;
  std::thread worker_;
};

}  // namespace tavrin::qt
