// SPDX-License-Identifier: GPL-3.0-or-later
// One run of a timer against the clocks: its start, the count and the arming at any instant, the
// re-aim after the wall clock or the zone moved (a daylight-saving gap and overlap among them),
// stalls and suspends, a pause and its resume, the journal's instants and the ends of the types.
#include "core/timer_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>

#include "core/time_arithmetic.h"

namespace tavrin {
namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int32_t kMaxSeconds = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinSeconds = std::numeric_limits<std::int32_t>::min();

// 2026-12-20 00:00 local; the boot clock started long before.
constexpr std::int64_t kMidnight = 20'807 * kMsPerDay;
constexpr std::int64_t kBoot = 3 * kMsPerDay;

constexpr std::int64_t At(int h, int m, int s) { return h * kHour + m * kMinute + s * kSecond; }

// A zone lookup whose local time is utc + offset, the offset changing when the local clock, on
// the offset before, reaches changeLocal. A larger offset after leaves a gap of local times that
// never show, read with the offset before (as the C library does); a smaller one an overlap that
// shows twice, of which the first showing counts.
struct Zone {
  std::int64_t offsetBefore = 9 * kHour;
  std::int64_t offsetAfter = 9 * kHour;
  std::int64_t changeLocal = std::numeric_limits<std::int64_t>::max() / 2;

