// SPDX-License-Identifier: GPL-3.0-or-later
// Running timers against the clocks: each keeps the instant its platform timer is due, so the tick
// tells the truth after a stall or a suspend; a 時刻 timer keeps its local target, so it follows
// the wall clock when that is set or the zone changes.

#include "ui/timer_clock.h"

#include <algorithm>

#include "core/timer.h"
#include "platform/app.h"
#include "ui/timer_dlg.h"

namespace tavrin {

using namespace platform;

ClockNow ReadClocks() { return {BootClockMs(), WallClockNow()}; }

ClockTimeStart StartClockTime(std::int32_t timeOfDay, const ClockNow& now) {
  const std::int32_t delay = SecondsUntil(timeOfDay, TimeOfDayOfLocal(now.wall.localMs));
  return {delay, now.wall.localMs + DelayMs(delay)};
}

std::int64_t MsUntilLocal(std::int64_t targetLocalMs, const ClockNow& now) {
  return std::max<std::int64_t>(UtcOfLocal(targetLocalMs) - now.wall.utcMs, 0);
}

std::int64_t CTimerDlg::ArmRun(unsigned timerId, std::int64_t delayMs, std::int64_t bootNowMs) {
  SetTimer(timerId, delayMs);
  return bootNowMs + delayMs;
}

bool CTimerDlg::AimAtTarget(unsigned timerId, std::int64_t targetLocalMs, std::int64_t& dueMs,
                            const ClockNow& now) {
  const std::int64_t left = MsUntilLocal(targetLocalMs, now);
  if (now.bootMs + left == dueMs) return false;
  // A target the clock jumped over gives 0: the timer runs out at the next turn of the loop,
  // through its usual expiry and alert.
  dueMs = ArmRun(timerId, left, now.bootMs);
  return true;
}

// Every running 時刻 timer is aimed again at the local date and time it waits for; 時間 timers
// measure elapsed time and stay as they are.
void CTimerDlg::OnTimeChange() {
  const ClockNow now = ReadClocks();
  for (int index = 0; index < kStandardTimerCount; ++index) {
    StandardTimer& timer = m_standard[index];
    if (timer.running != 1 || timer.mode == TimerMode::Duration) continue;
    if (!AimAtTarget(StandardTimerId(index), timer.targetLocalMs, timer.dueMs, now)) continue;
    timer.remaining = WholeSecondsLeft(timer.dueMs, now.bootMs);
    // Set back, the clock can leave more than the whole run: the bar then starts over.
    if (timer.remaining > timer.runLength) {
      timer.runLength = timer.remaining;
      m_standardBars[index].SetRange32(0, timer.runLength);
    }
    UpdateStandardProgress(index);
  }
  bool slotMoved = false;
  for (int i = 0; i < kSimpleTimerCount; ++i) {
    SimpleTimer& slot = m_simple[i];
    if (slot.active != 1 || slot.mode == TimerMode::Duration) continue;
    if (!AimAtTarget(SimpleTimerId(i), slot.targetLocalMs, slot.dueMs, now)) continue;
    slot.remaining = WholeSecondsLeft(slot.dueMs, now.bootMs);
    slotMoved = true;
  }
  if (slotMoved) UpdateTimeToNext();
  WriteJournal();  // the journal's instants are on the wall clock
}

}  // namespace tavrin
