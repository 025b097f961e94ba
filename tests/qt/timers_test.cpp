// SPDX-License-Identifier: GPL-3.0-or-later
// Window timers: they repeat until killed, arming again replaces, zero fires on every turn of the
// loop, periods missed while the loop was busy give one event, and events keep coming inside
// modal boxes, also for the timer whose handler opened the box. Only "it fired at all" waits, with
// generous limits; precision is measured by bench/timer_accuracy.
#include <gtest/gtest.h>
#include <time.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

using platform::IDOK;
using platform::MB_OK;

// The interval, as the kernel reports it, of each timer file descriptor of this process that runs
// on CLOCK_BOOTTIME.
std::vector<std::string> BootTimeIntervals() {
  std::vector<std::string> intervals;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fdinfo")) {
    std::ifstream info(entry.path());
    bool bootTime = false;
    for (std::string line; std::getline(info, line);) {
      if (line.rfind("clockid:", 0) == 0) bootTime = std::stoi(line.substr(8)) == CLOCK_BOOTTIME;
      if (bootTime && line.rfind("it_interval:", 0) == 0) intervals.push_back(line.substr(13));
    }
  }
  return intervals;
}

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override { window_ = MakeWindow(ProbeTemplate(), events_); }
  int Fired(unsigned id) const { return events_.TimerCount(id); }
  bool WaitForFired(unsigned id, int count) {
    return SpinUntil([&] { return Fired(id) >= count; });
  }
  // An answer the user gives once ready() holds.
  void AnswerNextBoxWhen(std::function<bool()> ready) {
    WhenModalOpens([](QWidget* box) { BoxButton(box, "OK")->click(); }, std::move(ready));
  }

  RecordingEvents events_;
  std::unique_ptr<QtWindow> window_;
};

TEST_F(TimersTest, RepeatsUntilKilled) {
  window_->SetTimer(5, 10);
  ASSERT_TRUE(WaitForFired(5, 3));
  window_->KillTimer(5);
  const int fired = Fired(5);
  SpinFor(100ms);
  EXPECT_EQ(Fired(5), fired);
  EXPECT_FALSE(window_->IsTimerArmed(5));
}

// The kernel keeps the schedule (a fixed interval from the first expiry) on a clock that goes on
// counting while the machine is suspended.
TEST_F(TimersTest, KernelKeepsTheScheduleOnTheClockThatCountsSuspendedTime) {
  const std::vector<std::string> before = BootTimeIntervals();
  window_->SetTimer(12, 2500);
  std::vector<std::string> armed = BootTimeIntervals();
  ASSERT_EQ(armed.size(), before.size() + 1);
  EXPECT_EQ(std::count(armed.begin(), armed.end(), "(2, 500000000)"), 1);
  window_->SetTimer(12, 1000);  // replaced in place, not a second timer
  armed = BootTimeIntervals();
  ASSERT_EQ(armed.size(), before.size() + 1);
  EXPECT_EQ(std::count(armed.begin(), armed.end(), "(1, 0)"), 1);
  window_->KillTimer(12);
  EXPECT_EQ(BootTimeIntervals().size(), before.size());
}

TEST_F(TimersTest, TimersAreToldApartByTheirIds) {
  window_->SetTimer(1, 10);
  window_->SetTimer(1000, 15);
  ASSERT_TRUE(SpinUntil([&] { return Fired(1) >= 2 && Fired(1000) >= 2; }));
  window_->KillTimer(1);
  window_->KillTimer(1000);
  for (unsigned id : events_.timers) EXPECT_TRUE(id == 1 || id == 1000) << id;
}

TEST_F(TimersTest, ArmingAgainReplacesThePeriod) {
  window_->SetTimer(7, 5);
  window_->SetTimer(7, 3600 * 1000);
  SpinFor(100ms);
  EXPECT_EQ(Fired(7), 0);
  EXPECT_TRUE(window_->IsTimerArmed(7));
  window_->SetTimer(7, 5);
  EXPECT_TRUE(WaitForFired(7, 2));
  window_->KillTimer(7);
}

TEST_F(TimersTest, KillingATimerThatDoesNotRunDoesNothing) {
  window_->KillTimer(99);
  window_->SetTimer(3, 10);
  window_->KillTimer(3);
  window_->KillTimer(3);
  SpinFor(50ms);
  EXPECT_TRUE(events_.timers.empty());
}

