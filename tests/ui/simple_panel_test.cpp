// SPDX-License-Identifier: GPL-3.0-or-later
// The simple timer panel: the entries and their checks, スタート, 停止, the status line, the time
// to the next message and the expiry of a simple timer.
#include "simple_support.h"

namespace tavrin::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using namespace mainids;

using SimplePanelTest = SimpleTest;

// The panel ignores its first three entry changes and counts them in EntryChangesSeen. The count
// stops at 3, so it reads the same after the user types; what shows that the fourth change was
// acted on is スタート going disabled.
TEST_F(SimplePanelTest, StartsWithZeroEntriesAndStartEnabledAfterAbsorbingTheFirstThreeChanges) {
  RunMain([&](SimWindow& w) {
    EXPECT_EQ(State().EntryChangesSeen(), 3);
    EXPECT_THAT(Entries(w), ElementsAre("", "0", "0", "0"));
    EXPECT_EQ(State().EntryComplete(), 1);
    EXPECT_TRUE(w.IsEnabled(kStart));
    // The helper also expects 停止 and the pause-and-edit button to agree, so each call checks both.
    EXPECT_FALSE(SimpleCommandsEnabled(w));
    EXPECT_EQ(w.GetCheck(kClockTimeRadio), BST_CHECKED);
    EXPECT_EQ(w.GetText(kStatusLine), "");
    // The next change is the user's, and it counts.
    w.Type(kEntryHours, "123");
    EXPECT_FALSE(w.IsEnabled(kStart));
    EXPECT_EQ(State().EntryChangesSeen(), 3);
    w.PressEscape();
  });
}

TEST_F(SimplePanelTest, AThirdDigitInAnyEntryDisablesStartUntilEveryEntryIsShortAgain) {
  RunMain([&](SimWindow& w) {
    for (const int entry : {kEntryHours, kEntryMinutes, kEntrySeconds}) {
      SCOPED_TRACE(entry);
      w.Type(entry, "12");
      EXPECT_TRUE(w.IsEnabled(kStart));
      w.Type(entry, "123");
      EXPECT_FALSE(w.IsEnabled(kStart));
      w.Type(entry, "12");
      EXPECT_TRUE(w.IsEnabled(kStart));
    }
    // Two entries are made too long and only one is shortened, which tells a check over all
    // entries from one that looks just at the entry that changed.
    w.Type(kEntryHours, "100");
    w.Type(kEntrySeconds, "100");
    w.Type(kEntryHours, "1");
    EXPECT_FALSE(w.IsEnabled(kStart));  // seconds are still too long
    w.Type(kEntrySeconds, "1");
    EXPECT_TRUE(w.IsEnabled(kStart));
    w.PressEscape();
  });
}

// An empty entry is not too long, so スタート stays enabled and the gap shows only in EntryComplete.
// Pressing it then raises two boxes in a row, arms nothing and keeps what was typed, including the
// empty seconds.
TEST_F(SimplePanelTest, AnEmptiedEntryLeavesStartEnabledAndIsReportedTwiceOnStart) {
  RunMain([&](SimWindow& w) {
    Fill(w, {TimerMode::Duration, 0, 5, 0, "お茶"});
    w.Type(kEntrySeconds, "");
    EXPECT_TRUE(w.IsEnabled(kStart));
    EXPECT_EQ(State().EntryComplete(), 0);
    // Drops what Fill logged, so the box count below covers the click alone.
    sim.ClearCalls();
    ExpectBox("整数を入力してください。");
    ExpectBox("数値を入力してください。");
    w.Click(kStart);
    EXPECT_EQ(sim.BoxTexts().size(), 2u);
    EXPECT_THAT(ArmedSlotTimers(w), IsEmpty());
    EXPECT_THAT(Entries(w), ElementsAre("お茶", "0", "5", ""));
    EXPECT_FALSE(SimpleCommandsEnabled(w));
    EXPECT_EQ(w.GetText(kStatusLine), "");
    w.PressEscape();
  });
}

