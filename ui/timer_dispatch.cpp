// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app.h"
#include "platform/types.h"
#include "resources/resource_ids.h"
#include "ui/about_dlg.h"
#include "ui/timer_dlg.h"

namespace tavrin {

using namespace platform;

void CTimerDlg::OnTimer(unsigned timerId) {
  const int id = static_cast<int>(timerId);
  if (IsSimpleTimerId(id)) {
    OnSimpleTimerExpired(timerId);
  } else if (IsStandardTimerId(id)) {
    OnStandardTimerExpired(timerId);
  } else if (id == kTickTimer) {
    Tick();
  } else if (id == kStatusTimer) {
    ClearStatus();
  } else if (id == kAfterShownTimer) {
    AfterShown();
  } else if (id == kJournalTimer) {
    KillTimer(kJournalTimer);
    m_journalDue = false;
    SubmitJournal(EndMark::None);
  } else {
    // kFlashTimer, and any id the program never arms.
    ToggleFlash();
  }
  Default();
}

// Counts every running timer down to the whole seconds left until its platform timer is due. With
// no tick missed that lowers each count by one; after a stall or a suspend, which give one tick
// for all the missed ones, the counts are right again at once. They feed the displays and the
// list editor only: a timer runs out when its own platform timer fires.
void CTimerDlg::Tick() {
  CollectJournalProblem();
  const BootInstant now = BootClockNow();
  bool anySimple = false;
  ForEachRunning([&](const RunningTimer& timer) {
    timer.remaining = timer.run.SecondsLeftAt(now);
    if (timer.kind == TimerKind::Standard) {
      UpdateStandardProgress(timer.index);
    } else {
      anySimple = true;
    }
  });
  if (anySimple) UpdateTimeToNext();
}

void CTimerDlg::OnSysCommand(unsigned nID, std::intptr_t) {
  if ((nID & kSysCommandMask) == ids::kAboutCommand) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  Default();
}

void CTimerDlg::ClearStatus() {
  KillTimer(kStatusTimer);
  SetDlgItemText(ids::main::kStatusLine, "");
  m_statusShown = 0;
}

void CTimerDlg::ToggleFlash() {
  if (m_alerting != 1) return;
  if (m_flashOn == 1) {
    FlashWindow(false);
    m_flashOn = 0;
  } else {
    FlashWindow(true);
    m_flashOn = 1;
  }
}

AlertAnswer CTimerDlg::OpenExpiryAlert(const ExpiryAlert& alert) {
  if (m_alerting == 0) {
    m_alerting = 1;
    SetTimer(kFlashTimer, kFlashPeriodMs);
  }
  // Returns when the user closes the box; timer events, further alerts among them, go on inside.
  // The desktop hears of it too (a notification and the alarm sound), for a user who is away.
  return AlertBox(alert.text, alert.notice);
}

void CTimerDlg::CloseExpiryAlert() {
  // A flag, not a count: closing an inner alert stops the flashing while an outer box is open.
  m_alerting = 0;
  // With no alert flashing its events would change nothing; the next alert arms it again.
  KillTimer(kFlashTimer);
}

}  // namespace tavrin
