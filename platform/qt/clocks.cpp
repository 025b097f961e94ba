// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/clocks.h"

#include <time.h>

#include <cerrno>
#include <ctime>

namespace tavrin::qt {
namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr long kNsPerMs = 1'000'000;

std::int64_t Milliseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * kMsPerSecond + t.tv_nsec / kNsPerMs;
}

// Whole seconds rounded down and the milliseconds left over, also before 1970.
std::int64_t FloorSeconds(std::int64_t ms) {
  return ms / kMsPerSecond - (ms % kMsPerSecond < 0 ? 1 : 0);
}

}  // namespace

std::int64_t BootTimeMs() {
  timespec t{};
  // Kernels without CLOCK_BOOTTIME also give the window timers the monotonic clock.
  if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) clock_gettime(CLOCK_MONOTONIC, &t);
  return Milliseconds(t);
}

platform::WallTime WallTimeNowFromSystem() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  const std::int64_t utcMs = Milliseconds(t);
  std::tm local{};
  const time_t seconds = t.tv_sec;
  if (localtime_r(&seconds, &local) == nullptr) return {utcMs, utcMs};
  return {utcMs, utcMs + static_cast<std::int64_t>(local.tm_gmtoff) * kMsPerSecond};
}

std::int64_t UtcOfLocalFromSystem(std::int64_t localMs) {
  const std::int64_t seconds = FloorSeconds(localMs);
  const std::int64_t rest = localMs - seconds * kMsPerSecond;
  // The local date and time, broken down as the calendar has it, then placed in the zone.
  const time_t asIfUtc = static_cast<time_t>(seconds);
  std::tm fields{};
  if (gmtime_r(&asIfUtc, &fields) == nullptr) return localMs;
  fields.tm_isdst = -1;
  errno = 0;
  const time_t utc = mktime(&fields);
  if (utc == static_cast<time_t>(-1) && errno != 0) return localMs;
  return static_cast<std::int64_t>(utc) * kMsPerSecond + rest;
}

}  // namespace tavrin::qt