// With no mode chosen, an emptied entry still raises the integer message first, but the second box
// is the OnStart failure and not the number message of the test above. Once the entry is filled,
// the OnStart failure comes alone, which makes three boxes over the two clicks.
TEST_F(SimplePanelTest, WithNeitherModeCheckedStartSaysSoBeforeLookingAtTheNumbers) {
  RunMain([&](SimWindow& w) {
    w.SetCheck(kClockTimeRadio, BST_UNCHECKED);
    w.Type(kEntryMinutes, "");
    ExpectBox("整数を入力してください。");
    ExpectBox("OnStartで異常が発生しました。");
    w.Click(kStart);
    w.Type(kEntryMinutes, "5");
    ExpectBox("OnStartで異常が発生しました。");
    w.Click(kStart);
    EXPECT_EQ(sim.BoxTexts().size(), 3u);
    EXPECT_THAT(ArmedSlotTimers(w), IsEmpty());
    EXPECT_THAT(Entries(w), ElementsAre("", "0", "5", "0"));
    w.PressEscape();
  });
}

// Also the answer to a length of zero, not just to one of 24 hours or more.
constexpr std::string_view kBeyondOneDay =
    "入力された値がおかしいです。\n入力できる最大時間は24時間です。";
// Comes up only when the total length has passed, as with 90 minutes: 5400 seconds fit in a day,
// but the minutes entry exceeds 59.
constexpr std::string_view kFieldOutOfRange =
    "入力された値がおかしいです。\n1つの入力欄が23時間、59分、59秒を超えている可能性があります。";

// One start: the clock reads `now`; `refusal` is the message expected, or empty for a start that
// arms slot 0 with `delayMs`.
struct StartCase {
  const char* name;
  // The rows leave the title empty; the test fills in the same one for each case.
  Entry entry;
  int nowH, nowM, nowS;
  // An empty text selects the arming branch of the test, so a row that expects a refusal must name
  // its message.
  std::string_view refusal;
  // Not read for a refused start; those rows hold 0.
  std::int64_t delayMs;
};

// A ClockTime delay is the entered time minus the clock, plus a day when negative: 9:59:59 at
// 10:00:00 gives -1, hence 86399 seconds. An hour above 23 means the next day, so 25:00 at 13:00
// is 90000 - 46800 = 43200 seconds, or 12 hours, while 37:00 at 10:00 is 27 hours and refused. A
// difference of exactly 0 is refused, not taken as a full day. The row with 24 hours and 90
// minutes breaks both rules and gets the length message alone.
const StartCase kStartCases[] = {
    {"nothing", {TimerMode::Duration, 0, 0, 0}, 10, 0, 0, kBeyondOneDay, 0},
    {"longest duration", {TimerMode::Duration, 23, 59, 59}, 10, 0, 0, "", 86399 * kSecondMs},
    {"a whole day", {TimerMode::Duration, 24, 0, 0}, 10, 0, 0, kBeyondOneDay, 0},
    {"ninety minutes", {TimerMode::Duration, 0, 90, 0}, 10, 0, 0, kFieldOutOfRange, 0},
    {"75 seconds", {TimerMode::Duration, 0, 0, 75}, 10, 0, 0, kFieldOutOfRange, 0},
    {"length checked first", {TimerMode::Duration, 24, 90, 0}, 10, 0, 0, kBeyondOneDay, 0},
    {"now", {TimerMode::ClockTime, 10, 0, 0}, 10, 0, 0, kBeyondOneDay, 0},
    {"a second ago", {TimerMode::ClockTime, 9, 59, 59}, 10, 0, 0, "", 86399 * kSecondMs},
    {"a second ahead", {TimerMode::ClockTime, 10, 0, 1}, 10, 0, 0, "", kSecondMs},
    {"past midnight", {TimerMode::ClockTime, 25, 0, 0}, 13, 0, 0, "", 12 * kHourMs},
    {"sixty minutes", {TimerMode::ClockTime, 10, 60, 0}, 10, 0, 0, kFieldOutOfRange, 0},
    {"beyond a day", {TimerMode::ClockTime, 37, 0, 0}, 10, 0, 0, kBeyondOneDay, 0},
};

