// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/time_arithmetic.h"

#include <algorithm>
#include <limits>

namespace tavrin {

// Converts between seconds, clock fields and milliseconds. Sums and differences are formed in 64
// bits; SecondsUntil and WholeSeconds then narrow through this clamp, so an extreme result stops
// at the end of the 32-bit range instead of wrapping.
std::int32_t ClampToSeconds(std::int64_t value) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
}

HoursMinutesSeconds SplitSeconds(std::int32_t s) {
  // C++ division already truncates toward zero with the remainder taking the dividend's sign.
  return {s / kSecondsPerHour, (s % kSecondsPerHour) / kSecondsPerMinute, s % kSecondsPerMinute};
}

bool FieldsInRange(const HoursMinutesSeconds& entered) {
  const auto minuteOrSecond = [](std::int32_t value) {
    return value >= 0 && value <= kLastMinuteOrSecond;
  };
  return entered.hours >= 0 && minuteOrSecond(entered.minutes) && minuteOrSecond(entered.seconds);
}

std::int64_t TotalSeconds(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
  return std::int64_t{hours} * kSecondsPerHour + std::int64_t{minutes} * kSecondsPerMinute +
         seconds;
}

std::int32_t SecondsUntil(std::int32_t target, std::int32_t now) {
  // Widening target first keeps the subtraction itself from overflowing. From 82800 (23:00) to
  // 3600 (01:00) it gives -79200, and the added day makes 7200.
  const std::int64_t delay = std::int64_t{target} - now;
  return ClampToSeconds(now < target ? delay : delay + kSecondsPerDay);
}

std::int32_t WholeSeconds(Delay delay) {
  const std::int64_t leftMs = delay.ms;
  // Division truncates toward zero; a negative remainder means the floor lies one lower.
  std::int64_t seconds = leftMs / kMsPerSecond;
  // For -1 ms the quotient is 0 and the remainder -1, giving -1; exactly -1000 ms has no remainder
  // and stays -1.
  if (leftMs % kMsPerSecond < 0) --seconds;
  return ClampToSeconds(seconds);
}

std::int32_t TimeOfDayOfLocal(std::int64_t localMs) {
  std::int64_t ms = localMs % kMsPerDay;
  // Before 1970 the remainder is negative: -1 ms becomes 86399999, which reads 86399, or 23:59:59.
  if (ms < 0) ms += kMsPerDay;
  return static_cast<std::int32_t>(ms / kMsPerSecond);
}

}  // namespace tavrin
