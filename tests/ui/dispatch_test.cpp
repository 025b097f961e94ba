// SPDX-License-Identifier: GPL-3.0-or-later
// The routing of timer events, the tick, the status clear, the flash and the expiry alert.
#include "ui_fixture.h"

namespace tavrin::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

std::vector<std::string> FlashCalls(const std::vector<std::string>& calls) {
  std::vector<std::string> flashes;
  for (const std::string& c : calls) {
    if (c.rfind("Flash", 0) == 0) flashes.push_back(c);
  }
  return flashes;
}

class DispatchTest : public UiTest {
 protected:
  // Delivers one event of timer id to the main window, as the platform would.
  static void Fire(SimWindow& w, unsigned id) { w.Events().TimerEvent(id); }
};

TEST_F(DispatchTest, IdsNoneClaimsActLikeTheFlashTimer) {
  RunMain([&](SimWindow& w) {
    for (unsigned id : {0u, 51u, 100u, 106u, 999u, 1001u, 1004u, 2000u}) Fire(w, id);
    EXPECT_THAT(FlashCalls(sim.Calls()), ::testing::IsEmpty());  // no alert: nothing toggles
    State().Alerting() = 1;
    for (unsigned id : {60u, 106u, 2000u, 1001u}) Fire(w, id);
    State().Alerting() = 0;
    EXPECT_EQ(State().FlashOn(), 0);
    w.PressEscape();
  });
  EXPECT_THAT(FlashCalls(sim.Calls()), ElementsAre("Flash 1", "Flash 0", "Flash 1", "Flash 0"));
}

TEST_F(DispatchTest, ExpiryIdsReachTheirHandlers) {
  // Every id 1 to 50 is a simple slot and 101 to 105 a standard timer: each kills its own timer
  // and raises an alert; 51 and 100 are neither.
  RunMain([&](SimWindow& w) {
    for (unsigned id : {1u, 7u, 50u, 101u, 105u}) {
      sim.ClearCalls();
      sim.AnswerNextBox(IDOK);
      Fire(w, id);
      EXPECT_THAT(sim.Calls(), Contains("KillTimer " + std::to_string(id))) << id;
      EXPECT_EQ(sim.BoxTexts().size(), 1u) << id;
    }
    sim.ClearCalls();
    Fire(w, 51);
    Fire(w, 100);
    EXPECT_THAT(sim.BoxTexts(), ::testing::IsEmpty());
    w.PressEscape();
  });
}

TEST_F(DispatchTest, TheStatusClearEmptiesTheLineAndKillsItsTimer) {
  RunMain([&](SimWindow& w) {
    w.SetText(mainids::kStatusLine, std::string(texts::kStarted));
    w.SetTimer(kStatusTimer, kStatusPeriodMs);
    State().StatusShown() = 1;
    sim.Advance(3000);
    EXPECT_EQ(w.GetText(mainids::kStatusLine), "");
    EXPECT_EQ(State().StatusShown(), 0);
    EXPECT_FALSE(w.HasTimer(kStatusTimer));
    w.PressEscape();
  });
}

TEST_F(DispatchTest, ATickWithNothingRunningChangesNothing) {
  RunMain([&](SimWindow& w) {
    const auto before = State().Standard();
    sim.ClearCalls();
    sim.Advance(5000);
    EXPECT_EQ(State().Standard(), before);
    EXPECT_EQ(w.GetText(mainids::kNextHours), "");  // the display is not touched
    for (const std::string& c : sim.Calls()) EXPECT_EQ(c.rfind("SetTimer", 0), std::string::npos);
    w.PressEscape();
  });
}