TEST_F(SimplePanelTest, StartChecksTheLengthThenEachEntryAndArmsTheFirstSlotWithTheDelay) {
  RunMain([&](SimWindow& w) {
    for (const StartCase& c : kStartCases) {
      SCOPED_TRACE(c.name);
      Entry entry = c.entry;
      entry.title = "チェック";
      // Needed because a refused case expects StatusShown to be 0, and "a whole day" comes right
      // after a case that started.
      sim.Advance(kStatusPeriodMs);  // the last start's status line is gone
      // Set after the advance, which would otherwise carry the clock past the time the row asks
      // for.
      sim.SetLocalTime(c.nowH, c.nowM, c.nowS);
      sim.ClearCalls();
      if (!c.refusal.empty()) {
        ExpectBox(c.refusal);
        Start(w, entry);
        EXPECT_EQ(sim.BoxTexts().size(), 1u);
        EXPECT_THAT(ArmedSlotTimers(w), IsEmpty());
        // A refusal leaves the entries as typed, so the user can correct them; an accepted start
        // resets them.
        EXPECT_THAT(Entries(w),
                    ElementsAre("チェック", std::to_string(entry.hours),
                                std::to_string(entry.minutes), std::to_string(entry.seconds)));
        EXPECT_FALSE(SimpleCommandsEnabled(w));
        EXPECT_EQ(State().StatusShown(), 0);
        continue;
      }
      Start(w, entry);
      EXPECT_THAT(sim.BoxTexts(), IsEmpty());
      EXPECT_EQ(w.TimerPeriod(SimpleTimerId(0)), c.delayMs);
      const SimpleTimer& slot = State().Simple()[0];
      EXPECT_EQ(slot.active, 1);
      EXPECT_EQ(slot.mode, entry.mode);
      EXPECT_EQ(slot.title, *Cp932Text::FromUtf8("チェック"));
      // A ClockTime keeps the time of day entered, not the delay.
      EXPECT_EQ(slot.setting, entry.mode == TimerMode::Duration
                                  ? c.delayMs / kSecondMs
                                  : entry.hours * 3600 + entry.minutes * 60 + entry.seconds);
      EXPECT_EQ(slot.remaining, c.delayMs / kSecondMs);
      EXPECT_EQ(slot.listOrder, 0);
      EXPECT_EQ(State().SimpleCount(), 1);
      EXPECT_TRUE(SimpleCommandsEnabled(w));
      // Stopping frees slot 0 and brings the count back to 0; without it the next accepted case
      // would land in slot 1 and fail the checks on slot 0.
      ExpectBox("追加型を簡易タイマーストップします。");
      w.Click(kStop);
    }
    w.PressEscape();
  });
}

// Follows one timer from start to finish. The expiry has two halves: the slot is released before
// the box opens, and the count, the flashing and the buttons are settled after it closes.
TEST_F(SimplePanelTest, AStartShowsItsStatusResetsTheEntriesAndRunsOutWithItsAlert) {
  RunMain([&](SimWindow& w) {
    w.Enable(kStartAll, false);  // to see the expiry enable it
    Start(w, {TimerMode::Duration, 0, 0, 3, "お茶"});
    EXPECT_EQ(w.GetText(kStatusLine), "スタートしました。");
    EXPECT_EQ(State().StatusShown(), 1);
    EXPECT_EQ(w.TimerPeriod(kStatusTimer), 3000);
    EXPECT_THAT(Entries(w), ElementsAre("", "0", "0", "0"));
    EXPECT_EQ(State().EntryComplete(), 1);
    EXPECT_TRUE(SimpleCommandsEnabled(w));
    EXPECT_EQ(w.GetCheck(kDurationRadio), BST_CHECKED);  // the mode stays as chosen
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "0", "3"));
    sim.Advance(1000);
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "0", "2"));

    // Queued before the clock moves, since the box opens inside Advance; the body runs while it is
    // open and sees the state between the two halves.
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(box.Text(), SimpleAlert(TimerMode::Duration, "お茶", 0, 0, 3));
      EXPECT_EQ(box.Platform().NowMs(), 3000);
      EXPECT_EQ(State().Alerting(), 1);
      EXPECT_TRUE(w.HasTimer(kFlashTimer));
      EXPECT_THAT(ActiveSlots(), IsEmpty());
      EXPECT_EQ(State().SimpleCount(), 1);  // still counted while its box is open
      EXPECT_THAT(NextDisplay(w), ElementsAre("0", "0", "0"));
      box.Press(IDOK);
    });
    // One second has already passed, so this reaches the 3000 ms at which the timer is due.
    sim.Advance(2000);
    // Proves that the box opened; otherwise the checks queued for it would have been skipped
    // unnoticed.
    EXPECT_EQ(sim.PendingSteps(), 0u);
    EXPECT_EQ(State().SimpleCount(), 0);
    EXPECT_EQ(State().Alerting(), 0);
    EXPECT_FALSE(w.HasTimer(kFlashTimer));
    EXPECT_FALSE(w.HasTimer(SimpleTimerId(0)));
    EXPECT_FALSE(SimpleCommandsEnabled(w));
    EXPECT_TRUE(w.IsEnabled(kStartAll));
    // The status period is also 3000 ms from the same start, so the line has emptied by now.
    EXPECT_EQ(w.GetText(kStatusLine), "");
    w.PressEscape();
  });
}

