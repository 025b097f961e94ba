// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_dialog.h"

namespace tavrin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SimTimersTest : public SimTest {
 protected:
  // Opens the test dialog, runs body inside it with the dialog, then closes it.
  void Inside(const std::function<void(TestDialog&)>& body) {
    Run(dialog, [&](sim::SimModal& m) {
      body(dialog);
      m.Window().Click(IDCANCEL);
    });
  }

  // Timer events seen, each as "id@ms".
  std::vector<std::string> fired;
  TestDialog dialog;

  void SetUp() override {
    dialog.onTimer = [this](unsigned id) {
      fired.push_back(std::to_string(id) + "@" + std::to_string(sim.NowMs()));
    };
  }
};

TEST_F(SimTimersTest, RepeatsOnAFixedScheduleUntilKilled) {
  Inside([&](TestDialog& d) {
    d.SetTimer(5, 1000);
    sim.Advance(3500);
    d.KillTimer(5);
    sim.Advance(5000);
    d.KillTimer(5);  // killing a timer that does not run does nothing
  });
  EXPECT_THAT(fired, ElementsAre("5@1000", "5@2000", "5@3000"));
}

TEST_F(SimTimersTest, ReArmingReplacesThePeriodAndRestarts) {
  Inside([&](TestDialog& d) {
    d.SetTimer(5, 1000);
    sim.Advance(700);
    d.SetTimer(5, 400);
    sim.Advance(900);
  });
  EXPECT_THAT(fired, ElementsAre("5@1100", "5@1500"));
}

TEST_F(SimTimersTest, ZeroOrNegativePeriodFiresAtTheNextTurnAndEveryTurn) {
  Inside([&](TestDialog& d) {
    d.SetTimer(8, 0);
    sim.Advance(0);
    EXPECT_THAT(fired, ElementsAre("8@0"));
    sim.Advance(2);
    d.SetTimer(9, -5);
    d.KillTimer(8);
    sim.Advance(0);
    d.KillTimer(9);
  });
  EXPECT_THAT(fired, ElementsAre("8@0", "8@1", "8@2", "9@2"));
}

TEST_F(SimTimersTest, TiesFireInTheOrderTheyWereArmed) {
  Inside([&](TestDialog& d) {
    d.SetTimer(3, 500);
    d.SetTimer(1, 1000);
    d.SetTimer(2, 250);
    sim.Advance(1000);
  });
  EXPECT_THAT(fired, ElementsAre("2@250", "3@500", "2@500", "2@750", "3@1000", "1@1000", "2@1000"));
}

TEST_F(SimTimersTest, AHandlerMayKillOrReArmItsOwnTimer) {
  dialog.onTimer = [&](unsigned id) {
    fired.push_back(std::to_string(id) + "@" + std::to_string(sim.NowMs()));
    if (id == 1) dialog.KillTimer(1);
    if (id == 2 && sim.NowMs() == 300) dialog.SetTimer(2, 1000);
  };
  Inside([&](TestDialog& d) {
    d.SetTimer(1, 100);
    d.SetTimer(2, 300);
    sim.Advance(1500);
  });
  EXPECT_THAT(fired, ElementsAre("1@100", "2@300", "2@1300"));
}

TEST_F(SimTimersTest, TimersFireInsideAModalBoxAndNestLastInFirstOut) {
  std::vector<std::string> order;
  dialog.onTimer = [&](unsigned id) {
    order.push_back("enter " + std::to_string(id));
    if (id == 1 || id == 2) {
      dialog.KillTimer(id);
      dialog.MessageBox("alert " + std::to_string(id));
    }
    order.push_back("leave " + std::to_string(id));
  };
  Inside([&](TestDialog& d) {
    // Box 1 opens at 1 s; while it is open timer 2 runs out and its box nests on top; the
    // repeating timer 3 keeps ticking inside both.
    sim.ExpectModal([&](sim::SimModal& box1) {
      EXPECT_EQ(box1.Text(), "alert 1");
      box1.Advance(1000);
      box1.Press(IDOK);
    });
    sim.ExpectModal([&](sim::SimModal& box2) {
      EXPECT_EQ(box2.Text(), "alert 2");
      EXPECT_THROW(sim.Windows().front()->Click(kAction), sim::SimScriptError);
      box2.Advance(600);
      box2.Press(IDOK);
    });
    d.SetTimer(1, 1000);
    d.SetTimer(2, 1500);
    d.SetTimer(3, 400);
    sim.Advance(1000);
    d.KillTimer(3);
  });
  EXPECT_THAT(order, ElementsAre("enter 3", "leave 3", "enter 3", "leave 3", "enter 1",
                                 // inside box 1, open from 1 s
                                 "enter 3", "leave 3", "enter 2",
                                 // inside box 2, open from 1.5 s
                                 "enter 3", "leave 3", "enter 3", "leave 3", "leave 2", "leave 1"));
}

TEST_F(SimTimersTest, LocalClockFollowsVirtualTime) {
  sim.SetLocalTime(23, 59, 58);
  Inside([&](TestDialog&) {
    EXPECT_EQ(sim.LocalSecondsOfDay(), 86398);
    sim.Advance(2500);
    EXPECT_EQ(sim.LocalSecondsOfDay(), 0);
  });
}

// A stall (or a suspend) gives each timer that fell due one event when the loop runs again, in
// the order of the last deadline each one missed, and then its schedule goes on as before.
TEST_F(SimTimersTest, AStallGivesOneEventPerTimerAndKeepsTheSchedule) {
  Inside([&](TestDialog& d) {
    d.SetTimer(1, 1000);
    d.SetTimer(2, 300);
    d.SetTimer(3, 60'000);
    sim.Stall(5500);
    EXPECT_THAT(fired, ElementsAre("1@5500", "2@5500"));
    sim.Advance(600);
    EXPECT_THAT(fired, ElementsAre("1@5500", "2@5500", "2@5700", "1@6000", "2@6000"));
    d.KillTimer(1);
    d.KillTimer(2);
    d.KillTimer(3);
  });
}

// Setting the clock or the zone tells the windows once, at the next turn of the loop, and moves
// the local clock without touching virtual time.
TEST_F(SimTimersTest, AMovedClockIsToldOnceAtTheNextTurnOfTheLoop) {
  sim.SetLocalTime(6, 0, 0);  // no window yet: nobody to tell
  Inside([&](TestDialog& d) {
    d.log.clear();
    const std::int64_t utc = sim.Wall().utcMs;
    sim.MoveClock(30 * 60 * 1000);
    sim.SetZoneOffset(0);
    EXPECT_THAT(d.log, IsEmpty());
    EXPECT_EQ(sim.Wall().utcMs, utc + 30 * 60 * 1000);
    EXPECT_EQ(sim.LocalSecondsOfDay(), 21 * 3600 + 30 * 60);  // 06:30 in Japan is 21:30 UTC
    EXPECT_EQ(sim.UtcOfLocal(sim.Wall().localMs), sim.Wall().utcMs);
    sim.Advance(0);
    sim.Advance(1000);
    EXPECT_THAT(d.log, ElementsAre("time change"));
    EXPECT_EQ(sim.NowMs(), 1000);
  });
}

TEST_F(SimTimersTest, ClosingTheWindowDropsItsTimers) {
  Inside([&](TestDialog& d) { d.SetTimer(4, 100); });
  sim.Advance(1000);
  EXPECT_THAT(fired, IsEmpty());
}

}  // namespace
}  // namespace tavrin::test
