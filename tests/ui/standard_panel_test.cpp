// SPDX-License-Identifier: GPL-3.0-or-later
// The five standard rows of the main window: start and stop, start all, stop all, the progress
// bars, the expiry alert and the enabling of the buttons below the rows.
#include <string>
#include <utility>

#include "standard_support.h"

namespace tavrin::test::standard_ui {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Fixes both ends as std::int32_t, the type of the settings, so that bounds given as plain
// literals and as run lengths compare alike.
std::pair<std::int32_t, std::int32_t> Range(std::int32_t lower, std::int32_t upper) {
  return {lower, upper};
}

using StandardPanelTest = StandardTest;

TEST_F(StandardPanelTest, ShowsTheSettingsOfTheRowsInUseAtStartUp) {
  records[0] = InUse(TimerMode::ClockTime, 12 * 3600 + 34 * 60 + 56, "朝の会議");
  // 90061 seconds are 25 hours, 1 minute and 1 second. The panel does not reduce hours to a day,
  // although the editor would refuse such a value.
  records[2] = InUse(TimerMode::Duration, 25 * 3600 + 60 + 1, "tea");
  // A row in use without a title still shows its mode and numbers, which tells it from a row not
  // in use, where all five texts are empty.
  records[4] = InUse(TimerMode::Duration, 7);
  Start([&](SimWindow& w) {
    EXPECT_THAT(RowTexts(w, 0), ElementsAre("朝の会議", "時刻", "12", "34", "56"));
    EXPECT_THAT(RowTexts(w, 1), ElementsAre("", "", "", "", ""));
    EXPECT_THAT(RowTexts(w, 2), ElementsAre("tea", "時間", "25", "1", "1"));
    EXPECT_THAT(RowTexts(w, 3), ElementsAre("", "", "", "", ""));
    EXPECT_THAT(RowTexts(w, 4), ElementsAre("", "時間", "0", "0", "7"));
    for (int i = 0; i < kStandardTimerCount; ++i) {
      EXPECT_EQ(w.GetText(MainRow(i).startStop), texts::kStartLabel);
      EXPECT_EQ(w.ProgressPos(MainRow(i).bar), 0);
    }
    Quit(w);
  });
}

TEST_F(StandardPanelTest, StartStopOnARowNotInUseOnlySaysSo) {
  records[0] = InUse(TimerMode::Duration, 60);
  Start([&](SimWindow& w) {
    // Drops the calls made while the window opened, so that the exact list at the end starts with
    // the first click.
    sim.ClearCalls();
    for (int index : {1, 4}) {
      ExpectBox(texts::kTimerNotConfigured);
      w.Click(MainRow(index).startStop);
      EXPECT_EQ(w.GetText(MainRow(index).startStop), texts::kStartLabel);
      EXPECT_FALSE(w.HasTimer(StandardTimerId(index)));
      EXPECT_EQ(State().Standard()[index].running, 0);
    }
    EXPECT_TRUE(w.IsEnabled(mainids::kEditStandard));
    // Row 0 is in use and stopped, so there is still something to start. The two refused clicks
    // must leave all three buttons as they were.
    EXPECT_TRUE(w.IsEnabled(mainids::kStartAll));
    EXPECT_FALSE(w.IsEnabled(mainids::kStopAll));
    Quit(w);
  });
  const std::string box = "MessageBox " + std::string(texts::kTimerNotConfigured);
  // The list is exact: a box and its answer for each click, then the closing of the window. A
  // timer set or killed on the way would make it fail.
  EXPECT_THAT(sim.Calls(), ElementsAre(box, "Press 1", box, "Press 1", "EndModal 102 2"));
}

TEST_F(StandardPanelTest, ADurationRunsItsLengthFillsItsBarAndRaisesTheAlert) {
  records[1] = InUse(TimerMode::Duration, 300, "お茶");
  const mainids::MainRowIds& row = MainRow(1);
  Start([&](SimWindow& w) {
    w.Click(row.startStop);
    EXPECT_EQ(w.GetText(row.startStop), texts::kStopLabel);
    // The upper end is the run length in seconds, so the position of the bar is simply the number
    // of seconds gone by.
    EXPECT_EQ(w.ProgressRange(row.bar), Range(0, 300));
    EXPECT_EQ(w.ProgressPos(row.bar), 0);
    // The ids of the row timers begin at 101 for row 0, so row 1 has 102. One period spans the
    // whole run; the second by second progress does not come from this timer.
    EXPECT_EQ(w.TimerPeriod(102), 300 * kStdSecondMs);
    EXPECT_FALSE(w.IsEnabled(mainids::kEditStandard));
    EXPECT_TRUE(w.IsEnabled(mainids::kStopAll));
    EXPECT_FALSE(w.IsEnabled(mainids::kStartAll));  // every timer in use runs

    sim.Advance(60 * kStdSecondMs);
    EXPECT_EQ(w.ProgressPos(row.bar), 60);
    // 300 - 60 = 240, while the bar counts the other way and stands at 60.
    EXPECT_EQ(State().Standard()[1].remaining, 240);
    // The row shows the setting, never the time left.
    EXPECT_THAT(RowTexts(w, 1), ElementsAre("お茶", "時間", "0", "5", "0"));

    // The script runs while the box is open, which is the only time to see the state between the
    // expiry and the user's answer.
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(box.Text(), StandardAlert(TimerMode::Duration, "お茶", 0, 5, 0));
      // A range of 0 to 1 with position 1 shows a full bar whatever the run length was. Closing
      // the box sets the position to 0, which is the idle look.
      EXPECT_EQ(w.ProgressRange(row.bar), Range(0, 1));
      EXPECT_EQ(w.ProgressPos(row.bar), 1);
      EXPECT_EQ(w.GetText(row.startStop), texts::kStartLabel);
      EXPECT_TRUE(w.IsEnabled(mainids::kStartAll));
      // The row's timer is gone before the box opens, so it cannot fire a second time while the
      // user leaves the alert standing.
      EXPECT_FALSE(w.HasTimer(102));
      EXPECT_EQ(State().Standard()[1].running, 0);
      EXPECT_EQ(State().Alerting(), 1);
      EXPECT_EQ(w.TimerPeriod(kFlashTimer), 250);
      box.Advance(2 * kStdSecondMs);  // the tick goes on and no longer counts this timer
      EXPECT_EQ(State().Standard()[1].remaining, 0);
      EXPECT_EQ(w.ProgressPos(row.bar), 1);
      box.Press(IDOK);
    });
    // 60 seconds have passed already, so these 240 reach the end of the 300 exactly.
    sim.Advance(240 * kStdSecondMs);
    // Proves that the alert really came up. Without this, a box that never opened would leave the
    // checks in its script unrun.
    EXPECT_EQ(sim.PendingSteps(), 0u);
    EXPECT_EQ(w.ProgressRange(row.bar), Range(0, 1));
    EXPECT_EQ(w.ProgressPos(row.bar), 0);
    EXPECT_EQ(State().Alerting(), 0);
    EXPECT_FALSE(w.HasTimer(kFlashTimer));
    EXPECT_TRUE(w.IsEnabled(mainids::kEditStandard));
    EXPECT_FALSE(w.IsEnabled(mainids::kStopAll));
    EXPECT_THAT(RowTexts(w, 1), ElementsAre("お茶", "時間", "0", "5", "0"));

    // Pressing it again starts a new run.
    w.Click(row.startStop);
    EXPECT_EQ(w.TimerPeriod(102), 300 * kStdSecondMs);
    EXPECT_EQ(w.ProgressRange(row.bar), Range(0, 300));
    ExpectBox(texts::kStopMessages[1]);
    w.Click(row.startStop);
    Quit(w);
  });
}

