// SPDX-License-Identifier: GPL-3.0-or-later
// Days of a busy user on the simulation: timers of both kinds started, stopped, paused, deleted
// and running out in random order, alerts nesting while the user takes their time to close them,
// the program stalled, the machine asleep, the wall clock set and the zone changed under them.
// Every alert must come exactly when its timer is due (a 時刻 timer when the local clock reaches
// its target; anything that fell due in a stall when the stall ends) and name it, no timer may be
// lost or reported twice, and between actions the window's state must stay consistent.
#include <map>
#include <random>

#include "ui_fixture.h"

namespace tavrin::test {
namespace {

namespace list = ids::list;

struct Pending {
  std::int64_t dueMs;
  std::string heading;             // ***時間のタイマー*** or ***時刻のタイマー***
  std::int64_t targetLocalMs = 0;  // a 時刻 timer's local date and time
};

constexpr char kDurationHeading[] = "***時間のタイマー***";
constexpr char kClockTimeHeading[] = "***時刻のタイマー***";

std::string LineOf(const std::string& text, int n) {
  std::size_t begin = 0;
  for (int i = 0; i < n; ++i) begin = text.find('\n', begin) + 1;
  return text.substr(begin, text.find('\n', begin) - begin);
}

class SoakTest : public UiTest {
 protected:
  static constexpr std::int64_t kSecond = 1000;

  void SetUp() override {
    StandardTimers records;
    records[0] = InUse(TimerMode::Duration, 90, "std0");
    records[1] = InUse(TimerMode::Duration, 1800, "std1");
    records[2] = InUse(TimerMode::ClockTime, 9 * 3600, "std2");
    records[4] = InUse(TimerMode::Duration, 5, "std4");
    WriteTimers(records);
    sim.SetLocalTime(8, 0, 0);
    sim.SetFallbackStep([this](SimModal& m) { Answer(m); });
  }

