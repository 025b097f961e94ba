// SPDX-License-Identifier: GPL-3.0-or-later
// The program's three time bases and the delays between them, each its own type so that one is
// never passed for another: the boot clock platform timers run on (it counts suspend), the wall
// clock in UTC, and the local date and time the wall clock shows. All count milliseconds. An
// instant less an instant of the same clock is a delay; an instant plus a delay is an instant of
// the same clock; two instants do not add.
#pragma once

#include <compare>
#include <cstdint>

namespace tavrin {

struct Delay {
  std::int64_t ms = 0;

  static constexpr Delay OfSeconds(std::int32_t seconds) {
    return Delay{static_cast<std::int64_t>(seconds) * 1000};
  }
  friend constexpr Delay operator+(Delay a, Delay b) { return Delay{a.ms + b.ms}; }
  friend constexpr Delay operator-(Delay a, Delay b) { return Delay{a.ms - b.ms}; }
  friend constexpr auto operator<=>(Delay, Delay) = default;
};

template <class Clock>
struct Instant {
  std::int64_t ms = 0;  // from 1970-01-01 00:00 on this clock (the boot clock: from its start)

  friend constexpr Instant operator+(Instant at, Delay d) { return Instant{at.ms + d.ms}; }
  friend constexpr Instant operator-(Instant at, Delay d) { return Instant{at.ms - d.ms}; }
  friend constexpr Delay operator-(Instant a, Instant b) { return Delay{a.ms - b.ms}; }
  friend constexpr auto operator<=>(Instant, Instant) = default;
};

using BootInstant = Instant<struct BootClock>;
using UtcInstant = Instant<struct UtcClock>;
using LocalInstant = Instant<struct LocalClock>;

// One reading of every clock, taken together.
struct ClockReading {
  BootInstant boot;
  UtcInstant utc;
  LocalInstant local;

  friend constexpr bool operator==(const ClockReading&, const ClockReading&) = default;
};

}  // namespace tavrin