struct ClockCase {
  const char* name;
  int targetHour, targetMinute, targetSecond;
  // Seconds from 10:00:00, the time the test sets, to the target.
  std::int32_t runLength;
};

class StandardClockTimeTest : public StandardTest,
                              public ::testing::WithParamInterface<ClockCase> {};

TEST_P(StandardClockTimeTest, RunsUntilTheTimeOfDayWithinTheNextDay) {
  const ClockCase& c = GetParam();
  // Set before the row is started, since the run length is measured from this time of day.
  sim.SetLocalTime(10, 0, 0);
  records[0] = InUse(TimerMode::ClockTime,
                     c.targetHour * 3600 + c.targetMinute * 60 + c.targetSecond, "alarm");
  const mainids::MainRowIds& row = MainRow(0);
  Start([&](SimWindow& w) {
    w.Click(row.startStop);
    EXPECT_EQ(State().Standard()[0].runLength, c.runLength);
    EXPECT_EQ(w.TimerPeriod(101), c.runLength * kStdSecondMs);
    EXPECT_EQ(w.ProgressRange(row.bar), Range(0, c.runLength));
    // Too short a run has no middle to look at: for one second the half would be 0. Odd lengths
    // round down, so 86399 is checked at 43199.
    if (c.runLength > 2) {
      sim.Advance(c.runLength / 2 * kStdSecondMs);
      EXPECT_EQ(w.ProgressPos(row.bar), c.runLength / 2);
    }
    ExpectBox(
        StandardAlert(TimerMode::ClockTime, "alarm", c.targetHour, c.targetMinute, c.targetSecond));
    // A whole run length on top of the half already spent, so the end is certainly passed. The
    // timer does not repeat, and one box is enough.
    sim.Advance(c.runLength * kStdSecondMs);
    EXPECT_EQ(sim.PendingSteps(), 0u);
    Quit(w);
  });
}

