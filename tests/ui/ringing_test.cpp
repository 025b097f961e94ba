// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm that rings while expiry alerts wait: one ringing from the first open alert to the
// last close, its five-minute limit started over by each new alert; and the notification's
// snooze and stop, which answer the alert's box as OK does, in the order of the boxes.
#include <algorithm>

#include "simple_support.h"
#include "standard_support.h"

namespace tavrin::test {
namespace {

using standard_ui::MainRow;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr std::int64_t kRingingLimit = 5 * kMinuteMs;

// The ringing's own calls, in order.
std::vector<std::string> RingingCalls(const std::vector<std::string>& calls) {
  std::vector<std::string> seen;
  for (const std::string& c : calls) {
    if (c == "StartRinging" || c == "RestartRingingLimit" || c == "StopRinging" ||
        c == "RingingLimit") {
      seen.push_back(c);
    }
  }
  return seen;
}

class RingingTest : public SimpleTest {
 protected:
  static void StartSimple(SimWindow& w) { Start(w, {TimerMode::Duration, 0, 0, 1, "x"}); }

  // The alert texts of the boxes shown, in order.
  std::vector<std::string> Alerts() const {
    std::vector<std::string> alerts;
    for (const std::string& text : sim.BoxTexts()) {
      if (text.rfind("***", 0) == 0) alerts.push_back(text);
    }
    return alerts;
  }
};

TEST_F(RingingTest, ItRingsFromTheFirstAlertUntilTheLastClosesAndThroughAnyBoxAboveThem) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 0, 2, "outer"});
    Start(w, {TimerMode::Duration, 0, 0, 3, "inner"});
    sim.ClearCalls();
    sim.ExpectModal([&](SimModal& outer) {
      EXPECT_TRUE(sim.IsRinging());
      sim.ExpectModal([&](SimModal& inner) {
        EXPECT_TRUE(sim.IsRinging());
        inner.Press(IDOK);
      });
      outer.Advance(1000);
      EXPECT_TRUE(sim.IsRinging());  // the outer box still waits
      outer.Press(IDOK);
    });
    sim.Advance(2000);
    EXPECT_FALSE(sim.IsRinging());
    w.PressEscape();
  });
  EXPECT_THAT(RingingCalls(sim.Calls()),
              ElementsAre("StartRinging", "RestartRingingLimit", "StopRinging"));
}

// 一括ストップ's box is no alert: the alert that opens above it rings, and its close stops the
// ringing while the stop message still waits.
TEST_F(RingingTest, AnAlertAboveTheStopAllMessageStopsRingingWhenItCloses) {
  StandardTimers records;
  records[0] = InUse(TimerMode::Duration, 60, "std");
  WriteTimers(records);
  RunMain([&](SimWindow& w) {
    w.Click(mainids::kMainRows[0].startStop);
    Start(w, {TimerMode::Duration, 0, 0, 1, "s"});
    sim.ExpectModal([&](SimModal& stopAll) {
      EXPECT_EQ(stopAll.Text(), texts::kStopAllMessage);
      EXPECT_FALSE(sim.IsRinging());
      sim.ExpectModal([&](SimModal& alert) {
        EXPECT_TRUE(sim.IsRinging());
        alert.Press(IDOK);
      });
      stopAll.Advance(1000);
      EXPECT_FALSE(sim.IsRinging());
      stopAll.Press(IDOK);
    });
    w.Click(mainids::kStopAll);
    w.PressEscape();
  });
  EXPECT_THAT(RingingCalls(sim.Calls()), ElementsAre("StartRinging", "StopRinging"));
}

// A signal or the session's end while an alert is open: the box closes on the quit's path and the
// ringing with it.
TEST_F(RingingTest, AQuitWithAnAlertOpenStopsTheRingingAsTheBoxCloses) {
  RunMain([&](SimWindow& w) {
    StartSimple(w);
    sim.ExpectModal([&](SimModal& alert) {
      EXPECT_EQ(RequestQuit(), QuitRequestResult::Ending);
      EXPECT_TRUE(sim.IsRinging());
      alert.Press(IDOK);
    });
    sim.Advance(kSecondMs);
  });
  EXPECT_FALSE(sim.IsRinging());
  EXPECT_THAT(RingingCalls(sim.Calls()), ElementsAre("StartRinging", "StopRinging"));
}