TEST_F(SimplePanelTest, AClockTimePastMidnightRunsOutTwelveHoursLaterShowingTheTimeEntered) {
  RunMain([&](SimWindow& w) {
    sim.SetLocalTime(13, 0, 0);
    Start(w, {TimerMode::ClockTime, 25, 0, 0, "夜"});
    // Stops one millisecond short of the twelve hours, so the later advance by 1 pins the expiry
    // to the exact millisecond.
    sim.Advance(12 * kHourMs - 1);
    EXPECT_THAT(sim.BoxTexts(), IsEmpty());
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(box.Text(), SimpleAlert(TimerMode::ClockTime, "夜", 25, 0, 0));
      // The local clock reads 1:00 here, yet the alert shows 25 as entered.
      EXPECT_EQ(box.Platform().LocalSecondsOfDay(), 1 * 3600);
      box.Press(IDOK);
    });
    sim.Advance(1);
    EXPECT_EQ(sim.PendingSteps(), 0u);
    w.PressEscape();
  });
}

TEST_F(SimplePanelTest, AnEmptyTitleLeavesTheTitleLineOfTheAlertEmpty) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 1, 0, ""});
    // Three line breaks in a row: two after the heading and one that ends the empty title line.
    ExpectBox("***時間のタイマー***\n\n\n0 ： 1 ： 0 が終了しました。");
    sim.Advance(kMinuteMs);
    EXPECT_EQ(sim.PendingSteps(), 0u);
    w.PressEscape();
  });
}

TEST_F(SimplePanelTest, TheFiftyFirstStartIsRefusedButResetsTheEntriesAndRefreshesTheDisplay) {
  RunMain([&](SimWindow& w) {
    // No time passes between these starts, and they fill slots 0 to 49.
    for (int i = 0; i < kSimpleTimerCount; ++i) Start(w, {TimerMode::Duration, 1, 0, 0});
    EXPECT_EQ(ArmedSlotTimers(w).size(), 50u);
    sim.Advance(3000);  // the status line empties
    // Changes only the count shown, not the armed timer. The other slots have 3597 seconds left,
    // so a display of 0:0:5 after the refusal proves that it was recomputed, and that the refused
    // 10 seconds did not matter.
    State().Simple()[7].remaining = 5;
    sim.ClearCalls();
    ExpectBox("タイマーの総数の限界を超えています。\n追加型簡易タイマーは50個までしかできません。");
    Start(w, {TimerMode::Duration, 0, 0, 10, "51"});
    EXPECT_EQ(sim.BoxTexts().size(), 1u);
    EXPECT_EQ(State().SimpleCount(), 50);
    for (int i = 0; i < kSimpleTimerCount; ++i) {
      // The period is the one each slot was armed with, so an unchanged hour shows that the
      // refused start re-armed none of them.
      EXPECT_EQ(w.TimerPeriod(SimpleTimerId(i)), kHourMs) << i;
    }
    EXPECT_THAT(Entries(w), ElementsAre("", "0", "0", "0"));
    EXPECT_TRUE(SimpleCommandsEnabled(w));
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "0", "5"));
    EXPECT_EQ(w.GetText(kStatusLine), "");  // nothing started, nothing said
    EXPECT_FALSE(w.HasTimer(kStatusTimer));
    w.PressEscape();
  });
}

// The second start at 2000 ms restarts the three seconds, so the text lasts until 5000 ms: still
// there at 4999, gone one millisecond later. Without the restart it would vanish at 3000.
TEST_F(SimplePanelTest, TheStatusLineStaysThreeSecondsAfterTheLatestStart) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 10, 0});
    sim.Advance(2000);
    sim.ClearCalls();
    Start(w, {TimerMode::Duration, 0, 10, 0});
    EXPECT_THAT(sim.Calls(), Contains("KillTimer 1002"));
    sim.Advance(2999);
    EXPECT_EQ(w.GetText(kStatusLine), "スタートしました。");
    EXPECT_EQ(State().StatusShown(), 1);
    sim.Advance(1);
    EXPECT_EQ(w.GetText(kStatusLine), "");
    EXPECT_EQ(State().StatusShown(), 0);
    EXPECT_FALSE(w.HasTimer(kStatusTimer));
    w.PressEscape();
  });
}

