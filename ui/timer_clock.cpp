// SPDX-License-Identifier: GPL-3.0-or-later
// Running timers against the clocks: arming a run's platform timer, and the re-aim after the wall
// clock was set or the time zone changed. What a run is due at, and where it aims, is its own.

#include "core/timer.h"
#include "platform/app.h"
#include "ui/timer_dlg.h"

namespace tavrin {

using namespace platform;

Seconds CTimerDlg::ArmRun(TimerKind kind, int index, const TimerRun& run, BootInstant now) {
  const int timerId = kind == TimerKind::Standard ? StandardTimerId(index) : SimpleTimerId(index);
  SetTimer(static_cast<unsigned>(timerId), run.DelayAt(now).ms);
  return run.SecondsLeftAt(now);
}

// Every running 時刻 timer is aimed again at the local date and time it waits for; 時間 timers
// measure elapsed time and stay as they are. A target the clock jumped over makes it due now: it
// runs out at the next turn of the loop, through its usual expiry and alert.
void CTimerDlg::OnTimeChange() {
  const ClockReading now = ReadClocks();
  bool slotMoved = false;
  ForEachRunning([&](const RunningTimer& timer) {
    if (!timer.run.AimAgain(now, UtcOfLocal).moved) return;
    timer.remaining = ArmRun(timer.kind, timer.index, timer.run, now.boot);
    if (timer.kind == TimerKind::Simple) {
      slotMoved = true;
      return;
    }
    // Set back, the clock can leave more than the whole run: the bar then starts over.
    StandardTimer& standard = m_standard[timer.index];
    if (standard.remaining > standard.runLength) {
      standard.runLength = standard.remaining;
      m_standardBars[timer.index].SetRange32(0, standard.runLength);
    }
    UpdateStandardProgress(timer.index);
  });
  if (slotMoved) UpdateTimeToNext();
  WriteJournal();  // the journal's instants are on the wall clock
}

}  // namespace tavrin
