// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/time_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/instants.h"

namespace tavrin {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

constexpr std::int32_t At(int h, int m, int s) { return h * 3600 + m * 60 + s; }

TEST(SplitSecondsTest, SplitsWithoutReducingToADay) {
  struct Case {
    std::int32_t seconds;
    HoursMinutesSeconds expected;
  };
  const Case cases[] = {
      {0, {0, 0, 0}},
      {86399, {23, 59, 59}},
      {3661, {1, 1, 1}},
      {25 * 3600, {25, 0, 0}},
      {59, {0, 0, 59}},
      {60, {0, 1, 0}},
      {86400, {24, 0, 0}},
      // Negative lengths truncate toward zero, every part taking the sign.
      {-1, {0, 0, -1}},
      {-3661, {-1, -1, -1}},
      {kMax, {596523, 14, 7}},
      {kMin, {-596523, -14, -8}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitSeconds(c.seconds), c.expected) << c.seconds;
  }
}

TEST(SecondsUntilTest, CountsToTheNextOccurrenceOfTheTimeOfDay) {
  struct Case {
    std::int32_t target;
    std::int32_t now;
    std::int32_t expected;
  };
  const Case cases[] = {
      {At(10, 0, 0), At(9, 59, 59), 1},
      {At(10, 0, 0), At(10, 0, 0), 86400},  // the present second is a whole day away
      {At(10, 0, 0), At(10, 0, 1), 86399},
      {0, 86399, 1},
      {0, 0, 86400},
      {86399, 0, 86399},
      {At(25, 0, 0), At(13, 0, 0), At(12, 0, 0)},  // targets are not reduced to a day
      {At(48, 0, 0), 0, At(48, 0, 0)},
      // Out of every range: clamped, never undefined.
      {kMin, 86399, kMin + 1},
      {kMin, kMax, kMin},
      {kMax, 0, kMax},
      {kMax, kMax, 86400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsUntil(c.target, c.now), c.expected) << c.target << " at " << c.now;
  }
}

TEST(TimeOfDayTest, IsTheSecondOfTheLocalDay) {
  constexpr std::int64_t kDay = 86'400'000;
  EXPECT_EQ(TimeOfDayOfLocal(0), 0);
  EXPECT_EQ(TimeOfDayOfLocal(20'807 * kDay + At(10, 0, 1) * 1000LL + 999), At(10, 0, 1));
  EXPECT_EQ(TimeOfDayOfLocal(kDay - 1), 86399);
  EXPECT_EQ(TimeOfDayOfLocal(-1), 86399);  // before 1970 the day still starts at midnight
  EXPECT_EQ(TimeOfDayOfLocal(-kDay), 0);
}

// The tick's count: whole seconds left, rounded down, so a run of L seconds reads L - 1 anywhere
// in its first second after the start, and -1 just after its instant.
TEST(WholeSecondsLeftTest, RoundsDown) {
  struct Case {
    std::int64_t leftMs;
    std::int32_t expected;
  };
  const Case cases[] = {
      {120'000, 120},
      {119'999, 119},
      {119'000, 119},
      {1, 0},
      {0, 0},
      {-1, -1},
      {-1000, -1},
      {-1001, -2},
      {std::int64_t{kMax} * 1000 + 5000, kMax},
      {std::int64_t{kMin} * 1000 - 5000, kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeSecondsLeft(BootInstant{5'000'000 + c.leftMs}, BootInstant{5'000'000}),
              c.expected)
        << c.leftMs;
  }
}

TEST(TotalSecondsTest, NeverOverflows) {
  EXPECT_EQ(TotalSeconds(0, 5, 0), 300);
  EXPECT_EQ(TotalSeconds(23, 59, 59), 86399);
  EXPECT_EQ(TotalSeconds(kMax, kMax, kMax), std::int64_t{kMax} * 3661);
  EXPECT_EQ(TotalSeconds(kMin, 0, 0), std::int64_t{kMin} * 3600);
}

TEST(DelayOfSecondsTest, WidensBeforeMultiplying) {
  EXPECT_EQ(Delay::OfSeconds(0).ms, 0);
  EXPECT_EQ(Delay::OfSeconds(300).ms, 300000);
  EXPECT_EQ(Delay::OfSeconds(86400).ms, 86400000);
  EXPECT_EQ(Delay::OfSeconds(kMax).ms, std::int64_t{kMax} * 1000);
  EXPECT_EQ(Delay::OfSeconds(-1).ms, -1000);
}

}  // namespace
}  // namespace tavrin
