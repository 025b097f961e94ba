// SPDX-License-Identifier: GPL-3.0-or-later
// The timer records the main window owns: the five persistent standard timers and the fifty simple
// slots. They are plain data; the panels, editors and the timer file change them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/cp932.h"
#include "core/timer_ids.h"
#include "core/timer_mode.h"
#include "core/timer_run.h"

namespace tavrin {

// The longest title, in code page 932 bytes, that the title fields take and the journal of running
// timers keeps; a title line of timer.dat holds less.
inline constexpr std::size_t kLongestTitleBytes = 256;

using Seconds = std::int32_t;  // every time and length; a time of day counts from local midnight
using Flag = std::int32_t;     // holds 0 or 1 and is tested against 1

// One of the five standard timers, No.1 to No.5 at index 0 to 4. inUse, mode, title and setting
// are kept in the timer file; running, runLength and remaining belong to the current run only.
struct StandardTimer {
  Flag inUse = 0;
  TimerMode mode = TimerMode::ClockTime;
  Cp932Text title;
  Seconds setting = 0;  // a length (Duration) or a time of day (ClockTime)
  Flag running = 0;     // platform timer StandardTimerId(index) is armed
  Seconds runLength = 0;
  Seconds remaining = 0;  // whole seconds left in run, as of the last tick
  TimerRun run;           // while running: when it is due, and a ClockTime's local target

  friend bool operator==(const StandardTimer&, const StandardTimer&) = default;
};

// One of the fifty simple slots; slot i runs as platform timer SimpleTimerId(i). A free slot keeps
// the values of its last timer until a start overwrites them.
struct SimpleTimer {
  Flag active = 0;
  TimerMode mode = TimerMode::ClockTime;
  Cp932Text title;
  Seconds setting = 0;         // as entered: a length, or the time of day for a ClockTime
  Seconds remaining = 0;       // whole seconds left in run, as of the last tick
  std::int32_t listOrder = 0;  // 0-based position among the counting slots, in start order
  TimerRun run;                // as for StandardTimer

  friend bool operator==(const SimpleTimer&, const SimpleTimer&) = default;
};

// Which panel a running timer belongs to; with its index it names the timer.
enum class TimerKind { Standard, Simple };

using StandardTimers = std::array<StandardTimer, kStandardTimerCount>;
using SimpleTimers = std::array<SimpleTimer, kSimpleTimerCount>;

}  // namespace tavrin
