// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/timer_run.h"

#include <algorithm>

#include "core/time_arithmetic.h"

namespace tavrin {

// Pins each run to a due instant on the boot clock and answers later questions by subtracting a
// fresh clock reading from it. A Duration run depends on that instant alone. A run in the other
// mode also keeps a local target, and AimAgain and Resume derive the due instant from it again
// through the zone lookup passed in. Pause only stores the time left and leaves the due instant as
// it was, so Resume has to follow before that instant means anything again.
TimerRun TimerRun::Start(TimerMode mode, std::int64_t setting, const ClockReading& now) {
  if (mode == TimerMode::Duration) {
    return TimerRun(mode, now.boot + Delay{setting * kMsPerSecond}, LocalInstant{});
  }
  // One delay is added to both clocks, so due instant and target name the same moment: at 23:59:50
  // with setting 10 it is 20 seconds.
  const std::int32_t delay = SecondsUntil(ClampToSeconds(setting), TimeOfDayOfLocal(now.local.ms));
  return TimerRun(mode, now.boot + Delay::OfSeconds(delay), now.local + Delay::OfSeconds(delay));
}

TimerRun TimerRun::DueAfter(TimerMode mode, Delay left, LocalInstant target, BootInstant now) {
  return TimerRun(mode, now + left, target);
}

UtcInstant TimerRun::WallDue(TimerMode mode, UtcInstant dueUtc, LocalInstant target,
                             const ZoneLookup& utcOfLocal) {
  return mode == TimerMode::Duration ? dueUtc : utcOfLocal(target);
}

LocalInstant TimerRun::LocalDue(TimerMode mode, UtcInstant due, LocalInstant target,
                                const ClockReading& now) {
  // The distance is taken in UTC and laid onto the local reading: due 90 s after now.utc shows as
  // 90 s after now.local.
  return mode == TimerMode::Duration ? now.local + (due - now.utc) : target;
}

std::int32_t TimerRun::SecondsLeftAt(BootInstant now) const { return WholeSecondsLeft(due_, now); }

Delay TimerRun::DelayAt(BootInstant now) const { return std::max(due_ - now, Delay{}); }

UtcInstant TimerRun::DueUtc(const ClockReading& now) const { return now.utc + (due_ - now.boot); }

Delay TimerRun::UntilTarget(const ClockReading& now, const ZoneLookup& utcOfLocal) const {
  return std::max(utcOfLocal(target_) - now.utc, Delay{});
}

TimerRun::Aim TimerRun::AimAgain(const ClockReading& now, const ZoneLookup& utcOfLocal) {
  if (mode_ == TimerMode::Duration) return {};
  const Delay left = UntilTarget(now, utcOfLocal);
  const BootInstant due = now.boot + left;
  // Compared before due_ is overwritten below; afterwards moved could never be true. A target
  // reached exactly now also counts as past, since the delay is then zero.
  const Aim aim{due != due_, left == Delay{}};
  due_ = due;
  return aim;
}

void TimerRun::Pause(BootInstant at) {
  paused_ = true;
  pausedLeft_ = DelayAt(at);
}

void TimerRun::Resume(const ClockReading& now, const ZoneLookup& utcOfLocal) {
  // pausedLeft_ is ignored for a run with a target, because the wall clock went on during the
  // pause.
  const Delay left = mode_ == TimerMode::Duration ? pausedLeft_ : UntilTarget(now, utcOfLocal);
  due_ = now.boot + left;
  paused_ = false;
  pausedLeft_ = {};
}

}  // namespace tavrin