// Five minutes after the latest alert opened it stops by itself; the boxes and the flash stay.
TEST_F(RingingTest, ItStopsByItselfFiveMinutesAfterTheLatestAlertOpened) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 0, 1, "first"});
    Start(w, {TimerMode::Duration, 0, 3, 1, "second"});  // opens 3 minutes into the first
    sim.ExpectModal([&](SimModal& first) {
      sim.ExpectModal([&](SimModal& second) {
        second.Advance(kMinuteMs);
        second.Press(IDOK);
      });
      first.Advance(3 * kMinuteMs);  // the second opens here and starts the limit over
      first.Advance(kRingingLimit - kMinuteMs - 1);
      EXPECT_TRUE(sim.IsRinging());
      first.Advance(1);
      EXPECT_FALSE(sim.IsRinging());
      EXPECT_EQ(State().Alerting(), 0);  // the inner close ended the flash, as it always does
      first.Press(IDOK);
    });
    sim.Advance(kSecondMs);
    w.PressEscape();
  });
  EXPECT_THAT(RingingCalls(sim.Calls()),
              ElementsAre("StartRinging", "RestartRingingLimit", "RingingLimit"));
}

TEST_F(RingingTest, ALonelyAlertRingsFiveMinutesAndFlashesOn) {
  RunMain([&](SimWindow& w) {
    StartSimple(w);
    sim.ExpectModal([&](SimModal& alert) {
      alert.Advance(kRingingLimit);
      EXPECT_FALSE(sim.IsRinging());
      sim.ClearCalls();
      alert.Advance(kSecondMs);
      EXPECT_THAT(sim.Calls(), Contains(::testing::StartsWith("Flash")));
      alert.Press(IDOK);
    });
    sim.Advance(kSecondMs);
    w.PressEscape();
  });
  EXPECT_THAT(RingingCalls(sim.Calls()), IsEmpty());  // nothing more after the limit
}

// --- snooze and stop ---