// Slots keep their index and only listOrder closes up: when B leaves, C stays in slot 2 but goes
// from place 2 to place 1. The count lags behind and stays at 3 until the box closes.
TEST_F(SimplePanelTest, WhenTheMiddleOfThreeRunsOutTheLaterOneMovesUpBeforeTheBox) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 10, 0, "A"});
    Start(w, {TimerMode::Duration, 0, 0, 5, "B"});
    Start(w, {TimerMode::Duration, 0, 20, 0, "C"});
    EXPECT_THAT(ListOrders(), ElementsAre(0, 1, 2));
    EXPECT_EQ(State().SimpleCount(), 3);
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "0", "5"));

    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(box.Text(), SimpleAlert(TimerMode::Duration, "B", 0, 0, 5));
      EXPECT_THAT(ActiveSlots(), ElementsAre(0, 2));
      EXPECT_THAT(ListOrders(), ElementsAre(0, 1));
      EXPECT_EQ(State().SimpleCount(), 3);
      box.Press(IDOK);
    });
    sim.Advance(5000);
    EXPECT_EQ(State().SimpleCount(), 2);
    EXPECT_THAT(ListOrders(), ElementsAre(0, 1));
    EXPECT_TRUE(SimpleCommandsEnabled(w));
    EXPECT_FALSE(w.HasTimer(kFlashTimer));  // killed although simple timers are left
    EXPECT_EQ(State().Alerting(), 0);
    // The expiry leaves zeros in the display although A and C still run. The next tick, at 6000
    // ms, shows A's 600 - 6 = 594 seconds as 0:9:54.
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "0", "0"));  // until the next tick
    sim.Advance(1000);
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "9", "54"));
    w.PressEscape();
  });
}

// When the two-second timer ends, the one in slot 1 moves to place 0. The new start takes the
// lowest free slot, 0, but goes last in the list with the count of 1 as its place, so the places
// in index order read 1, 0.
TEST_F(SimplePanelTest, AFreedSlotIsTakenAgainWithTheCurrentCountAsItsPlace) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 0, 2});
    Start(w, {TimerMode::Duration, 1, 0, 0});
    sim.AnswerNextBox(IDOK);
    sim.Advance(2000);
    Start(w, {TimerMode::Duration, 0, 30, 0});
    EXPECT_EQ(w.TimerPeriod(SimpleTimerId(0)), 30 * kMinuteMs);
    EXPECT_EQ(w.TimerPeriod(SimpleTimerId(1)), kHourMs);
    EXPECT_FALSE(w.HasTimer(SimpleTimerId(2)));
    EXPECT_THAT(ListOrders(), ElementsAre(1, 0));
    EXPECT_EQ(State().SimpleCount(), 2);
    w.PressEscape();
  });
}

TEST_F(SimplePanelTest, NestedAlertsEachLowerTheCountWhenTheirOwnBoxCloses) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 0, 2, "一"});
    Start(w, {TimerMode::Duration, 0, 0, 4, "二"});
    sim.ClearCalls();
    // The first box opens at 2000 ms and is held open for two more seconds, so the second timer
    // falls due at 4000 ms inside it. Closing the inner box takes the count from 2 to 1, closing
    // the outer one from 1 to 0.
    sim.ExpectModal([&](SimModal& outer) {
      EXPECT_EQ(outer.Text(), SimpleAlert(TimerMode::Duration, "一", 0, 0, 2));
      // Queued from inside the outer box so that it answers the one that opens during the advance
      // below.
      sim.ExpectModal([&](SimModal& inner) {
        EXPECT_EQ(inner.Text(), SimpleAlert(TimerMode::Duration, "二", 0, 0, 4));
        EXPECT_EQ(State().SimpleCount(), 2);
        EXPECT_EQ(State().Alerting(), 1);
        inner.Press(IDOK);
      });
      outer.Advance(2000);
      EXPECT_EQ(State().SimpleCount(), 1);  // the outer one is still counted
      EXPECT_EQ(State().Alerting(), 0);     // but the flashing has stopped
      EXPECT_FALSE(w.HasTimer(kFlashTimer));
      // Both timers have run out, but the count is still 1 and the buttons stay enabled until the
      // outer box closes.
      EXPECT_TRUE(SimpleCommandsEnabled(w));
      outer.Press(IDOK);
    });
    sim.Advance(2000);
    EXPECT_EQ(sim.PendingSteps(), 0u);
    EXPECT_EQ(State().SimpleCount(), 0);
    EXPECT_FALSE(w.HasTimer(kFlashTimer));
    EXPECT_FALSE(SimpleCommandsEnabled(w));
    // Logged a single time, so the nested alert did not arm it again.
    EXPECT_THAT(sim.Calls(), Contains("SetTimer 1001 250").Times(1));
    w.PressEscape();
  });
}