// The run length is target minus now, plus a day if that is not above zero. Now is 36000 seconds:
// 36001 gives 1, 35999 gives -1 and so 86399, an equal time gives 0 and so 86400, and midnight
// gives -36000 and so 50400, which is 14 hours.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardClockTimeTest,
    ::testing::Values(ClockCase{"ThePresentSecondIsAWholeDayAway", 10, 0, 0, 86400},
                      ClockCase{"OneSecondAheadIsOneSecond", 10, 0, 1, 1},
                      ClockCase{"OneSecondAgoIsADayLessASecond", 9, 59, 59, 86399},
                      ClockCase{"MidnightIsFourteenHoursAway", 0, 0, 0, 14 * 3600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandardPanelTest, StopSaysSoAfterTheStopAndThenEmptiesTheBarAndUpdatesTheButtons) {
  records[0] = InUse(TimerMode::Duration, 300);
  records[1] = InUse(TimerMode::Duration, 600);
  const mainids::MainRowIds& row = MainRow(0);
  Start([&](SimWindow& w) {
    w.Click(MainRow(0).startStop);
    w.Click(MainRow(1).startStop);
    sim.Advance(100 * kStdSecondMs);

    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(box.Text(), "タイマー No.1 をストップします。");
      EXPECT_FALSE(w.HasTimer(101));
      // The timer is stopped before the message opens, so it cannot run out while the user reads
      // it.
      EXPECT_EQ(State().Standard()[0].running, 0);
      EXPECT_EQ(w.GetText(row.startStop), texts::kStartLabel);
      EXPECT_EQ(w.ProgressPos(row.bar), 100);         // emptied only after the box
      EXPECT_FALSE(w.IsEnabled(mainids::kStartAll));  // updated only after the box
      box.Advance(5 * kStdSecondMs);                  // the other row counts on meanwhile
      // 100 seconds before the box and 5 while it is open.
      EXPECT_EQ(w.ProgressPos(MainRow(1).bar), 105);
      box.Press(IDOK);
    });
    w.Click(row.startStop);
    EXPECT_EQ(w.ProgressRange(row.bar), Range(0, 1));
    EXPECT_EQ(w.ProgressPos(row.bar), 0);
    // A stopped timer in use exists again, so there is something to start.
    EXPECT_TRUE(w.IsEnabled(mainids::kStartAll));
    // No.2 still runs: 編集 stays disabled and 一括ストップ enabled.
    EXPECT_FALSE(w.IsEnabled(mainids::kEditStandard));
    EXPECT_TRUE(w.IsEnabled(mainids::kStopAll));

    // A new start is a new run of the whole length, not what was left.
    w.Click(row.startStop);
    // 100 seconds of the first run were used up, yet the count begins at the full 300.
    EXPECT_EQ(State().Standard()[0].remaining, 300);
    EXPECT_EQ(w.ProgressRange(row.bar), Range(0, 300));
    // One second short of the end, to show that nothing fires early. Row 1 is then at 404 of its
    // 600 seconds and keeps running past the alert below.
    sim.Advance(299 * kStdSecondMs);
    EXPECT_EQ(sim.PendingSteps(), 0u);
    EXPECT_EQ(w.ProgressPos(row.bar), 299);
    // Answers the alert that the last second of row 0 raises. Its text is checked in the list at
    // the end.
    AcceptBoxes(1);
    sim.Advance(kStdSecondMs);
    EXPECT_EQ(sim.PendingSteps(), 0u);

    // Stopping the last one running gives 編集 back and disables 一括ストップ.
    ExpectBox(texts::kStopMessages[1]);
    w.Click(MainRow(1).startStop);
    EXPECT_TRUE(w.IsEnabled(mainids::kEditStandard));
    EXPECT_FALSE(w.IsEnabled(mainids::kStopAll));
    Quit(w);
  });
  EXPECT_THAT(sim.BoxTexts(),
              ElementsAre(texts::kStopMessages[0], StandardAlert(TimerMode::Duration, "", 0, 5, 0),
                          texts::kStopMessages[1]));
}