enum class AlertKind { Standard, Simple };
struct ActionCase {
  const char* name;
  AlertKind kind;
  sim::SimNotificationAction action;
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class NotificationActionTest : public RingingTest,
                               public ::testing::WithParamInterface<ActionCase> {};

// Stop answers the box as OK does, and every step after OK runs; snooze does the same and then
// starts a 時間 timer of 0 : 5 : 0 with the alert's title, as スタート would.
TEST_P(NotificationActionTest, AnswersTheBoxAsOkAndSnoozeStartsFiveMinutes) {
  const ActionCase& c = GetParam();
  const bool snooze = c.action == sim::SimNotificationAction::Snooze;
  StandardTimers records;
  records[0] = InUse(TimerMode::Duration, 2, "茶");
  WriteTimers(records);
  RunMain([&](SimWindow& w) {
    if (c.kind == AlertKind::Standard) {
      w.Click(MainRow(0).startStop);
    } else {
      Start(w, {TimerMode::Duration, 0, 0, 2, "茶"});
    }
    Start(w, {TimerMode::Duration, 1, 0, 0, "長い"});  // still running when the alert closes
    sim.ExpectModal([&](SimModal& alert) {
      EXPECT_EQ(sim.OfferedActions(1), (std::vector<std::string>{"default", "snooze", "stop"}));
      sim.ChooseInNotification(1, c.action);
      EXPECT_TRUE(alert.Closed());
    });
    sim.Advance(2 * kSecondMs);
    EXPECT_FALSE(sim.IsRinging());
    EXPECT_EQ(State().Alerting(), 0);
    if (c.kind == AlertKind::Standard) {
      EXPECT_EQ(w.GetText(MainRow(0).startStop), "スタート");
      EXPECT_TRUE(w.IsEnabled(mainids::kEditStandard));
    }
    std::vector<std::string> titles;
    for (const int slot : ActiveSlots()) titles.push_back(State().Simple()[slot].title.ToUtf8());
    if (!snooze) {
      EXPECT_THAT(titles, ElementsAre("長い"));
      EXPECT_EQ(State().SimpleCount(), 1);
    } else {
      EXPECT_EQ(State().SimpleCount(), 2);
      const SimpleTimer& snoozed = State().Simple()[c.kind == AlertKind::Simple ? 0 : 1];
      EXPECT_EQ(snoozed.title.ToUtf8(), "茶");
      EXPECT_EQ(snoozed.mode, TimerMode::Duration);
      EXPECT_EQ(snoozed.setting, 300);
      EXPECT_EQ(snoozed.listOrder, 1);  // after the one still running
      EXPECT_EQ(w.GetText(mainids::kStatusLine), "スタートしました。");
      EXPECT_EQ(NextDisplay(w), (std::vector<std::string>{"0", "5", "0"}));
      EXPECT_TRUE(SimpleCommandsEnabled(w));
      AcceptBoxes(1);
      sim.Advance(5 * kMinuteMs);
      EXPECT_EQ(Alerts().back(), SimpleAlert(TimerMode::Duration, "茶", 0, 5, 0));
    }
    sim.AnswerNextBox(IDOK);  // the long one, on quit: no question, nothing edited
    w.PressEscape();
  });
  EXPECT_EQ(Alerts().size(), snooze ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, NotificationActionTest,
    ::testing::Values(
        ActionCase{"StandardStop", AlertKind::Standard, sim::SimNotificationAction::Stop},
        ActionCase{"StandardSnooze", AlertKind::Standard, sim::SimNotificationAction::Snooze},
        ActionCase{"SimpleStop", AlertKind::Simple, sim::SimNotificationAction::Stop},
        ActionCase{"SimpleSnooze", AlertKind::Simple, sim::SimNotificationAction::Snooze}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return info.param.name; });

// Chosen in the notification of an alert under others, an action waits until the boxes above
// it have closed; then the alerts close in order, innermost first, each with its own action.
TEST_F(RingingTest, ActionsOnOuterAlertsAreCarriedOutInOrderOnceTheBoxesAboveClose) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 0, 2, "a"});
    Start(w, {TimerMode::Duration, 0, 0, 3, "b"});
    Start(w, {TimerMode::Duration, 0, 0, 4, "c"});
    sim.ExpectModal([&](SimModal& a) {
      sim.ExpectModal([&](SimModal& b) {
        sim.ExpectModal([&](SimModal& c) {
          sim.ChooseInNotification(1, sim::SimNotificationAction::Snooze);
          sim.ChooseInNotification(2, sim::SimNotificationAction::Stop);
          EXPECT_FALSE(a.Closed());
          EXPECT_FALSE(b.Closed());
          sim.ClearCalls();
          c.Press(IDOK);
        });
        b.Advance(kSecondMs);
        EXPECT_TRUE(b.Closed());  // its loop ended with its stop
      });
      a.Advance(kSecondMs);
      EXPECT_TRUE(a.Closed());
    });
    sim.Advance(2 * kSecondMs);
    EXPECT_FALSE(sim.IsRinging());
    std::vector<std::string> closes;
    for (const std::string& call : sim.Calls()) {
      if (call.rfind("CloseNotification", 0) == 0) closes.push_back(call);
    }
    EXPECT_THAT(closes,
                ElementsAre("CloseNotification 3", "CloseNotification 2", "CloseNotification 1"));
    ASSERT_EQ(ActiveSlots().size(), 1u);
    EXPECT_EQ(State().Simple()[ActiveSlots()[0]].title.ToUtf8(), "a");
    EXPECT_EQ(State().SimpleCount(), 1);
    w.PressEscape();
  });
}

