// SPDX-License-Identifier: GPL-3.0-or-later
// The list editor behind 編集/一時停止: the pause, the lines in start order, deleting, and the
// resume after OK or anything else.
#include <cstdio>

#include "simple_support.h"

namespace tavrin::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace mainids;
namespace listids = ids::list;

class SimpleListTest : public SimpleTest {
 protected:
  // Presses 編集/一時停止 with step as the user's part while the list is open.
  void InEditor(SimWindow& main, std::function<void(SimWindow&)> step) {
    sim.ExpectModal([step = std::move(step)](SimModal& m) {
      EXPECT_EQ(m.DialogId(), ids::kSimpleListDialog);
      step(m.Window());
    });
    main.Click(kEditPause);
  }

  // Selects a line and answers the question with Yes.
  void DeleteLine(SimWindow& list, int line) {
    list.SelectLine(listids::kTimerList, line);
    ExpectBox("削除していいですか?", IDYES);
    list.Click(listids::kDelete);
  }

  // Starts A, B and C (ten, twenty and thirty minutes) in slots 0, 1 and 2.
  static void StartThree(SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 10, 0, "A"});
    Start(w, {TimerMode::Duration, 0, 20, 0, "B"});
    Start(w, {TimerMode::Duration, 0, 30, 0, "C"});
  }

  // The alert comes at the next turn of the loop, with no time passing.
  void ExpectAlertAtOnce(const std::string& text) {
    const std::int64_t now = sim.NowMs();
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(box.Text(), text);
      EXPECT_EQ(box.Platform().NowMs(), now);
      box.Press(IDOK);
    });
    sim.Advance(0);
    EXPECT_EQ(sim.PendingSteps(), 0u);
  }

  // Simple timers armed since the calls were last cleared.
  std::vector<std::string> SimpleArms() {
    std::vector<std::string> arms;
    for (const std::string& call : sim.Calls()) {
      unsigned id = 0;
      if (std::sscanf(call.c_str(), "SetTimer %u", &id) == 1 && IsSimpleTimerId(int(id))) {
        arms.push_back(call);
      }
    }
    return arms;
  }
};

TEST_F(SimpleListTest, ListsThePausedTimersInStartOrderWithTheirTimeLeftAndResumesThemOnOk) {
  RunMain([&](SimWindow& w) {
    sim.SetLocalTime(11, 0, 0);
    Start(w, {TimerMode::Duration, 0, 0, 2, "X"});
    Start(w, {TimerMode::Duration, 0, 10, 0, "Y"});
    Start(w, {TimerMode::ClockTime, 12, 0, 0, "Z"});
    sim.AnswerNextBox(IDOK);
    sim.Advance(2000);  // X runs out and frees slot 0
    Start(w, {TimerMode::Duration, 1, 2, 3, "W"});
    EXPECT_THAT(ActiveSlots(), ElementsAre(0, 1, 2));
    sim.Advance(5000);
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "9", "53"));

    InEditor(w, [&](SimWindow& list) {
      // Slot 0 holds the newest timer: the lines follow the start order, not the slots.
      EXPECT_THAT(list.ListLines(listids::kTimerList),
                  ElementsAre("Y   時間  0 ： 10 ：  0   残り時間  0 ：  9 ： 53",
                              "Z   時刻 12 ：  0 ：  0   残り時間  0 ： 59 ： 53",
                              "W   時間  1 ：  2 ：  3   残り時間  1 ：  1 ： 58"));
      EXPECT_THAT(ActiveSlots(), IsEmpty());
      EXPECT_THAT(ArmedSlotTimers(w), IsEmpty());
      EXPECT_EQ(State().SimpleCount(), 3);
      sim.Advance(10'000);  // nothing counts and nothing runs out while the list is open
      EXPECT_THAT(sim.BoxTexts(), ElementsAre(SimpleAlert(TimerMode::Duration, "X", 0, 0, 2)));
      EXPECT_EQ(State().Simple()[1].remaining, 593);
      EXPECT_THAT(NextDisplay(w), ElementsAre("0", "9", "53"));
      sim.ClearCalls();
      list.Click(listids::kOk);
    });

    EXPECT_EQ(State().SimpleCount(), 3);
    EXPECT_THAT(ListOrders(), ElementsAre(2, 0, 1));
    // Durations go on with what they had left; the ClockTime is aimed at 12:00:00 from 11:00:17.
    EXPECT_THAT(SimpleArms(),
                ElementsAre("SetTimer 1 3718000", "SetTimer 2 593000", "SetTimer 3 3583000"));
    EXPECT_EQ(State().Simple()[2].remaining, 3583);
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "9", "53"));
    EXPECT_TRUE(SimpleCommandsEnabled(w));
    w.PressEscape();
  });
}