TEST_F(DispatchTest, TheTickLowersEveryRunningTimerAndMovesItsDisplay) {
  RunMain([&](SimWindow& w) {
    // Three simple slots and one standard timer counting, as their starts leave them.
    for (int slot : {0, 3, 9}) {
      SimpleTimer& s = State().Simple()[slot];
      s.active = 1;
      s.remaining = 100 + slot;
      s.run =
          TimerRun::DueAfter(s.mode, Delay::OfSeconds(s.remaining), {}, BootInstant{sim.NowMs()});
    }
    StandardTimer& t = State().Standard()[2];
    t.running = 1;
    t.runLength = 50;
    t.remaining = 50;
    t.run = TimerRun::DueAfter(t.mode, Delay{50'000}, {}, BootInstant{sim.NowMs()});
    sim.Advance(1000);
    EXPECT_EQ(State().Simple()[0].remaining, 99);
    EXPECT_EQ(State().Simple()[3].remaining, 102);
    EXPECT_EQ(State().Simple()[9].remaining, 108);
    EXPECT_EQ(State().Simple()[1].remaining, 0);  // a free slot is left alone
    EXPECT_EQ(t.remaining, 49);
    EXPECT_EQ(w.ProgressPos(mainids::kMainRows[2].bar), 1);
    // The display shows the least remaining after all three decrements: 99 s.
    EXPECT_EQ(w.GetText(mainids::kNextHours), "0");
    EXPECT_EQ(w.GetText(mainids::kNextMinutes), "1");
    EXPECT_EQ(w.GetText(mainids::kNextSeconds), "39");
    for (int slot : {0, 3, 9}) State().Simple()[slot].active = 0;
    t.running = 0;
    w.PressEscape();
  });
}

// A standard timer in use as a Duration of the given seconds, on row index.
StandardTimers OneDuration(int index, std::int32_t seconds) {
  StandardTimers records;
  records[index] = InUse(TimerMode::Duration, seconds, "pan");
  return records;
}

TEST_F(DispatchTest, TheWindowFlashesOnlyWhileAnAlertIsOpen) {
  WriteTimers(OneDuration(0, 2));
  RunMain([&](SimWindow& w) {
    w.Click(mainids::kMainRows[0].startStop);
    sim.ExpectModal([&](SimModal& alert) {
      EXPECT_EQ(State().Alerting(), 1);
      EXPECT_EQ(w.TimerPeriod(kFlashTimer), 250);
      alert.Advance(1000);  // four toggles: flashed, normal, flashed, normal
      EXPECT_FALSE(w.IsFlashed());
      alert.Advance(250);
      EXPECT_TRUE(w.IsFlashed());
      alert.Press(IDOK);
    });
    sim.Advance(2000);
    EXPECT_EQ(State().Alerting(), 0);
    // Closed in the flashed half: the flag stays, and no timer of that kind is left.
    EXPECT_EQ(State().FlashOn(), 1);
    EXPECT_FALSE(w.HasTimer(kFlashTimer));
    w.PressEscape();
  });
  EXPECT_THAT(FlashCalls(sim.Calls()),
              ElementsAre("Flash 1", "Flash 0", "Flash 1", "Flash 0", "Flash 1"));
}

TEST_F(DispatchTest, TheNextAlertAfterOneClosedFlashedStartsWithTheNormalLook) {
  WriteTimers(OneDuration(0, 2));
  RunMain([&](SimWindow& w) {
    for (int run = 0; run < 2; ++run) {
      w.Click(mainids::kMainRows[0].startStop);
      sim.ExpectModal([&](SimModal& alert) {
        alert.Advance(250);
        alert.Press(IDOK);
      });
      sim.Advance(2000);
    }
    w.PressEscape();
  });
  EXPECT_THAT(FlashCalls(sim.Calls()), ElementsAre("Flash 1", "Flash 0"));
}

TEST_F(DispatchTest, NestedAlertsCloseLastInFirstOutAndTheInnerCloseStopsTheFlashing) {
  StandardTimers records;
  records[0] = InUse(TimerMode::Duration, 2, "outer");
  records[1] = InUse(TimerMode::Duration, 3, "inner");
  WriteTimers(records);
  std::vector<std::string> order;
  RunMain([&](SimWindow& w) {
    w.Click(mainids::kMainRows[0].startStop);
    w.Click(mainids::kMainRows[1].startStop);
    sim.ExpectModal([&](SimModal& outer) {
      EXPECT_THAT(outer.Text(), ::testing::HasSubstr("outer"));
      sim.ExpectModal([&](SimModal& inner) {
        EXPECT_THAT(inner.Text(), ::testing::HasSubstr("inner"));
        order.push_back("inner open");
        inner.Press(IDOK);
      });
      outer.Advance(1000);  // the second timer runs out while the first box is open
      order.push_back("after inner");
      EXPECT_EQ(State().Alerting(), 0);  // the flashing stopped although this box is open
      const std::size_t flashes = FlashCalls(sim.Calls()).size();
      outer.Advance(1000);
      EXPECT_EQ(FlashCalls(sim.Calls()).size(), flashes);
      outer.Press(IDOK);
    });
    sim.Advance(2000);
    EXPECT_FALSE(w.HasTimer(kFlashTimer));
    w.PressEscape();
  });
  EXPECT_THAT(order, ElementsAre("inner open", "after inner"));
  // The inner alert found the flash already armed and did not arm it again.
  EXPECT_EQ(std::count(sim.Calls().begin(), sim.Calls().end(), "SetTimer 1001 250"), 1);
}

}  // namespace
}  // namespace tavrin::test