TEST_F(SimplePanelTest, StopEndsEveryTimerBeforeItsMessageAndLeavesTheStatusLine) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 1, 0});
    Start(w, {TimerMode::ClockTime, 23, 0, 0});
    sim.Advance(1000);
    // Typed after the starts, because each accepted start resets the entries; the text must
    // survive the stop.
    w.Type(kEntryTitle, "次");
    // Checking from inside the box shows that timers, count, display and buttons are all cleared
    // before the message appears, not after it is answered.
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(box.Text(), "追加型を簡易タイマーストップします。");
      EXPECT_THAT(ArmedSlotTimers(w), IsEmpty());
      EXPECT_THAT(ActiveSlots(), IsEmpty());
      EXPECT_EQ(State().SimpleCount(), 0);
      EXPECT_THAT(NextDisplay(w), ElementsAre("0", "0", "0"));
      EXPECT_FALSE(SimpleCommandsEnabled(w));
      box.Press(IDOK);
    });
    w.Click(kStop);
    EXPECT_EQ(w.GetText(kEntryTitle), "次");
    EXPECT_EQ(w.GetText(kStatusLine), "スタートしました。");
    // Both starts were at 0 ms, so 1000 + 2000 completes their status period: the stop neither cut
    // it short nor extended it.
    sim.Advance(2000);
    EXPECT_EQ(w.GetText(kStatusLine), "");
    EXPECT_THAT(sim.BoxTexts(),
                ElementsAre("追加型を簡易タイマーストップします。"));  // nothing ran out
    // The next start takes slot 0 again, first in the list.
    Start(w, {TimerMode::Duration, 0, 0, 30});
    EXPECT_THAT(ActiveSlots(), ElementsAre(0));
    EXPECT_THAT(ListOrders(), ElementsAre(0));
    w.PressEscape();
  });
}

// A simple timer started from outside the panel (a snooze, a command) takes the panel's own path:
// its checks and messages, the first free slot, the journal, the status text and the time to the
// next message, and leaves what the user is typing in the entries alone.
TEST_F(SimplePanelTest, AStartFromOutsideGoesThroughThePanelsChecksAndLeavesTheEntries) {
  // Fixes the clock at 10:00:00 for the ClockTime start below; no simulated time passes in this
  // test, so the delays come out exact.
  sim.SetLocalTime(10, 0, 0);
  RunMain([&](SimWindow& w) {
    w.Type(kEntryMinutes, "12");
    // The 300 seconds come from the argument and not from the 12 minutes waiting in the entry, so
    // the display reads 0:5:0.
    EXPECT_TRUE(State().Window().StartSimpleTimer(TimerMode::Duration, 300, Cp932Text()));
    EXPECT_EQ(State().Simple()[0].active, 1);
    EXPECT_EQ(State().Simple()[0].remaining, 300);
    EXPECT_EQ(State().SimpleCount(), 1);
    EXPECT_EQ(w.GetText(kStatusLine), texts::kStarted);
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "5", "0"));
    EXPECT_TRUE(SimpleCommandsEnabled(w));
    EXPECT_EQ(w.GetText(kEntryMinutes), "12");

    // The argument is a time of day, not a delay: 36005 is stored as the setting, and 36005 -
    // 36000 leaves 5 seconds. Being nearer than the 300 seconds of the first, it takes over the
    // display.
    EXPECT_TRUE(State().Window().StartSimpleTimer(TimerMode::ClockTime, 10 * 3600 + 5,
                                                  *Cp932Text::FromUtf8("会議")));
    EXPECT_EQ(State().Simple()[1].remaining, 5);
    EXPECT_EQ(State().Simple()[1].setting, 10 * 3600 + 5);
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "0", "5"));

    // Just outside both ends of the accepted range: 86399 seconds still start in the table above,
    // and 86400 do not. Each refusal returns false, shows its box and leaves the two running
    // timers counted.
    for (const Seconds refused : {0, -1, 86400}) {
      SCOPED_TRACE(refused);
      ExpectBox(texts::kBeyondOneDay);
      EXPECT_FALSE(State().Window().StartSimpleTimer(TimerMode::Duration, refused, Cp932Text()));
      EXPECT_EQ(State().SimpleCount(), 2);
    }
    w.PressEscape();
  });
}

}  // namespace
}  // namespace tavrin::test