TEST_F(SimpleListTest, AnythingButOkBringsBackEveryTimerItsDeletionsUndone) {
  const std::vector<std::pair<const char*, std::function<void(SimWindow&)>>> closings = {
      {"キャンセル", [](SimWindow& list) { list.Click(listids::kCancel); }},
      {"Escape", [](SimWindow& list) { list.PressEscape(); }},
      {"close box", [](SimWindow& list) { list.CloseBox(); }},
  };
  RunMain([&](SimWindow& w) {
    for (const auto& [name, close] : closings) {
      SCOPED_TRACE(name);
      StartThree(w);
      sim.Advance(1000);
      InEditor(w, [&](SimWindow& list) {
        DeleteLine(list, 1);
        DeleteLine(list, 0);
        EXPECT_EQ(list.ListLines(listids::kTimerList).size(), 1u);
        sim.ClearCalls();
        close(list);
      });
      EXPECT_EQ(State().SimpleCount(), 3);
      EXPECT_THAT(ActiveSlots(), ElementsAre(0, 1, 2));
      EXPECT_THAT(ListOrders(), ElementsAre(0, 1, 2));
      EXPECT_THAT(SimpleArms(),
                  ElementsAre("SetTimer 1 599000", "SetTimer 2 1199000", "SetTimer 3 1799000"));
      EXPECT_THAT(NextDisplay(w), ElementsAre("0", "9", "59"));
      ExpectBox("追加型を簡易タイマーストップします。");
      w.Click(kStop);
    }
    w.PressEscape();
  });
}

TEST_F(SimpleListTest, DeletingTheMiddleLineMovesTheLastUpAndOkKeepsTheDeletion) {
  RunMain([&](SimWindow& w) {
    StartThree(w);
    InEditor(w, [&](SimWindow& list) {
      DeleteLine(list, 1);
      EXPECT_THAT(list.ListLines(listids::kTimerList),
                  ElementsAre("A   時間  0 ： 10 ：  0   残り時間  0 ： 10 ：  0",
                              "C   時間  0 ： 30 ：  0   残り時間  0 ： 30 ：  0"));
      sim.ClearCalls();
      list.Click(listids::kOk);
    });
    EXPECT_EQ(State().SimpleCount(), 2);
    EXPECT_THAT(ActiveSlots(), ElementsAre(0, 2));
    EXPECT_THAT(ListOrders(), ElementsAre(0, 1));
    EXPECT_THAT(SimpleArms(), ElementsAre("SetTimer 1 600000", "SetTimer 3 1800000"));
    EXPECT_FALSE(w.HasTimer(SimpleTimerId(1)));
    // The renumbered list survives the next expiry and the next start.
    sim.AnswerNextBox(IDOK);
    sim.Advance(10 * kMinuteMs);
    EXPECT_THAT(ListOrders(), ElementsAre(0));
    Start(w, {TimerMode::Duration, 0, 1, 0, "D"});
    EXPECT_THAT(ListOrders(), ElementsAre(1, 0));
    EXPECT_EQ(State().SimpleCount(), 2);
    w.PressEscape();
  });
}

TEST_F(SimpleListTest, DeletingEveryLineAndPressingOkLeavesNoTimerAndDisablesTheCommands) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 10, 0});
    Start(w, {TimerMode::ClockTime, 12, 0, 0});
    InEditor(w, [&](SimWindow& list) {
      DeleteLine(list, 0);
      DeleteLine(list, 0);
      EXPECT_THAT(list.ListLines(listids::kTimerList), IsEmpty());
      sim.ClearCalls();
      list.Click(listids::kOk);
    });
    EXPECT_EQ(State().SimpleCount(), 0);
    EXPECT_THAT(ActiveSlots(), IsEmpty());
    EXPECT_THAT(SimpleArms(), IsEmpty());
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "0", "0"));
    EXPECT_FALSE(SimpleCommandsEnabled(w));
    sim.Advance(kHourMs);
    EXPECT_THAT(sim.BoxTexts(), IsEmpty());
    w.PressEscape();
  });
}

TEST_F(SimpleListTest, DeleteAsksFirstThenWantsASelection) {
  RunMain([&](SimWindow& w) {
    StartThree(w);
    InEditor(w, [&](SimWindow& list) {
      sim.ExpectModal([](SimModal& box) {
        EXPECT_EQ(box.Text(), "削除していいですか?");
        EXPECT_EQ(box.Type(), MB_YESNO | MB_ICONWARNING);
        box.Press(IDYES);
      });
      ExpectBox("削除する項目を選択してください。");
      list.Click(listids::kDelete);  // nothing selected

      list.SelectLine(listids::kTimerList, 2);
      ExpectBox("削除していいですか?", IDNO);
      list.Click(listids::kDelete);
      EXPECT_EQ(list.ListLines(listids::kTimerList).size(), 3u);
      EXPECT_EQ(sim.BoxTexts().size(), 3u);  // No asks nothing more
      list.Click(listids::kOk);
    });
    EXPECT_EQ(State().SimpleCount(), 3);
    EXPECT_THAT(ActiveSlots(), ElementsAre(0, 1, 2));
    w.PressEscape();
  });
}