  UtcInstant operator()(LocalInstant local) const {
    const std::int64_t gap = std::max<std::int64_t>(offsetAfter - offsetBefore, 0);
    const std::int64_t offset = local.ms < changeLocal + gap ? offsetBefore : offsetAfter;
    return UtcInstant{local.ms - offset};
  }
};

// The clocks at local time of day localOfDay on kMidnight's day, the boot clock bootMs.
ClockReading Reading(std::int64_t localOfDay, std::int64_t bootMs, const Zone& zone = {}) {
  const LocalInstant local{kMidnight + localOfDay};
  return {BootInstant{bootMs}, zone(local), local};
}

struct StartCase {
  const char* name;
  TimerMode mode;
  std::int64_t setting;
  std::int64_t localOfDay;
  std::int32_t left;   // whole seconds at the start
  std::int64_t dueMs;  // after the start
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class TimerRunStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(TimerRunStartTest, IsDueAfterItsLengthOrAtTheNextShowingOfItsTimeOfDay) {
  const StartCase& c = GetParam();
  const ClockReading now = Reading(c.localOfDay, kBoot);
  const TimerRun run = TimerRun::Start(c.mode, c.setting, now);
  EXPECT_EQ(run.Mode(), c.mode);
  EXPECT_EQ(run.SecondsLeftAt(now.boot), c.left);
  EXPECT_EQ(run.DelayAt(now.boot), Delay{c.dueMs});
  EXPECT_EQ(run.Due(), now.boot + Delay{c.dueMs});
  if (c.mode == TimerMode::ClockTime) {
    EXPECT_EQ(run.Target(), now.local + Delay{c.dueMs});
  } else {
    EXPECT_EQ(run.Target(), LocalInstant{});
  }
  // One second before it is due the count reads 0, and after it below zero.
  EXPECT_EQ(run.SecondsLeftAt(run.Due() - Delay{1}), 0);
  EXPECT_EQ(run.SecondsLeftAt(run.Due() + Delay{1}), -1);
  EXPECT_EQ(run.DelayAt(run.Due() + Delay{kSecond}), Delay{});
}

INSTANTIATE_TEST_SUITE_P(
    Starts, TimerRunStartTest,
    ::testing::Values(
        StartCase{"FiveMinutes", TimerMode::Duration, 300, At(10, 0, 0), 300, 300 * kSecond},
        StartCase{"LastSecondOfADay", TimerMode::Duration, 86399, At(23, 59, 59), 86399,
                  86399 * kSecond},
        StartCase{"LongestLength", TimerMode::Duration, kMaxSeconds, At(0, 0, 0), kMaxSeconds,
                  kMaxSeconds* kSecond},
        StartCase{"LengthBeyond32BitsCountsAtTheEnd", TimerMode::Duration, std::int64_t{1} << 40,
                  At(0, 0, 0), kMaxSeconds, (std::int64_t{1} << 40) * kSecond},
        StartCase{"NextSecond", TimerMode::ClockTime, At(10, 0, 1) / kSecond, At(10, 0, 0), 1,
                  kSecond},
        StartCase{"ThePresentSecondIsADayAway", TimerMode::ClockTime, At(10, 0, 0) / kSecond,
                  At(10, 0, 0) + 999, 86400, kMsPerDay},
        StartCase{"EarlierTimeIsTomorrow", TimerMode::ClockTime, At(7, 0, 0) / kSecond, At(8, 0, 0),
                  23 * 3600, 23 * kHour},
        StartCase{"PastMidnightReadsOn", TimerMode::ClockTime, At(25, 0, 0) / kSecond, At(13, 0, 0),
                  12 * 3600, 12 * kHour},
        StartCase{"TimeOfDayBeyond32BitsIsClamped", TimerMode::ClockTime, std::int64_t{1} << 40,
                  At(0, 0, 0), kMaxSeconds, kMaxSeconds* kSecond}),
    [](const auto& info) { return std::string(info.param.name); });

struct AimCase {
  const char* name;
  TimerMode mode;
  std::int64_t bootLater;   // boot clock since the start at 06:00:00 (a suspend counts)
  std::int64_t localLater;  // local clock since then, as now shown
  Zone zone;                // the zone now
  bool moved;
  bool targetPast;
  std::int64_t leftMs;  // until due, from now
};

void PrintTo(const AimCase& c, std::ostream* out) { *out << c.name; }

class TimerRunAimTest : public ::testing::TestWithParam<AimCase> {};

// Started at 06:00:00 in UTC+9: a 時刻 07:00:00 and a 時間 of one hour.
TEST_P(TimerRunAimTest, ATimeOfDayFollowsTheLocalClockAndALengthStays) {
  const AimCase& c = GetParam();
  const ClockReading start = Reading(At(6, 0, 0), kBoot);
  TimerRun run = TimerRun::Start(c.mode, 3600 * (c.mode == TimerMode::ClockTime ? 7 : 1), start);
  const TimerRun before = run;
  const LocalInstant local = start.local + Delay{c.localLater};
  const ClockReading now{start.boot + Delay{c.bootLater}, c.zone(local), local};

  const TimerRun::Aim aim = run.AimAgain(now, c.zone);
  EXPECT_EQ(aim.moved, c.moved);
  EXPECT_EQ(aim.targetPast, c.targetPast);
  EXPECT_EQ(run.Due() - now.boot, Delay{c.leftMs});
  EXPECT_EQ(run.Target(), before.Target());
  if (!c.moved) {
    EXPECT_EQ(run, before);
  }
}

constexpr Zone kTokyo{};
constexpr Zone kOneHourEast{10 * kHour, 10 * kHour};
constexpr Zone kOneHourWest{8 * kHour, 8 * kHour};
// Clocks go forward at 06:30 local: 06:30 to 07:30 never shows, and 07:00 is read as before, an
// hour after the start.
constexpr Zone kGap{9 * kHour, 10 * kHour, kMidnight + At(6, 30, 0)};
// Clocks go back at 07:30 local: 06:30 to 07:30 shows twice, and 07:00 is its first showing, an
// hour after the start.
constexpr Zone kOverlap{10 * kHour, 9 * kHour, kMidnight + At(7, 30, 0)};

INSTANTIATE_TEST_SUITE_P(
    ClockMoves, TimerRunAimTest,
    ::testing::Values(AimCase{"NothingMoved", TimerMode::ClockTime, 10 * kMinute, 10 * kMinute,
                              kTokyo, false, false, 50 * kMinute},
                      AimCase{"AStallOfFiveMinutes", TimerMode::ClockTime, 5 * kMinute, 5 * kMinute,
                              kTokyo, false, false, 55 * kMinute},
                      AimCase{"ClockSetForward", TimerMode::ClockTime, 10 * kMinute, 30 * kMinute,
                              kTokyo, true, false, 30 * kMinute},
                      AimCase{"ClockSetBack", TimerMode::ClockTime, 10 * kMinute, -50 * kMinute,
                              kTokyo, true, false, 110 * kMinute},
                      AimCase{"ClockJumpedOverTheTarget", TimerMode::ClockTime, 10 * kMinute,
                              2 * kHour, kTokyo, true, true, 0},
                      AimCase{"ClockJustAtTheTarget", TimerMode::ClockTime, 10 * kMinute, kHour,
                              kTokyo, true, true, 0},
                      AimCase{"ZoneMovedWest", TimerMode::ClockTime, 10 * kMinute, -50 * kMinute,
                              kOneHourWest, true, false, 110 * kMinute},
                      AimCase{"ZoneMovedEastPastTheTarget", TimerMode::ClockTime, 10 * kMinute,
                              70 * kMinute, kOneHourEast, true, true, 0},
                      AimCase{"DaylightSavingGap", TimerMode::ClockTime, 40 * kMinute,
                              100 * kMinute, kGap, false, false, 20 * kMinute},
                      AimCase{"DaylightSavingOverlapTakesTheFirstShowing", TimerMode::ClockTime,
                              40 * kMinute, 40 * kMinute, kOverlap, false, false, 20 * kMinute},
                      AimCase{"ASuspendPastTheTarget", TimerMode::ClockTime, 2 * kHour, 2 * kHour,
                              kTokyo, true, true, 0},
                      AimCase{"ALengthIgnoresTheClock", TimerMode::Duration, 10 * kMinute,
                              3 * kHour, kTokyo, false, false, 50 * kMinute},
                      AimCase{"ALengthIgnoresTheZone", TimerMode::Duration, 10 * kMinute,
                              70 * kMinute, kOneHourEast, false, false, 50 * kMinute}),
    [](const auto& info) { return std::string(info.param.name); });

struct PauseCase {
  const char* name;
  TimerMode mode;
  std::int64_t leftAtPause;  // 時間: what it had left when paused
  std::int64_t openFor;      // how long the list stayed open
  std::int64_t localMoved;   // how far the local clock was set meanwhile
  std::int64_t leftAfter;    // until due, from the resume
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.name; }

class TimerRunPauseTest : public ::testing::TestWithParam<PauseCase> {};

// A 時間 run paused at 06:00:00 with leftAtPause to go; a 時刻 run started then for 07:00:00.
TEST_P(TimerRunPauseTest, ALengthGoesOnWithWhatItHadAndATimeOfDayAimsAgain) {
  const PauseCase& c = GetParam();
  const ClockReading pause = Reading(At(6, 0, 0), kBoot);
  TimerRun run = c.mode == TimerMode::Duration
                     ? TimerRun::DueAfter(c.mode, Delay{c.leftAtPause}, {}, pause.boot)
                     : TimerRun::Start(c.mode, 7 * 3600, pause);
  run.Pause(pause.boot);
  EXPECT_TRUE(run.Paused());
  const ClockReading resume = Reading(At(6, 0, 0) + c.openFor + c.localMoved, kBoot + c.openFor);
  run.Resume(resume, Zone{});
  EXPECT_FALSE(run.Paused());
  EXPECT_EQ(run.Due() - resume.boot, Delay{c.leftAfter});
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, TimerRunPauseTest,
    ::testing::Values(PauseCase{"LengthKeepsItsTimeLeft", TimerMode::Duration, 90 * kSecond + 400,
                                10 * kMinute, 0, 90 * kSecond + 400},
                      PauseCase{"LengthIgnoresAClockSetMeanwhile", TimerMode::Duration,
                                90 * kSecond, kMinute, 3 * kHour, 90 * kSecond},
                      PauseCase{"LengthAlreadyDueRunsOutAtOnce", TimerMode::Duration, -3 * kSecond,
                                kMinute, 0, 0},
                      PauseCase{"LengthDueJustAsPaused", TimerMode::Duration, 0, kMinute, 0, 0},
                      PauseCase{"TimeOfDayCountsTheListsTime", TimerMode::ClockTime, 0,
                                10 * kMinute, 0, 50 * kMinute},
                      PauseCase{"TimeOfDayFollowsAClockSetMeanwhile", TimerMode::ClockTime, 0,
                                10 * kMinute, 20 * kMinute, 30 * kMinute},
                      PauseCase{"TimeOfDayPassedWhileOpenRunsOutAtOnce", TimerMode::ClockTime, 0,
                                2 * kHour, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimerRunJournalTest, TheWallClockInstantBringsTheSameRunBack) {
  const Zone zone;
  const ClockReading start = Reading(At(6, 0, 0), kBoot);
  for (const TimerMode mode : {TimerMode::Duration, TimerMode::ClockTime}) {
    SCOPED_TRACE(ToInt(mode));
    const TimerRun run = TimerRun::Start(mode, mode == TimerMode::Duration ? 600 : 7 * 3600, start);
    // Written a minute later: the instant is on the wall clock whatever the boot clock reads.
    const ClockReading written = Reading(At(6, 1, 0), kBoot + kMinute);
    const UtcInstant dueUtc = run.DueUtc(written);
    EXPECT_EQ(dueUtc, start.utc + (run.Due() - start.boot));
    // Read by a program whose boot clock starts afresh.
    const ClockReading read = Reading(At(6, 2, 0), 5 * kSecond);
    const UtcInstant due = TimerRun::WallDue(mode, dueUtc, run.Target(), zone);
    const TimerRun back = TimerRun::DueAfter(mode, due - read.utc, run.Target(), read.boot);
    EXPECT_EQ(back.SecondsLeftAt(read.boot), run.SecondsLeftAt(start.boot) - 120);
    EXPECT_EQ(back.Target(), run.Target());
  }
}

TEST(TimerRunJournalTest, ATimeOfDayIsDueAtItsTargetInTheZoneOfTheReadingProgram) {
  const LocalInstant target{kMidnight + At(7, 0, 0)};
  const UtcInstant written{12345};  // what the writing program's zone made of it
  EXPECT_EQ(TimerRun::WallDue(TimerMode::ClockTime, written, target, Zone{}),
            UtcInstant{target.ms - 9 * kHour});
  EXPECT_EQ(TimerRun::WallDue(TimerMode::ClockTime, written, target, kOneHourEast),
            UtcInstant{target.ms - 10 * kHour});
  EXPECT_EQ(TimerRun::WallDue(TimerMode::Duration, written, target, kOneHourEast), written);
  // Shown in local time: a 時刻 run's own target, a 時間 run's instant as the clock reads now.
  const ClockReading now = Reading(At(6, 0, 0), kBoot);
  EXPECT_EQ(TimerRun::LocalDue(TimerMode::ClockTime, written, target, now), target);
  EXPECT_EQ(TimerRun::LocalDue(TimerMode::Duration, now.utc + Delay{kHour}, target, now),
            now.local + Delay{kHour});
}

TEST(TimerRunEdgeTest, CountsClampAtTheEndsOf32Bits) {
  const BootInstant far{std::int64_t{1} << 62};
  const TimerRun run = TimerRun::DueAfter(TimerMode::Duration, Delay{}, {}, far);
  EXPECT_EQ(run.SecondsLeftAt(BootInstant{0}), kMaxSeconds);
  EXPECT_EQ(run.SecondsLeftAt(far + Delay{std::int64_t{1} << 61}), kMinSeconds);
  EXPECT_EQ(run.DelayAt(BootInstant{0}), Delay{far.ms});
  EXPECT_EQ(run.DelayAt(far + Delay{1}), Delay{});
}

}  // namespace
}  // namespace tavrin
