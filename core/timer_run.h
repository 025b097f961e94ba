// SPDX-License-Identifier: GPL-3.0-or-later
// TimerRun: one run of a timer against the clocks. It keeps the instant the run is due on the
// boot clock, so that a stall or a suspend cannot put it off, and for a 時刻 run the local date
// and time it waits for, so that it follows the wall clock when that is set or the zone changes.
// Every question about a running timer (how much is left, when to arm its platform timer, where
// it aims after a clock change, what a pause keeps, when the journal says it is due) is answered
// here. The zone lookup is passed in, so the type knows no platform.
#pragma once

#include <cstdint>
#include <functional>

#include "core/instants.h"
#include "core/timer_mode.h"

namespace tavrin {

// The UTC instant at which the local clock shows a local date and time, in the present zone.
using ZoneLookup = std::function<UtcInstant(LocalInstant)>;

class TimerRun {
 public:
  TimerRun() = default;

  // A start at now. A 時間 run lasts setting seconds; a 時刻 run ends at the next time the local
  // clock shows the time of day setting (seconds from midnight, clamped to 32 bits; more than a
  // day reads on into the next), the present second a whole day away.
  static TimerRun Start(TimerMode mode, std::int64_t setting, const ClockReading& now);

  // A run due left after now (a restored run, or one a test puts in place); a 時刻 run keeps
  // target as the local date and time it waits for.
  static TimerRun DueAfter(TimerMode mode, Delay left, LocalInstant target, BootInstant now);

  // The UTC instant a journalled run is due at: a 時間 run's own, a 時刻 run's target in the
  // present zone.
  static UtcInstant WallDue(TimerMode mode, UtcInstant dueUtc, LocalInstant target,
                            const ZoneLookup& utcOfLocal);

  // The local date and time a journalled run is due at, to show: a 時刻 run's target, a 時間
  // run's instant as the local clock reads now.
  static LocalInstant LocalDue(TimerMode mode, UtcInstant due, LocalInstant target,
                               const ClockReading& now);

  TimerMode Mode() const { return mode_; }
  BootInstant Due() const { return due_; }
  LocalInstant Target() const { return target_; }  // 時刻 only; a 時間 run keeps what it was given

  // Whole seconds left at now, rounded down: 0 in the last second, negative once due.
  std::int32_t SecondsLeftAt(BootInstant now) const;
  // The period to arm its platform timer with at now; 0 once due, so it runs out at once.
  Delay DelayAt(BootInstant now) const;
  // The wall-clock instant it is due at, for the journal.
  UtcInstant DueUtc(const ClockReading& now) const;

  // After the wall clock was set or the zone changed: a 時刻 run aims again at its target (one the
  // clock jumped over makes it due now); a 時間 run measures elapsed time and stays.
  struct Aim {
    bool moved = false;       // the due instant changed: its platform timer has to be armed again
    bool targetPast = false;  // the target is already behind the local clock
  };
  Aim AimAgain(const ClockReading& now, const ZoneLookup& utcOfLocal);

  // A pause keeps the time left at that instant (none once due). Resume: a 時間 run goes on with
  // exactly that, a 時刻 run aims at its target again, due now when it passed meanwhile.
  void Pause(BootInstant at);
  bool Paused() const { return paused_; }
  void Resume(const ClockReading& now, const ZoneLookup& utcOfLocal);

  friend bool operator==(const TimerRun&, const TimerRun&) = default;

 private:
  TimerRun(TimerMode mode, BootInstant due, LocalInstant target)
      : mode_(mode), due_(due), target_(target) {}
  // The delay until the local clock shows the target, in the present zone; 0 once it has.
  Delay UntilTarget(const ClockReading& now, const ZoneLookup& utcOfLocal) const;

  TimerMode mode_ = TimerMode::ClockTime;
  BootInstant due_;
  LocalInstant target_;
  bool paused_ = false;
  Delay pausedLeft_;
};

}  // namespace tavrin
