// SPDX-License-Identifier: GPL-3.0-or-later
// Running timers against the clocks: missed ticks after a stall or a suspend lose nothing, and a
// 時刻 timer follows the local clock when it is set or the zone changes, while 時間 timers measure
// elapsed time through all of it.
#include <cstdio>
#include <optional>
#include <ostream>
#include <vector>

#include "simple_support.h"
#include "standard_support.h"

namespace tavrin::test {
namespace {

using standard_ui::MainRow;
using standard_ui::StandardAlert;
using ::testing::Contains;
namespace listids = ids::list;

// An alert as it came: its text and the virtual instant it opened.
struct Seen {
  std::string text;
  std::int64_t atMs;
  friend bool operator==(const Seen&, const Seen&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.atMs << " ms: " << s.text;
  }
};

class ClockTest : public SimpleTest {
 protected:
  // Every box is answered at once; the alerts are kept with their instants.
  void RecordAlerts() {
    sim.SetFallbackStep([this](SimModal& m) {
      if (m.IsBox() && m.Text().rfind("***", 0) == 0) seen.push_back({m.Text(), sim.NowMs()});
      if (m.IsBox()) {
        m.Press((m.Type() & kMessageBoxButtonsMask) == MB_YESNO ? IDYES : IDOK);
      } else {
        m.Window().Click(listids::kCancel);
      }
    });
  }

  // The list editor's lines, read with the list open and closed with キャンセル.
  std::vector<std::string> ListLines(SimWindow& w) {
    std::vector<std::string> lines;
    sim.ExpectModal([&](SimModal& m) {
      lines = m.Window().ListLines(listids::kTimerList);
      m.Window().Click(listids::kCancel);
    });
    w.Click(mainids::kEditPause);
    return lines;
  }

  std::vector<Seen> seen;
};

// The program stops for 45 s five seconds after a simple 時間 timer of 0:2:0 started, or the
// machine sleeps for three hours with a standard 時間 timer of 4 h running. At the tick after it
// wakes every count, bar and the time to the next message are right, and the list editor opened and
// closed right after keeps each expiry to the millisecond.
TEST_F(ClockTest, AStallOrASuspendLosesNoTimeInTheCountsAndThePauseKeepsTheExpiry) {
  StandardTimers records;
  records[0] = InUse(TimerMode::Duration, 4 * 3600, "煮込み");
  WriteTimers(records);
  RecordAlerts();
  RunMain([&](SimWindow& w) {
    sim.Advance(300);  // starts fall between ticks
    w.Click(MainRow(0).startStop);
    Start(w, {TimerMode::Duration, 0, 2, 0, "お茶"});
    const std::int64_t started = sim.NowMs();

    sim.Advance(5 * kSecondMs);
    sim.Stall(45 * kSecondMs);  // one tick for the forty-five missed ones, as it runs again
    EXPECT_EQ(State().Simple()[0].remaining, 70);  // 120 s less 50 s, rounded down
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "1", "10"));
    sim.Advance(3 * kSecondMs);  // 53 s after the start
    EXPECT_THAT(ListLines(w), ElementsAre("お茶   時間  0 ：  2 ：  0   残り時間  0 ：  1 ：  7"));

    sim.Stall(3 * kHourMs);  // asleep: the simple timer ran out meanwhile, the standard one not
    EXPECT_THAT(seen, ElementsAre(Seen{SimpleAlert(TimerMode::Duration, "お茶", 0, 2, 0),
                                       started + 3 * kHourMs + 53 * kSecondMs}));
    const std::int64_t left = started + 4 * kHourMs - sim.NowMs();
    EXPECT_EQ(State().Standard()[0].remaining, WholeSeconds(Delay{left}));
    EXPECT_EQ(w.ProgressPos(MainRow(0).bar), 4 * 3600 - WholeSeconds(Delay{left}));
    EXPECT_EQ(w.ProgressRange(MainRow(0).bar), std::make_pair(0, 4 * 3600));

    // A simple timer started now and paused and resumed at once keeps its expiry exactly.
    sim.Advance(700);
    Start(w, {TimerMode::Duration, 0, 10, 0, "洗濯"});
    const std::int64_t laundryDue = sim.NowMs() + 10 * kMinuteMs;
    sim.Stall(90 * kSecondMs);
    ListLines(w);
    sim.Advance(4 * kHourMs);
    EXPECT_THAT(
        seen,
        ElementsAre(
            seen[0], Seen{SimpleAlert(TimerMode::Duration, "洗濯", 0, 10, 0), laundryDue},
            Seen{StandardAlert(TimerMode::Duration, "煮込み", 4, 0, 0), started + 4 * kHourMs}));
    w.PressEscape();
  });
}

// The wall clock or the zone moves at 06:10:00 under a 時刻 timer for 07:00:00 started at
// 06:00:00, on a standard row and in a simple slot, with a 時間 timer of two hours beside each.
struct Move {
  std::int64_t afterMs;  // from the previous move (the first from 06:10:00)
  std::int64_t clockMs;  // the wall clock steps by this
  std::optional<std::int32_t> zoneHours;
};