TEST_F(SimpleListTest, ADurationPausedForTwoMinutesStillHasItsFiveMinutes) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 5, 0, "五分"});
    InEditor(w, [&](SimWindow& list) {
      sim.Advance(2 * kMinuteMs);
      list.Click(listids::kOk);
    });
    EXPECT_EQ(w.TimerPeriod(SimpleTimerId(0)), 5 * kMinuteMs);
    sim.Advance(5 * kMinuteMs - 1);
    EXPECT_THAT(sim.BoxTexts(), IsEmpty());
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "0", "1"));
    sim.ExpectModal([](SimModal& box) {
      EXPECT_EQ(box.Text(), SimpleAlert(TimerMode::Duration, "五分", 0, 5, 0));
      EXPECT_EQ(box.Platform().NowMs(), 7 * kMinuteMs);
      box.Press(IDOK);
    });
    sim.Advance(1);
    EXPECT_EQ(sim.PendingSteps(), 0u);
    w.PressEscape();
  });
}

// A ClockTime for 12:00:00 paused at 11:58:00 for openMs is aimed at the noon it was started for.
// One whose time came while the list was open runs out at once: it is not put off to tomorrow.
struct ClockResumeCase {
  const char* name;
  std::int64_t openMs;
  std::int64_t delayMs;
};

const ClockResumeCase kClockResumeCases[] = {
    {"still ahead", 1 * kMinuteMs, 1 * kMinuteMs},
    {"due this second", 2 * kMinuteMs, 0},
    {"passed", 3 * kMinuteMs, 0},
};

TEST_F(SimpleListTest, AClockTimeResumesTowardsItsNoonAndRunsOutAtOnceWhenThatPassed) {
  RunMain([&](SimWindow& w) {
    for (const ClockResumeCase& c : kClockResumeCases) {
      SCOPED_TRACE(c.name);
      sim.SetLocalTime(11, 58, 0);
      Start(w, {TimerMode::ClockTime, 12, 0, 0, "正午"});
      InEditor(w, [&](SimWindow& list) {
        sim.Advance(c.openMs);
        list.Click(listids::kOk);
      });
      EXPECT_EQ(w.TimerPeriod(SimpleTimerId(0)), c.delayMs);
      EXPECT_EQ(State().Simple()[0].remaining, c.delayMs / kSecondMs);
      EXPECT_THAT(sim.BoxTexts(), IsEmpty());  // it never runs out while paused
      if (c.delayMs == 0) {
        ExpectAlertAtOnce(SimpleAlert(TimerMode::ClockTime, "正午", 12, 0, 0));
      } else {
        ExpectBox("追加型を簡易タイマーストップします。");
        w.Click(kStop);
      }
      sim.ClearCalls();
    }
    // Paused from 11:58:00 to 11:59:00, it still runs out at 12:00:00.
    sim.SetLocalTime(11, 58, 0);
    Start(w, {TimerMode::ClockTime, 12, 0, 0, "正午"});
    InEditor(w, [&](SimWindow& list) {
      sim.Advance(kMinuteMs);
      list.Click(listids::kCancel);
    });
    sim.ExpectModal([](SimModal& box) {
      EXPECT_EQ(box.Text(), SimpleAlert(TimerMode::ClockTime, "正午", 12, 0, 0));
      EXPECT_EQ(box.Platform().LocalSecondsOfDay(), 12 * 3600);
      box.Press(IDOK);
    });
    sim.Advance(kMinuteMs);
    EXPECT_EQ(sim.PendingSteps(), 0u);
    w.PressEscape();
  });
}

TEST_F(SimpleListTest, ASlotPausedWithNothingLeftRunsOutAtOnceOnResume) {
  for (const std::int32_t left : {0, -3}) {
    SCOPED_TRACE(left);
    RunMain([&](SimWindow& w) {
      Start(w, {TimerMode::Duration, 0, 0, 10, "遅れ"});
      // Due now or before, but the slot's own timer has not fired yet.
      State().Simple()[0].run = TimerRun::DueAfter(TimerMode::Duration, Delay{left * kSecondMs}, {},
                                                   BootInstant{sim.NowMs()});
      InEditor(w, [&](SimWindow& list) {
        const std::string shown = left == 0 ? " 0" : "-3";
        EXPECT_THAT(list.ListLines(listids::kTimerList),
                    ElementsAre("遅れ   時間  0 ：  0 ： 10   残り時間  0 ：  0 ： " + shown));
        sim.ClearCalls();
        list.Click(listids::kOk);
      });
      EXPECT_THAT(SimpleArms(), ElementsAre("SetTimer 1 0"));
      ExpectAlertAtOnce(SimpleAlert(TimerMode::Duration, "遅れ", 0, 0, 10));
      EXPECT_FALSE(w.HasTimer(SimpleTimerId(0)));  // it fired once and was killed
      EXPECT_FALSE(SimpleCommandsEnabled(w));
      w.PressEscape();
    });
  }
}

}  // namespace
}  // namespace tavrin::test