TEST_F(StandardPanelTest, StopAllStopsTheRunningTimersInOrderAndThenSaysSoOnce) {
  records[0] = InUse(TimerMode::Duration, 300);
  // In use but never started, so that stopping all has a row to pass over.
  records[1] = InUse(TimerMode::Duration, 300);
  // 0 means midnight here, a valid time of day, so the row runs for up to a whole day.
  records[2] = InUse(TimerMode::ClockTime, 0);
  Start([&](SimWindow& w) {
    w.Click(MainRow(0).startStop);
    w.Click(MainRow(2).startStop);
    sim.Advance(10 * kStdSecondMs);
    sim.ClearCalls();
    // Unlike the stop of a single row, the bars are emptied and the buttons updated before the
    // message opens, so all of it can be checked inside the box.
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(box.Text(), texts::kStopAllMessage);
      for (int index : {0, 2}) {
        EXPECT_EQ(State().Standard()[index].running, 0);
        EXPECT_EQ(w.GetText(MainRow(index).startStop), texts::kStartLabel);
        EXPECT_EQ(w.ProgressPos(MainRow(index).bar), 0);
      }
      EXPECT_TRUE(w.IsEnabled(mainids::kEditStandard));
      EXPECT_FALSE(w.IsEnabled(mainids::kStopAll));
      EXPECT_TRUE(w.IsEnabled(mainids::kStartAll));
      box.Press(IDOK);
    });
    w.Click(mainids::kStopAll);
    Quit(w);
  });
  // Must come with the order check below: if the second call were missing, the search for it would
  // give end() and the comparison would pass by mistake.
  EXPECT_THAT(sim.Calls(), ::testing::IsSupersetOf({"KillTimer 101", "KillTimer 103"}));
  const auto& calls = sim.Calls();
  EXPECT_LT(std::find(calls.begin(), calls.end(), "KillTimer 101"),
            std::find(calls.begin(), calls.end(), "KillTimer 103"));
  EXPECT_THAT(sim.Calls(), Not(Contains("KillTimer 102")));
  EXPECT_THAT(sim.BoxTexts(), ElementsAre(texts::kStopAllMessage));
}

TEST_F(StandardPanelTest, StartAllSaysSoFirstAndStartsOnlyTheStoppedTimersInUse) {
  sim.SetLocalTime(8, 0, 0);
  records[1] = InUse(TimerMode::Duration, 600);
  records[3] = InUse(TimerMode::ClockTime, 9 * 3600);
  Start([&](SimWindow& w) {
    w.Click(MainRow(1).startStop);
    sim.Advance(10 * kStdSecondMs);
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(box.Text(), texts::kStartAllMessage);
      // Row 3 has not been started yet: the message comes first and the starts follow once it is
      // closed.
      EXPECT_FALSE(w.HasTimer(104));
      box.Advance(60 * kStdSecondMs);  // the time of day is measured after the box
      box.Press(IDOK);
    });
    w.Click(mainids::kStartAll);
    // 9:00:00 less 8:01:10 leaves 3530 seconds: 10 passed before the click and 60 in the box.
    // Measuring before the box would give 3590.
    EXPECT_EQ(w.TimerPeriod(104), (3600 - 70) * kStdSecondMs);
    // 600 less the same 70 seconds. A restart would have put it back to 600.
    EXPECT_EQ(State().Standard()[1].remaining, 530);  // No.2 ran on untouched
    EXPECT_FALSE(w.IsEnabled(mainids::kStartAll));
    Quit(w);
  });
  // The single entry is the click on the row itself, 600 seconds in milliseconds. A second one
  // would mean that the running timer was started again.
  EXPECT_EQ(std::count(sim.Calls().begin(), sim.Calls().end(), "SetTimer 102 600000"), 1);
}