// With all fifty slots in use the snooze shows the panel's own message instead, and nothing else
// changes.
TEST_F(RingingTest, SnoozeWithAllFiftySlotsInUseShowsThePanelsMessage) {
  StandardTimers records;
  records[0] = InUse(TimerMode::Duration, 2, "std");
  WriteTimers(records);
  RunMain([&](SimWindow& w) {
    for (int i = 0; i < kSimpleTimerCount; ++i) Start(w, {TimerMode::Duration, 1, 0, 0});
    w.Click(MainRow(0).startStop);
    sim.ExpectModal(
        [&](SimModal&) { sim.ChooseInNotification(1, sim::SimNotificationAction::Snooze); });
    ExpectBox(texts::kTooManyTimers);
    sim.Advance(2 * kSecondMs);
    EXPECT_EQ(State().SimpleCount(), kSimpleTimerCount);
    EXPECT_EQ(ActiveSlots().size(), static_cast<std::size_t>(kSimpleTimerCount));
    EXPECT_EQ(sim.PendingSteps(), 0u);
    w.PressEscape();
  });
}

// While the list editor holds the simple timers paused, スタート cannot be pressed: a snooze
// chosen then starts once the list has closed, after the timers it held.
TEST_F(RingingTest, ASnoozeWhileTheListIsOpenStartsWhenItCloses) {
  StandardTimers records;
  records[0] = InUse(TimerMode::Duration, 2, "std");
  WriteTimers(records);
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 1, 0, 0, "held"});
    w.Click(MainRow(0).startStop);
    sim.ExpectModal([&](SimModal& list) {
      EXPECT_EQ(list.DialogId(), ids::kSimpleListDialog);
      sim.ExpectModal(
          [&](SimModal&) { sim.ChooseInNotification(1, sim::SimNotificationAction::Snooze); });
      list.Advance(2 * kSecondMs);
      EXPECT_THAT(ActiveSlots(), IsEmpty());  // all paused, and no new one among them
      list.Window().Click(ids::list::kOk);
    });
    w.Click(mainids::kEditPause);
    ASSERT_EQ(ActiveSlots(), (std::vector<int>{0, 1}));
    EXPECT_EQ(State().Simple()[0].title.ToUtf8(), "held");
    EXPECT_EQ(State().Simple()[1].title.ToUtf8(), "std");
    EXPECT_EQ(State().Simple()[1].setting, 300);
    EXPECT_EQ(State().Simple()[1].listOrder, 1);
    EXPECT_EQ(State().SimpleCount(), 2);
    AcceptBoxes(2);  // both alerts, in time
    sim.Advance(kHourMs);
    w.PressEscape();
  });
}

// A notification already withdrawn, or one that offered no actions, does nothing.
TEST_F(RingingTest, AnActionOfAWithdrawnOrActionlessNotificationDoesNothing) {
  RunMain([&](SimWindow& w) {
    StartSimple(w);
    sim.AnswerNextBox(IDOK);
    sim.Advance(kSecondMs);
    sim.ClearCalls();
    sim.ChooseInNotification(1, sim::SimNotificationAction::Snooze);
    sim.ChooseInNotification(1, sim::SimNotificationAction::Show);
    EXPECT_THAT(sim.Calls(),
                ElementsAre("NotificationAction 1 snooze", "NotificationAction 1 default"));
    EXPECT_THAT(ActiveSlots(), IsEmpty());

    sim.SetNotificationActions(false);
    StartSimple(w);
    sim.ExpectModal([&](SimModal& alert) {
      EXPECT_THAT(sim.OfferedActions(2), IsEmpty());
      sim.ChooseInNotification(2, sim::SimNotificationAction::Stop);
      EXPECT_FALSE(alert.Closed());
      alert.Press(IDOK);
    });
    sim.Advance(kSecondMs);
    w.PressEscape();
  });
  EXPECT_THAT(sim.Calls(), Not(Contains("BringToFront 1")));
}

}  // namespace
}  // namespace tavrin::test