  int Random(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  // The user's answer to whatever opens.
  void Answer(SimModal& m) {
    if (!m.IsBox()) {
      EditList(m.Window());
      return;
    }
    const std::string& text = m.Text();
    if (text.rfind("***", 0) == 0) {
      CheckAlert(text);
      m.Advance(Random(20) * kSecond + Random(1000));  // others may run out meanwhile
      m.Press(IDOK);
    } else {
      m.Press((m.Type() & kMessageBoxButtonsMask) == MB_YESNO ? IDYES : IDOK);
    }
  }

  void CheckAlert(const std::string& text) {
    ++alerts;
    const std::string title = LineOf(text, 2);
    auto it = pending.find(title);
    if (it == pending.end()) {
      ADD_FAILURE() << "alert for " << title << " at " << sim.NowMs() << " ms, none was due";
      return;
    }
    EXPECT_EQ(sim.NowMs(), it->second.dueMs) << title;
    EXPECT_EQ(LineOf(text, 0), it->second.heading) << title;
    pending.erase(it);
  }

  // Deletes a few lines, then keeps the deletions or discards them.
  void EditList(SimWindow& d) {
    std::vector<std::string> deleted;
    for (int n = Random(3); n > 0 && !d.ListLines(list::kTimerList).empty(); --n) {
      const auto& lines = d.ListLines(list::kTimerList);
      const int line = Random(static_cast<int>(lines.size()));
      deleted.push_back(lines[line].substr(0, lines[line].find("   ")));
      d.SelectLine(list::kTimerList, line);
      d.Click(list::kDelete);
    }
    if (Random(2) == 0) {
      for (const std::string& title : deleted) pending.erase(title);
      d.Click(list::kOk);
    } else {
      d.Click(list::kCancel);
    }
  }

  void StartSimple(SimWindow& w) {
    const std::string title = "s" + std::to_string(nextTitle++);
    const std::int32_t length = 1 + Random(3600);
    const bool duration = Random(2) == 0;
    std::int32_t entered = length;
    if (!duration) entered = (sim.LocalSecondsOfDay() + length) % kSecondsPerDay;
    const HoursMinutesSeconds hms = SplitSeconds(entered);
    const std::int32_t countBefore = State().SimpleCount();
    w.Type(mainids::kEntryTitle, title);
    w.Click(duration ? mainids::kDurationRadio : mainids::kClockTimeRadio);
    w.Type(mainids::kEntryHours, std::to_string(hms.hours));
    w.Type(mainids::kEntryMinutes, std::to_string(hms.minutes));
    w.Type(mainids::kEntrySeconds, std::to_string(hms.seconds));
    const std::int64_t now = sim.NowMs();
    const std::int64_t local = sim.Wall().localMs;
    w.Click(mainids::kStart);
    if (State().SimpleCount() == countBefore) return;  // all fifty slots were taken
    pending[title] = {now + length * kSecond, duration ? kDurationHeading : kClockTimeHeading,
                      local + length * kSecond};
  }

  void StartOrStopStandard(SimWindow& w, int row) {
    StandardTimer& t = State().Standard()[row];
    const std::string title = "std" + std::to_string(row);
    if (t.inUse == 1 && t.running == 1) pending.erase(title);
    const WallTime wall = sim.Wall();
    const std::int64_t nowMs = sim.NowMs();
    const bool starts = t.inUse == 1 && t.running == 0;
    w.Click(mainids::kMainRows[row].startStop);
    if (starts) ExpectStandardRun(row, wall, nowMs);
  }

  void ExpectStandardRun(int row, const WallTime& start, std::int64_t startMs) {
    const StandardTimer& t = State().Standard()[row];
    const bool duration = t.mode == TimerMode::Duration;
    const std::int32_t length =
        duration ? t.setting : SecondsUntil(t.setting, TimeOfDayOfLocal(start.localMs));
    pending["std" + std::to_string(row)] = {startMs + length * kSecond,
                                            duration ? kDurationHeading : kClockTimeHeading,
                                            start.localMs + length * kSecond};
  }

  void StartAll(SimWindow& w) {
    std::vector<int> starting;
    for (int row = 0; row < kStandardTimerCount; ++row) {
      const StandardTimer& t = State().Standard()[row];
      if (t.inUse == 1 && t.running == 0) starting.push_back(row);
    }
    const WallTime wall = sim.Wall();
    const std::int64_t nowMs = sim.NowMs();
    w.Click(mainids::kStartAll);  // its box is answered at once: no time passes
    for (int row : starting) ExpectStandardRun(row, wall, nowMs);
  }

  void StopAll(SimWindow& w) {
    for (int row = 0; row < kStandardTimerCount; ++row) pending.erase("std" + std::to_string(row));
    w.Click(mainids::kStopAll);
  }

  void StopSimple(SimWindow& w) {
    std::erase_if(pending, [](const auto& p) { return p.first[0] == 's' && p.first[1] != 't'; });
    w.Click(mainids::kStop);
  }

  // The list editor opens and closes at one instant here: every slot left keeps its expiry to the
  // millisecond, whatever stalls, suspends and clock changes came before.
  void PauseAndEdit(SimWindow& w) {
    w.Click(mainids::kEditPause);
    for (const SimpleTimer& slot : State().Simple()) {
      if (slot.active != 1) continue;
      ASSERT_TRUE(pending.count(slot.title.ToUtf8())) << slot.title.ToUtf8() << " resumed";
    }
  }

  // The program does not run for a while; the machine may sleep. Whatever fell due meanwhile
  // runs out the moment it runs again.
  void Stall() {
    const std::int64_t ms = Random(3) == 0 ? Random(3 * 3600) * kSecond : Random(60) * kSecond;
    const std::int64_t end = sim.NowMs() + ms + Random(1000);
    for (auto& [title, p] : pending) p.dueMs = std::max(p.dueMs, end);
    sim.Stall(end - sim.NowMs());
  }

  // The wall clock is set or the zone changes: every 時刻 timer is due when the local clock
  // shows its target, at once when that has passed.
  void MoveTheClock() {
    if (Random(2) == 0) {
      sim.MoveClock((Random(4 * 3600) - 2 * 3600) * kSecond + Random(1000));
    } else {
      sim.SetZoneOffset((Random(27) - 12) * 3600);
    }
    const std::int64_t local = sim.Wall().localMs;
    for (auto& [title, p] : pending) {
      if (p.heading != kClockTimeHeading) continue;
      p.dueMs = sim.NowMs() + std::max<std::int64_t>(p.targetLocalMs - local, 0);
    }
  }

  // Each count is the whole seconds left until its timer is due as of the last tick, at most a
  // second ago.
  void CheckRemaining(const std::string& title, std::int32_t remaining) {
    const std::int64_t left = pending.at(title).dueMs - sim.NowMs();
    EXPECT_GE(remaining, WholeSeconds(Delay{left})) << title;
    EXPECT_LE(remaining, WholeSeconds(Delay{left + kSecond - 1})) << title;
  }

  void CheckInvariants(SimWindow& w) {
    CTimerDlgTestAccess s = State();
    std::vector<int> orders;
    for (int i = 0; i < kSimpleTimerCount; ++i) {
      const SimpleTimer& slot = s.Simple()[i];
      ASSERT_EQ(slot.active == 1, w.HasTimer(SimpleTimerId(i))) << "slot " << i;
      if (slot.active != 1) continue;
      orders.push_back(slot.listOrder);
      CheckRemaining(slot.title.ToUtf8(), slot.remaining);
    }
    std::sort(orders.begin(), orders.end());
    for (int i = 0; i < static_cast<int>(orders.size()); ++i) ASSERT_EQ(orders[i], i);
    ASSERT_EQ(s.SimpleCount(), static_cast<int>(orders.size()));
    ASSERT_EQ(w.IsEnabled(mainids::kStop), !orders.empty());
    ASSERT_EQ(w.IsEnabled(mainids::kEditPause), !orders.empty());
    bool anyRunning = false;
    for (int row = 0; row < kStandardTimerCount; ++row) {
      const bool running = s.Standard()[row].running == 1;
      ASSERT_EQ(running, w.HasTimer(StandardTimerId(row))) << "row " << row;
      if (running) CheckRemaining("std" + std::to_string(row), s.Standard()[row].remaining);
      anyRunning = anyRunning || running;
    }
    ASSERT_EQ(w.IsEnabled(mainids::kEditStandard), !anyRunning);
    ASSERT_EQ(w.IsEnabled(mainids::kStopAll), anyRunning);
    ASSERT_EQ(s.Alerting(), 0);
    ASSERT_EQ(s.StatusShown() == 1, w.HasTimer(kStatusTimer));
    std::size_t expected = orders.size();
    for (int row = 0; row < kStandardTimerCount; ++row) expected += s.Standard()[row].running;
    ASSERT_EQ(pending.size(), expected);
  }

  void Act(SimWindow& w) {
    switch (Random(12)) {
      case 0:
      case 1:
      case 2:
        StartSimple(w);
        break;
      case 3:
      case 4:
        StartOrStopStandard(w, Random(kStandardTimerCount));
        break;
      case 5:
        if (w.IsEnabled(mainids::kStartAll)) StartAll(w);
        break;
      case 6:
        if (w.IsEnabled(mainids::kStopAll)) StopAll(w);
        break;
      case 7:
        if (w.IsEnabled(mainids::kStop) && Random(4) == 0) StopSimple(w);
        break;
      case 8:
        if (w.IsEnabled(mainids::kEditPause)) PauseAndEdit(w);
        break;
      case 9:
        if (Random(3) == 0) Stall();
        break;
      case 10:
        if (Random(3) == 0) MoveTheClock();
        break;
      default:
        break;  // the user only watches
    }
  }

  // A stretch of use: actions with time passing between them, the invariants after each.
  void Use(SimWindow& w, int actions) {
    for (int action = 0; action < actions && !HasFatalFailure(); ++action) {
      Act(w);
      sim.Advance(Random(120) * kSecond + Random(1000));
      CheckInvariants(w);
    }
  }

  // The next start brings every timer back: each keeps its instant, and those that fell into the
  // gap run out at once, a millisecond apart in due order.
  void ExpectRestoreNow() {
    std::vector<Pending*> overdue;
    for (auto& [title, p] : pending) {
      if (p.dueMs <= sim.NowMs()) overdue.push_back(&p);
    }
    std::stable_sort(overdue.begin(), overdue.end(),
                     [](const Pending* a, const Pending* b) { return a->dueMs < b->dueMs; });
    for (std::size_t rank = 0; rank < overdue.size(); ++rank) {
      overdue[rank]->dueMs = sim.NowMs() + static_cast<std::int64_t>(rank);
    }
  }

  std::mt19937 rng{20261220};
  std::map<std::string, Pending> pending;
  int nextTitle = 0;
  int alerts = 0;
};

TEST_F(SoakTest, EveryAlarmComesOnceAtItsTimeThroughDaysOfUse) {
  RunMain([&](SimWindow& w) {
    Use(w, 3000);
    sim.Advance(2LL * kSecondsPerDay * kSecond);  // whatever still runs comes due
    CheckInvariants(w);
    w.PressEscape();
  });
  EXPECT_TRUE(pending.empty()) << pending.size() << " timers never ran out";
  EXPECT_GT(alerts, 1000);
  EXPECT_GT(sim.NowMs(), 3LL * kSecondsPerDay * kSecond);
}

// The same use, with the program ended every so often, by a quit or as if killed, and started
// again after a while; every start brings back what ran (the question is answered はい).
TEST_F(SoakTest, EveryAlarmComesOnceAtItsTimeThoughTheProgramEndsAndStartsAgain) {
  for (int run = 0; run < 12 && !HasFatalFailure(); ++run) {
    RunMain([&](SimWindow& w) {
      ExpectRestoreNow();
      sim.Advance(0);  // the window is shown: the question, and what fell due meanwhile
      CheckInvariants(w);
      Use(w, 250);
      if (Random(2) == 0) {
        w.PressEscape();
      } else {
        w.EndModal(IDCANCEL);  // killed: nothing of the program runs any more
      }
    });
    sim.Advance(Random(2 * 3600) * kSecond + Random(1000));  // no program runs
  }
  RunMain([&](SimWindow& w) {
    ExpectRestoreNow();
    sim.Advance(2LL * kSecondsPerDay * kSecond);
    CheckInvariants(w);
    w.PressEscape();
  });
  EXPECT_TRUE(pending.empty()) << pending.size() << " timers never ran out";
  EXPECT_GT(alerts, 500);
}

}  // namespace
}  // namespace tavrin::test