TEST_F(TimersTest, ZeroOrNegativePeriodFiresOnEveryTurnOfTheLoop) {
  for (std::int64_t period :
       {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
    events_.timers.clear();
    window_->SetTimer(9, period);
    for (int turn = 0; turn < 20; ++turn) {
      QCoreApplication::processEvents();
      QTest::qSleep(1);
    }
    window_->KillTimer(9);
    // Each turn finds it due again; a few turns may see the kernel a little late.
    EXPECT_GE(Fired(9), 10) << period;
  }
}

TEST_F(TimersTest, VeryLongDelaysDoNotOverflowIntoAnEarlyEvent) {
  for (std::int64_t period :
       {std::int64_t{86400} * 1000 * 365 * 1000, std::numeric_limits<std::int64_t>::max()}) {
    window_->SetTimer(11, period);
    EXPECT_TRUE(window_->IsTimerArmed(11));
  }
  SpinFor(50ms);
  EXPECT_EQ(Fired(11), 0);
}

TEST_F(TimersTest, PeriodsMissedWhileTheLoopWasBusyGiveOneEvent) {
  window_->SetTimer(4, 5);
  QTest::qSleep(100);  // twenty periods pass without the loop
  QCoreApplication::processEvents();
  EXPECT_EQ(Fired(4), 1);
  window_->KillTimer(4);
}

TEST_F(TimersTest, HandlerMayKillOrReArmItsOwnTimer) {
  events_.onTimer = [this](unsigned id) {
    if (id == 1) window_->KillTimer(1);
    if (id == 2 && Fired(2) == 1) window_->SetTimer(2, 5);
  };
  window_->SetTimer(1, 5);
  window_->SetTimer(2, 5);
  ASSERT_TRUE(WaitForFired(2, 3));
  SpinFor(30ms);
  EXPECT_EQ(Fired(1), 1);
  window_->KillTimer(2);
}

TEST_F(TimersTest, FireInsideAnOpenMessageBox) {
  window_->SetTimer(1000, 10);
  AnswerNextBoxWhen([this] { return Fired(1000) >= 3; });
  EXPECT_EQ(Platform().MessageBox(window_.get(), "待って", "tavrin", MB_OK), IDOK);
  EXPECT_GE(Fired(1000), 3);
  window_->KillTimer(1000);
}

// An expiry whose handler waits in an alert box: the same timer fires again inside that box, and
// its second handler's box closes first (last in, first out).
TEST_F(TimersTest, SameTimerFiresAgainWhileItsHandlerWaitsInABox) {
  int opened = 0, depth = 0, deepest = 0;
  std::vector<int> closed;
  events_.onTimer = [&](unsigned id) {
    if (id != 8 || opened == 2) return;
    const int mine = ++opened;
    deepest = std::max(deepest, ++depth);
    // The first box waits until the second, opened by the same timer inside it, has closed.
    AnswerNextBoxWhen([&, mine] { return mine == 2 || !closed.empty(); });
    Platform().MessageBox(window_.get(), "時間です", "tavrin", MB_OK);
    closed.push_back(mine);
    --depth;
  };
  window_->SetTimer(8, 10);
  ASSERT_TRUE(SpinUntil([&] { return closed.size() == 2; }));
  window_->KillTimer(8);
  EXPECT_EQ(deepest, 2);
  EXPECT_EQ(closed, (std::vector<int>{2, 1})) << "last in, first out";
}

// A timer killed from inside a box its own handler opened: its notifier must outlive the signal
// still being handled further down the stack (the sanitizer build would see it otherwise).
TEST_F(TimersTest, KilledFromANestedBoxWhileItsOwnHandlerWaits) {
  bool killed = false;
  events_.onTimer = [&](unsigned id) {
    if (id == 6 && Fired(6) == 1) {
      window_->SetTimer(60, 5);
      AnswerNextBoxWhen([&] { return killed; });
      Platform().MessageBox(window_.get(), "x", "tavrin", MB_OK);
    }
    if (id == 60 && !killed) {
      window_->KillTimer(6);
      window_->KillTimer(60);
      window_->SetTimer(6, 5);  // and armed again: a new timer under the old id
      killed = true;
    }
  };
  window_->SetTimer(6, 5);
  ASSERT_TRUE(SpinUntil([&] { return Fired(6) >= 3; }));
  window_->KillTimer(6);
  SpinFor(20ms);
  EXPECT_TRUE(killed);
}

TEST_F(TimersTest, TimersOfAWindowEndWithIt) {
  window_->SetTimer(2, 5);
  window_.reset();
  SpinFor(30ms);
  EXPECT_TRUE(events_.timers.empty());
}

}  // namespace
}  // namespace tavrin::qt::test