struct MoveCase {
  const char* name;
  std::vector<Move> moves;
  std::int64_t leftMs;  // from the last move until the 時刻 timers run out
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

const MoveCase kMoveCases[] = {
    {"Forward30Minutes", {{0, 30 * kMinuteMs, {}}}, 20 * kMinuteMs},
    {"BackOneHour", {{0, -kHourMs, {}}}, 1 * kHourMs + 50 * kMinuteMs},
    {"ForwardPastTheTarget", {{0, 2 * kHourMs, {}}}, 0},
    {"ZonePlusOneHour", {{0, 0, 10}}, 0},
    {"ZoneMinusNineHours", {{0, 0, 0}}, 9 * kHourMs + 50 * kMinuteMs},
    {"NoMove", {{0, 0, {}}}, 50 * kMinuteMs},
    {"TwoMovesInOneSecond",
     {{0, 30 * kMinuteMs, {}}, {400, -15 * kMinuteMs, {}}},
     35 * kMinuteMs - 400},
    {"TwoMovesAtOnceAreOneChange",
     {{0, 30 * kMinuteMs, {}}, {0, -15 * kMinuteMs, {}}},
     35 * kMinuteMs},
};

class ClockMoveTest : public ClockTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ClockMoveTest, ATimeOfDayRunsOutWhenTheLocalClockReachesItAndALengthStaysAsItWas) {
  const MoveCase& c = GetParam();
  StandardTimers records;
  records[0] = InUse(TimerMode::ClockTime, 7 * 3600, "朝");
  records[1] = InUse(TimerMode::Duration, 2 * 3600, "煮込み");
  WriteTimers(records);
  sim.SetLocalTime(6, 0, 0);
  RecordAlerts();
  RunMain([&](SimWindow& w) {
    const std::int64_t started = sim.NowMs();
    w.Click(MainRow(0).startStop);
    w.Click(MainRow(1).startStop);
    Start(w, {TimerMode::ClockTime, 7, 0, 0, "起床"});
    Start(w, {TimerMode::Duration, 2, 0, 0, "洗濯"});
    sim.Advance(10 * kMinuteMs);

    sim.ClearCalls();
    for (const Move& m : c.moves) {
      if (m.afterMs > 0) sim.Advance(m.afterMs);
      if (m.clockMs != 0 || !m.zoneHours) sim.MoveClock(m.clockMs);
      if (m.zoneHours) sim.SetZoneOffset(*m.zoneHours * 3600);
    }
    const std::int64_t moved = sim.NowMs();
    sim.Advance(0);  // the next turn of the loop hears of it
    const std::int64_t due = moved + c.leftMs;

    // Each 時刻 timer is aimed once, at once; the 時間 timers are not touched.
    const std::string period = " " + std::to_string(c.leftMs);
    const int aims = c.leftMs == 50 * kMinuteMs ? 0 : 1;  // no move: nothing to aim
    EXPECT_THAT(sim.Calls(), Contains("SetTimer 101" + period).Times(aims));
    EXPECT_THAT(sim.Calls(), Contains("SetTimer 1" + period).Times(aims));
    for (const std::string& call : sim.Calls()) {
      EXPECT_NE(call.rfind("SetTimer 102 ", 0), 0u) << call;
      EXPECT_NE(call.rfind("SetTimer 2 ", 0), 0u) << call;
    }

    if (c.leftMs > 0) {
      // The count, the bar and the display show the new distance before the next tick.
      const std::int32_t left = WholeSeconds(Delay{c.leftMs});
      const std::int32_t laundryLeft = WholeSeconds(Delay{started + 2 * kHourMs - sim.NowMs()});
      EXPECT_EQ(State().Standard()[0].remaining, left);
      EXPECT_EQ(State().Simple()[0].remaining, left);
      const std::int32_t runLength = std::max(3600, left);
      EXPECT_EQ(w.ProgressRange(MainRow(0).bar), std::make_pair(0, runLength));
      EXPECT_EQ(w.ProgressPos(MainRow(0).bar), runLength - left);
      const HoursMinutesSeconds next = SplitSeconds(std::min(left, laundryLeft));
      EXPECT_THAT(NextDisplay(w),
                  ElementsAre(std::to_string(next.hours), std::to_string(next.minutes),
                              std::to_string(next.seconds)));
      const HoursMinutesSeconds l = SplitSeconds(left);
      char shown[64];
      std::snprintf(shown, sizeof shown, "残り時間 %2d ： %2d ： %2d", l.hours, l.minutes,
                    l.seconds);
      EXPECT_THAT(ListLines(w), Contains(::testing::EndsWith(shown)));
    }

    sim.Advance(12 * kHourMs);
    std::vector<Seen> expected = {
        {StandardAlert(TimerMode::ClockTime, "朝", 7, 0, 0), due},
        {SimpleAlert(TimerMode::ClockTime, "起床", 7, 0, 0), due},
        {StandardAlert(TimerMode::Duration, "煮込み", 2, 0, 0), started + 2 * kHourMs},
        {SimpleAlert(TimerMode::Duration, "洗濯", 2, 0, 0), started + 2 * kHourMs},
    };
    EXPECT_THAT(seen, ::testing::UnorderedElementsAreArray(expected));
    w.PressEscape();
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrin::test