TEST_F(StandardPanelTest, StartAllWithNoTimerInUseOnlySaysSo) {
  Start([&](SimWindow& w) {
    sim.ClearCalls();
    ExpectBox(texts::kStartAllMessage);
    w.Click(mainids::kStartAll);
    // The button stays enabled with no row in use: it is disabled when all timers in use run, and
    // here there are none to run.
    EXPECT_TRUE(w.IsEnabled(mainids::kStartAll));
    EXPECT_TRUE(w.IsEnabled(mainids::kEditStandard));
    EXPECT_FALSE(w.IsEnabled(mainids::kStopAll));
    Quit(w);
  });
  EXPECT_THAT(sim.Calls(), Not(Contains(::testing::StartsWith("SetTimer"))));
}

TEST_F(StandardPanelTest, ATimerThatRunsOutDuringTheStartAllMessageIsStartedAgain) {
  records[0] = InUse(TimerMode::Duration, 5, "short");
  records[1] = InUse(TimerMode::Duration, 600);
  Start([&](SimWindow& w) {
    w.Click(MainRow(0).startStop);
    sim.ExpectModal([&](SimModal& box) {
      // Queued inside the script because the alert opens on top of the message, during the Advance
      // that follows.
      ExpectBox(StandardAlert(TimerMode::Duration, "short", 0, 0, 5));
      box.Advance(5 * kStdSecondMs);
      EXPECT_EQ(State().Standard()[0].running, 0);
      box.Press(IDOK);
    });
    w.Click(mainids::kStartAll);
    // Which timers to start is decided after the message is closed. Row 0 ran when the button was
    // clicked but is stopped by then, so it starts afresh.
    EXPECT_EQ(State().Standard()[0].running, 1);
    EXPECT_EQ(State().Standard()[1].running, 1);
    EXPECT_EQ(w.ProgressRange(MainRow(0).bar), Range(0, 5));
    Quit(w);
  });
}

TEST_F(StandardPanelTest, OnlyTheLastRunningTimersExpiryGivesEditBack) {
  records[0] = InUse(TimerMode::Duration, 10, "first");
  records[1] = InUse(TimerMode::Duration, 20, "second");
  Start([&](SimWindow& w) {
    w.Click(MainRow(0).startStop);
    w.Click(MainRow(1).startStop);
    ExpectBox(StandardAlert(TimerMode::Duration, "first", 0, 0, 10));
    // The first timer ends here and the second has 10 seconds left, which is why the editor stays
    // out of reach.
    sim.Advance(10 * kStdSecondMs);
    EXPECT_EQ(State().Alerting(), 0);
    EXPECT_FALSE(w.HasTimer(kFlashTimer));  // killed with every closed alert
    EXPECT_FALSE(w.IsEnabled(mainids::kEditStandard));
    EXPECT_TRUE(w.IsEnabled(mainids::kStopAll));

    ExpectBox(StandardAlert(TimerMode::Duration, "second", 0, 0, 20));
    sim.Advance(10 * kStdSecondMs);
    EXPECT_FALSE(w.HasTimer(kFlashTimer));
    EXPECT_TRUE(w.IsEnabled(mainids::kEditStandard));
    EXPECT_FALSE(w.IsEnabled(mainids::kStopAll));
    Quit(w);
  });
}

