// SPDX-License-Identifier: GPL-3.0-or-later
// How a running timer stands against the clocks: the instant its platform timer is due, on the
// clock that counts suspend, and for a 時刻 timer the local date and time it runs out at. Reading
// the clocks goes through the framework; arming the timers is left to CTimerDlg.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace tavrin {

// Both clocks, read together.
struct ClockNow {
  std::int64_t bootMs = 0;
  platform::WallTime wall;
};
ClockNow ReadClocks();

// A 時刻 start: the delay to the next occurrence of the time of day within a day (the present
// second a whole day away), from this reading of the clock, and the local date and time at which
// that delay ends: the target the timer keeps when the clock or the zone changes under it.
struct ClockTimeStart {
  std::int32_t delay = 0;
  std::int64_t targetLocalMs = 0;
};
ClockTimeStart StartClockTime(std::int32_t timeOfDay, const ClockNow& now);

// The milliseconds until the local clock shows targetLocalMs, in the present zone; 0 when it
// already does or is past it.
std::int64_t MsUntilLocal(std::int64_t targetLocalMs, const ClockNow& now);

}  // namespace tavrin
