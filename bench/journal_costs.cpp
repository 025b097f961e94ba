// SPDX-License-Identifier: GPL-3.0-or-later
// What the journal of running timers costs the window's thread: for one スタート (another timer
// running), 一括スタート of five and an expiry, the time the thread is busy when it writes the
// journal itself, one whole write per change as before, and when it hands the state to the
// journal's writer once per turn of the loop; and the writes that reach the disk. Run it with
// bench/fsync_delay.cpp preloaded to emulate slow disks. Prints figures; not a test.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/journal_writer.h"
#include "storage/run_journal.h"

namespace {

using namespace tavrin;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kNow = 1'797'000'000'000;

Journal Running(int standard, int simple) {
  Journal journal;
  for (int i = 0; i < standard; ++i) {
    journal.entries.push_back({JournalPanel::Standard, i, TimerMode::Duration,
                               Cp932Text::FromBytes("row"), 600, 600, 0, kNow + 600'000, 0,
                               600'000});
  }
  for (int i = 0; i < simple; ++i) {
    journal.entries.push_back({JournalPanel::Simple, i, TimerMode::Duration,
                               Cp932Text::FromBytes("tea"), 300, 0, i, kNow + 300'000, 0, 300'000});
  }
  return journal;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Change {
  const char* name;
  Journal before;
  std::vector<Journal> steps;  // one state per timer the change starts or stops
};

}  // namespace

int main() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tavrin-journal-bench-" + std::to_string(getpid()));
  std::optional<RunJournal> journal = RunJournal::Open("/bench/timer.dat", folder / "tavrin");
  if (!journal) return 1;
  const Change changes[] = {
      {"スタート, another running", Running(0, 1), {Running(0, 2)}},
      {"一括スタート of five",
       Running(0, 0),
       {Running(1, 0), Running(2, 0), Running(3, 0), Running(4, 0), Running(5, 0)}},
      {"expiry, another running", Running(0, 2), {Running(0, 1)}},
  };
  const char* delay = std::getenv("FSYNC_DELAY_MS");
  std::printf("fsync delay: %s ms\n", delay != nullptr ? delay : "0");
  for (const Change& c : changes) {
    journal->Write(c.before);
    Clock::time_point start = Clock::now();
    for (const Journal& step : c.steps) journal->Write(step);
    const double direct = Ms(Clock::now() - start);

    journal->Write(c.before);
    JournalWriter writer(*journal);
    start = Clock::now();
    writer.Submit(c.steps.back());  // one state for the turn of the loop
    const double handed = Ms(Clock::now() - start);
    writer.Flush();
    std::printf(
        "  %-28s window busy: %8.3f ms writing itself (%zu writes), %6.3f ms handing over "
        "(%llu write)\n",
        c.name, direct, c.steps.size(), handed,
        static_cast<unsigned long long>(writer.WriteCount()));
  }
  journal.reset();
  std::filesystem::remove_all(folder);
  return 0;
}