TEST_F(StandardPanelTest, ASecondExpiryDuringAnAlertNestsItsBoxOnTop) {
  records[0] = InUse(TimerMode::Duration, 10, "outer");
  // Two seconds longer than the other, so that it ends while the first alert is still open.
  records[1] = InUse(TimerMode::Duration, 12, "inner");
  Start([&](SimWindow& w) {
    w.Click(MainRow(0).startStop);
    w.Click(MainRow(1).startStop);
    sim.ExpectModal([&](SimModal& outer) {
      EXPECT_EQ(outer.Text(), StandardAlert(TimerMode::Duration, "outer", 0, 0, 10));
      ExpectBox(StandardAlert(TimerMode::Duration, "inner", 0, 0, 12));
      outer.Advance(2 * kStdSecondMs);
      // Closing the inner box, with nothing running any more, ended the flashing.
      EXPECT_EQ(State().Alerting(), 0);
      EXPECT_FALSE(w.HasTimer(kFlashTimer));
      EXPECT_EQ(w.ProgressPos(MainRow(0).bar), 1);  // the outer box is still open
      // The inner alert has been closed and its bar emptied, while the bar of the outer one stays
      // full: each bar waits for its own box.
      EXPECT_EQ(w.ProgressPos(MainRow(1).bar), 0);
      outer.Press(IDOK);
    });
    sim.Advance(10 * kStdSecondMs);
    EXPECT_EQ(w.ProgressPos(MainRow(0).bar), 0);
    EXPECT_TRUE(w.IsEnabled(mainids::kEditStandard));
    Quit(w);
  });
  // The flash timer is set by the first alert only. The second expiry finds the flashing under way
  // and does not set it again.
  EXPECT_EQ(std::count(sim.Calls().begin(), sim.Calls().end(), "SetTimer 1001 250"), 1);
}

TEST_F(StandardPanelTest, ADurationOfZeroFromTheFileStartsAndRunsOutAtOnce) {
  // The editor refuses a length of 0, but a file can still hold one, so the panel has to cope with
  // it.
  records[0] = InUse(TimerMode::Duration, 0, "zero");
  Start([&](SimWindow& w) {
    w.Click(MainRow(0).startStop);
    EXPECT_EQ(w.TimerPeriod(101), 0);
    // Both ends are 0, so the bar has no room to move.
    EXPECT_EQ(w.ProgressRange(MainRow(0).bar), Range(0, 0));
    ExpectBox(StandardAlert(TimerMode::Duration, "zero", 0, 0, 0));
    // The alert does not come from the click but from the timer, so time has to move on. One
    // millisecond is enough for a period of 0.
    sim.Advance(1);
    EXPECT_EQ(sim.PendingSteps(), 0u);
    EXPECT_FALSE(w.HasTimer(101));
    EXPECT_TRUE(w.IsEnabled(mainids::kEditStandard));
    Quit(w);
  });
}

TEST_F(StandardPanelTest, ASettingOfManyDaysFromTheFileGetsItsWholeDelay) {
  // The largest 32-bit value: 596523 hours, 14 minutes and 7 seconds.
  const std::int32_t kLargest = 2147483647;
  records[0] = InUse(TimerMode::Duration, kLargest);
  records[1] = InUse(TimerMode::Duration, 3 * 86400);
  Start([&](SimWindow& w) {
    EXPECT_THAT(RowTexts(w, 0), ElementsAre("", "時間", "596523", "14", "7"));
    w.Click(MainRow(0).startStop);
    w.Click(MainRow(1).startStop);
    // Widened before the multiplication: 2147483647000 milliseconds do not fit in 32 bits, and
    // neither the test nor the program may cut the product short.
    EXPECT_EQ(w.TimerPeriod(101), std::int64_t{kLargest} * 1000);
    EXPECT_EQ(w.TimerPeriod(102), std::int64_t{3} * 86400 * 1000);
    EXPECT_EQ(w.ProgressRange(MainRow(0).bar), Range(0, kLargest));
    // One day in, the three-day timer has two days left and the other one many years, so no alert
    // is due.
    sim.Advance(86400 * kStdSecondMs);
    EXPECT_EQ(sim.PendingSteps(), 0u);  // nothing ran out early
    EXPECT_EQ(w.ProgressPos(MainRow(0).bar), 86400);
    ExpectBox(texts::kStopAllMessage);
    w.Click(mainids::kStopAll);
    Quit(w);
  });
}

}  // namespace
}  // namespace tavrin::test::standard_ui
