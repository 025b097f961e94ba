// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark: how precisely the Qt backend's window timers (timerfd on CLOCK_BOOTTIME) keep their
// schedule, against plain QTimer with precise and with coarse timers, all in the same run and the
// same event loop. 58 repeating timers with periods from 10 ms to 3 s run for 30 s (lateness of
// each expiry: p50, p99, max, and how many came early), and a 1000 ms tick runs for 120 s (its
// largest and its final deviation from start + n x 1 s). Prints figures; it is not a test.
//   timer_accuracy           the full run, about two minutes
//   timer_accuracy --short   5 s and 10 s, for a quick look
#include <time.h>

#include <QApplication>
#include <QTimer>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/timer_accuracy_stats.h"
#include "platform/dialog_template.h"
#include "platform/platform.h"
#include "platform/qt/qt_platform.h"

namespace {

using tavrin::bench::LatenessSummary;
using tavrin::bench::ScheduleTracker;
using tavrin::bench::TickSummary;

constexpr int kTimerCount = 58;
constexpr std::int64_t kShortestMs = 10;
constexpr std::int64_t kLongestMs = 3000;
constexpr std::int64_t kTickMs = 1000;
constexpr unsigned kTickId = 1000;

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Periods spread evenly on a log scale from 10 ms to 3 s.
std::vector<std::int64_t> Periods() {
  std::vector<std::int64_t> periods;
  const double ratio = static_cast<double>(kLongestMs) / kShortestMs;
  for (int i = 0; i < kTimerCount; ++i) {
    const double exponent = static_cast<double>(i) / (kTimerCount - 1);
    periods.push_back(std::llround(kShortestMs * std::pow(ratio, exponent)));
  }
  return periods;
}

// One kind of timer under measurement: its repeating timers and its tick.
struct Kind {
  explicit Kind(const char* kindName) : name(kindName) {}
  const char* name;
  std::map<unsigned, ScheduleTracker> timers;  // by id; the tick has kTickId
  LatenessSummary lateness;
  TickSummary tick;
  bool timersRunning = true;

  void Expired(unsigned id) {
    const std::int64_t now = NowNs();
    auto it = timers.find(id);
    if (it == timers.end()) return;
    const std::int64_t late = it->second.Expired(now);
    if (id == kTickId) {
      tick.Add(late);
    } else if (timersRunning) {
      lateness.Add(late);
    }
  }
};

// The backend's window, receiving its timers' events.
class TimerWindow : public tavrin::platform::WindowEvents {
 public:
  explicit TimerWindow(Kind& kind) : kind_(kind) {}
  bool InitDialogEvent() override { return true; }
  void NotifyEvent(tavrin::platform::Notification, int) override {}
  void TimerEvent(unsigned id) override { kind_.Expired(id); }
  void SysCommandEvent(unsigned, std::intptr_t) override {}
  void PaintEvent() override {}
  void TimeChangeEvent() override {}

 private:
  Kind& kind_;
};

constexpr tavrin::platform::DialogTemplate kEmptyDialog{
    1, "timer_accuracy", {0, 0, 50, 20}, "ＭＳ Ｐゴシック", 9, tavrin::platform::kCaption, 0, {}};

void PrintLateness(const Kind& kind) {
  std::printf("  %-16s %8zu %6zu %8.3f %8.3f %8.3f\n", kind.name, kind.lateness.Count(),
              kind.lateness.Early(), kind.lateness.PercentileMs(0.50),
              kind.lateness.PercentileMs(0.99), kind.lateness.MaxMs());
}

void PrintTick(const Kind& kind) {
  std::printf("  %-16s %8zu %10.3f %10.3f %10.3f\n", kind.name, kind.tick.Count(),
              kind.tick.LargestMs(), kind.tick.FinalMs(), kind.tick.GrowthMs());
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--short") == 0;
  const int timersMs = quick ? 5000 : 30000;
  const int tickMs = quick ? 10000 : 120000;

  tavrin::qt::QtPlatform platform(argc, argv);
  tavrin::platform::InstallPlatform(&platform);

  Kind ours("timerfd (ours)"), precise("QTimer precise"), coarse("QTimer coarse");
  TimerWindow events(ours);
  std::unique_ptr<tavrin::platform::Window> window =
      platform.CreateDialogWindow(kEmptyDialog, events, nullptr);
  std::vector<std::pair<unsigned, std::unique_ptr<QTimer>>> qtTimers;  // with their ids

  const std::vector<std::int64_t> periods = Periods();
  auto arm = [&](unsigned id, std::int64_t periodMs) {
    const std::int64_t periodNs = periodMs * 1000000;
    ours.timers.emplace(id, ScheduleTracker(NowNs(), periodNs));
    window->SetTimer(id, periodMs);
    for (auto [kind, type] : {std::pair{&precise, Qt::PreciseTimer}, {&coarse, Qt::CoarseTimer}}) {
      auto timer = std::make_unique<QTimer>();
      timer->setTimerType(type);
      QObject::connect(timer.get(), &QTimer::timeout, [kind, id] { kind->Expired(id); });
      kind->timers.emplace(id, ScheduleTracker(NowNs(), periodNs));
      timer->start(static_cast<int>(periodMs));
      qtTimers.emplace_back(id, std::move(timer));
    }
  };
  for (int i = 0; i < kTimerCount; ++i) arm(static_cast<unsigned>(i + 1), periods[i]);
  arm(kTickId, kTickMs);

  std::printf(
      "Timer accuracy: %d repeating timers of %lld..%lld ms for %d s, a %lld ms tick for"
      " %d s\n",
      kTimerCount, static_cast<long long>(kShortestMs), static_cast<long long>(kLongestMs),
      timersMs / 1000, static_cast<long long>(kTickMs), tickMs / 1000);
  std::fflush(stdout);

  QTimer::singleShot(timersMs, Qt::PreciseTimer, [&] {
    for (Kind* kind : {&ours, &precise, &coarse}) kind->timersRunning = false;
    for (int i = 0; i < kTimerCount; ++i) window->KillTimer(static_cast<unsigned>(i + 1));
    for (auto& [id, timer] : qtTimers) {
      if (id != kTickId) timer->stop();
    }
  });
  QTimer::singleShot(tickMs + 200, Qt::PreciseTimer, [] { QCoreApplication::quit(); });
  QApplication::exec();
  window->KillTimer(kTickId);

  std::printf("\nLateness of each expiry against start + n x period (ms)\n");
  std::printf("  %-16s %8s %6s %8s %8s %8s\n", "", "expiries", "early", "p50", "p99", "max");
  for (const Kind* kind : {&ours, &precise, &coarse}) PrintLateness(*kind);
  std::printf("\n%lld ms tick: deviation from start + n x period (ms)\n",
              static_cast<long long>(kTickMs));
  std::printf("  %-16s %8s %10s %10s %10s\n", "", "ticks", "largest", "final", "growth");
  for (const Kind* kind : {&ours, &precise, &coarse}) PrintTick(*kind);
  std::printf(
      "\nGoals for ours on an idle machine: never early, p99 <= 1 ms, max <= 5 ms, tick"
      " deviation <= 2 ms without growth.\n");
  tavrin::platform::InstallPlatform(nullptr);
  return 0;
}
