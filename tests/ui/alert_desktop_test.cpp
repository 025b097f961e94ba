// SPDX-License-Identifier: GPL-3.0-or-later
// What an expiry alert asks of the desktop besides its box: one notification and the ringing as
// the box opens, the notification withdrawn when that box closes; and the flash timer, which
// lives only while an alert flashes.
#include <algorithm>

#include "simple_support.h"

namespace tavrin::test {
namespace {

using ::testing::IsEmpty;

// The calls an alert makes to the desktop, with the box texts shortened to their title line.
std::vector<std::string> DesktopCalls(const std::vector<std::string>& calls) {
  std::vector<std::string> seen;
  for (const std::string& c : calls) {
    if (c.rfind("MessageBox ", 0) == 0) {
      const std::size_t title = c.find("\n\n") + 2;
      seen.push_back("MessageBox " + c.substr(title, c.find('\n', title) - title));
    } else if (c.rfind("Notify", 0) == 0 || c.find("Ringing") != std::string::npos ||
               c.rfind("CloseNotification", 0) == 0) {
      seen.push_back(c);
    }
  }
  return seen;
}

long Count(const std::vector<std::string>& calls, const std::string& call) {
  return std::count(calls.begin(), calls.end(), call);
}

class AlertDesktopTest : public SimpleTest {};

TEST_F(AlertDesktopTest, EveryAlertNotifiesAndSoundsAsItOpensAndNestedOnesWithdrawTheirOwn) {
  StandardTimers records;
  records[0] = InUse(TimerMode::Duration, 2, "<外>&");
  WriteTimers(records);
  RunMain([&](SimWindow& w) {
    w.Click(mainids::kMainRows[0].startStop);
    Start(w, {TimerMode::Duration, 0, 0, 3, "内"});
    Start(w, {TimerMode::ClockTime, 0, 0, 4});  // no title; the clock starts at midnight
    sim.ClearCalls();
    sim.ExpectModal([&](SimModal& outer) {
      sim.ExpectModal([&](SimModal& middle) {
        sim.AnswerNextBox(IDOK);
        middle.Advance(1000);  // the untitled one opens on top and is answered
        middle.Press(IDOK);
      });
      outer.Advance(1000);
      outer.Press(IDOK);
    });
    sim.Advance(2000);
    w.PressEscape();
  });
  EXPECT_THAT(DesktopCalls(sim.Calls()),
              ElementsAre("Notify 1", "StartRinging", "MessageBox <外>&", "Notify 2",
                          "RestartRingingLimit", "MessageBox 内", "Notify 3", "RestartRingingLimit",
                          "MessageBox ", "CloseNotification 3", "CloseNotification 2",
                          "CloseNotification 1", "StopRinging"));
  ASSERT_EQ(sim.Notices().size(), 3u);
  EXPECT_EQ(sim.Notices()[0].summary, "<外>&");
  EXPECT_EQ(sim.Notices()[0].body, "***時間のタイマー***\n0 ： 0 ： 2 が終了しました。");
  EXPECT_EQ(sim.Notices()[1].summary, "内");
  EXPECT_EQ(sim.Notices()[2].summary, "***時刻のタイマー***");
  EXPECT_EQ(sim.Notices()[2].body, "0 ： 0 ： 4 が終了しました。");
}

TEST_F(AlertDesktopTest, OtherBoxesAndDialogsAskForNeither) {
  RunMain([&](SimWindow& w) {
    ExpectBox(texts::kBeyondOneDay);  // a validation message
    Start(w, {TimerMode::Duration, 0, 0, 0});
    ExpectBox(texts::kTimerNotConfigured);  // a standard row not in use
    w.Click(mainids::kMainRows[0].startStop);
    sim.ExpectModal([](SimModal& editor) { editor.Window().PressEscape(); });
    w.Click(mainids::kEditStandard);
    ExpectBox(texts::kSimpleStopped);
    Start(w, {TimerMode::Duration, 0, 5, 0});
    w.Click(mainids::kStop);
    w.PressEscape();
  });
  EXPECT_EQ(sim.BoxTexts().size(), 3u);
  EXPECT_THAT(sim.Notices(), IsEmpty());
  EXPECT_EQ(Count(sim.Calls(), "StartRinging"), 0);
}

TEST_F(AlertDesktopTest, TheStartUpMessageAsksForNeither) {
  WriteFileBytes(cwd.Path() / kTimerFileName, "[Tavrin] Ver1.00\r\n");  // too short
  sim.AnswerNextBox(IDOK);
  EXPECT_EQ(RunMain([](SimWindow&) {}), 0);
  EXPECT_EQ(sim.BoxTexts().size(), 1u);
  EXPECT_THAT(sim.Notices(), IsEmpty());
  EXPECT_EQ(Count(sim.Calls(), "StartRinging"), 0);
}

TEST_F(AlertDesktopTest, TheFlashTimerEndsWithEachAlertAndTheNextAlertArmsItAgain) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 0, 2, "a"});
    Start(w, {TimerMode::Duration, 0, 0, 5, "b"});
    sim.ClearCalls();
    sim.ExpectModal([&](SimModal& box) {
      box.Advance(500);
      box.Press(IDOK);
    });
    sim.Advance(2000);
    EXPECT_EQ(Count(sim.Calls(), "KillTimer 1001"), 1);
    EXPECT_FALSE(w.HasTimer(kFlashTimer));  // although "b" still runs
    sim.ClearCalls();
    sim.Advance(2000);  // no flash events while no alert is open
    EXPECT_THAT(sim.Calls(), ::testing::Each(::testing::Not(::testing::StartsWith("Flash"))));

    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(w.TimerPeriod(kFlashTimer), 250);
      box.Advance(250);
      EXPECT_EQ(w.IsFlashed(), State().FlashOn() == 1);
      box.Press(IDOK);
    });
    sim.Advance(1000);
    EXPECT_FALSE(w.HasTimer(kFlashTimer));
    w.PressEscape();
  });
  EXPECT_EQ(Count(sim.Calls(), "SetTimer 1001 250"), 1);
}

}  // namespace
}  // namespace tavrin::test
