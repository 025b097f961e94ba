// SPDX-License-Identifier: GPL-3.0-or-later
// Arithmetic on seconds shared by every panel and editor: splitting into hours, minutes and
// seconds, the delay until a time of day, and delays in milliseconds. Reading the clock is left to
// the platform; these only turn its readings into seconds.
#pragma once

#include <cstdint>

#include "core/instants.h"

namespace tavrin {

inline constexpr std::int32_t kSecondsPerDay = 86400;
inline constexpr std::int32_t kSecondsPerHour = 3600;
inline constexpr std::int32_t kSecondsPerMinute = 60;
inline constexpr std::int64_t kMsPerSecond = 1000;
inline constexpr std::int64_t kMsPerDay = kSecondsPerDay * kMsPerSecond;
inline constexpr std::int32_t kLastHourOfDay = 23;
inline constexpr std::int32_t kLastMinuteOrSecond = 59;

struct HoursMinutesSeconds {
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;

  friend bool operator==(const HoursMinutesSeconds&, const HoursMinutesSeconds&) = default;
};

// Truncates toward zero, each part taking the sign of s; hours are not reduced to a day.
HoursMinutesSeconds SplitSeconds(std::int32_t s);

// Whether entered hours, minutes and seconds are each in their own range: hours not below zero
// (they have no upper bound of their own), minutes and seconds 0 to 59.
bool FieldsInRange(const HoursMinutesSeconds& entered);

// hours × 3600 + minutes × 60 + seconds, in 64 bits so that no entry can overflow it; callers
// check the result against their own limits.
std::int64_t TotalSeconds(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);
inline std::int64_t TotalSeconds(const HoursMinutesSeconds& hms) {
  return TotalSeconds(hms.hours, hms.minutes, hms.seconds);
}

// value in the 32-bit range of seconds, clamped at its ends.
std::int32_t ClampToSeconds(std::int64_t value);

// The delay until the time of day target, now being the current time of day: target − now when
// now is earlier, otherwise target − now + 86400 (equal times give a whole day). Neither argument
// is reduced to one day. A result outside 32 bits is clamped to its range.
std::int32_t SecondsUntil(std::int32_t target, std::int32_t now);

// The whole seconds in a delay, rounded down (so 999 ms read 0 and any delay below zero a negative
// count), clamped to 32 bits.
std::int32_t WholeSeconds(Delay delay);

// The whole seconds from now until due, rounded down as above.
inline std::int32_t WholeSecondsLeft(BootInstant due, BootInstant now) {
  return WholeSeconds(due - now);
}

// The time of day, in seconds after midnight, of a local date and time counted in milliseconds
// from 1970-01-01 00:00 local.
std::int32_t TimeOfDayOfLocal(std::int64_t localMs);

}  // namespace tavrin
