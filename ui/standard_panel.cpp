// SPDX-License-Identifier: GPL-3.0-or-later
// The five standard rows of the main window: start and stop of one timer, start all, stop all, the
// expiry, the progress bars and the rows' settings. Every row runs through the same routines; the
// row table below is all that tells them apart.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/timer.h"
#include "platform/app.h"
#include "resources/resource_ids.h"
#include "ui/expiry_text.h"
#include "ui/row_description.h"
#include "ui/texts.h"
#include "ui/timer_dlg.h"
#include "ui/timer_texts.h"

namespace tavrin {
namespace {

using namespace platform;
namespace id = ids::main;

// What sets one row apart: its control ids, its platform timer id and the message of its stop. The
// index into kRows is also the index into m_standard and m_standardBars.
struct StandardRow {
  id::MainRowIds controls;
  unsigned timerId = 0;
  std::string_view stopMessage;
};

// Built at compile time. The timer ids come from StandardTimerId, the same mapping ArmRun arms
// with, so KillTimer(row.timerId) hits the timer that was started.
constexpr std::array<StandardRow, kStandardTimerCount> kRows = [] {
  std::array<StandardRow, kStandardTimerCount> rows{};
  for (int index = 0; index < kStandardTimerCount; ++index) {
    rows[index] = {id::kMainRows[index], static_cast<unsigned>(StandardTimerId(index)),
                   texts::kStopMessages[index]};
  }
  return rows;
}();

}  // namespace

void CTimerDlg::OnStartStop1() { OnStartStop(0); }
void CTimerDlg::OnStartStop2() { OnStartStop(1); }
void CTimerDlg::OnStartStop3() { OnStartStop(2); }
void CTimerDlg::OnStartStop4() { OnStartStop(3); }
void CTimerDlg::OnStartStop5() { OnStartStop(4); }

void CTimerDlg::OnStartStop(int index) {
  const StandardTimer& timer = m_standard[index];
  if (timer.inUse == 0) {
    AfxMessageBox(texts::kTimerNotConfigured, MB_OK);
    return;
  }
  if (timer.running != 0) {
    // Killed before the box opens, because timer events go on inside it and the stopped timer
    // could otherwise still expire there.
    EndStandardRun(index);
    WriteJournal();
    // The timer has already stopped while its message is open; its bar and the buttons below
    // follow once the box is closed.
    AfxMessageBox(kRows[index].stopMessage, MB_OK);
    AfterStandardStop(index);
  } else {
    StartStandardRun(index);
  }
}

void CTimerDlg::StartStandardRun(int index) {
  const StandardTimer& timer = m_standard[index];
  // One reading of the clocks serves the run, its length and the arming, so the bar's span and the
  // delay agree.
  const ClockReading now = ReadClocks();
  const TimerRun run = TimerRun::Start(timer.mode, timer.setting, now);
  BeginStandardRun(index, run.SecondsLeftAt(now.boot), run, now.boot);
  WriteJournal();
}

// runLength is the bar's full span and is kept apart from what the run has left. A run given 300
// with 120 left shows 180 at the next UpdateStandardProgress. The journal is left to the caller.
void CTimerDlg::BeginStandardRun(int index, Seconds runLength, const TimerRun& run,
                                 BootInstant now) {
  const StandardRow& row = kRows[index];
  StandardTimer& timer = m_standard[index];
  SetDlgItemText(row.controls.startStop, texts::kStopLabel);
  // The editor stays disabled while any row runs; it comes back only once AllStandardStopped
  // answers 1.
  GetDlgItem(id::kEditStandard).EnableWindow(false);
  timer.runLength = runLength;
  m_standardBars[index].SetRange32(0, runLength);
  m_standardBars[index].SetPos(0);
  timer.run = run;
  timer.remaining = ArmRun(TimerKind::Standard, index, timer.run, now);
  timer.running = 1;
  GetDlgItem(id::kStopAll).EnableWindow(true);
  // Asked after running is set, since this row counts too; earlier, it would look stopped and the
  // button would stay enabled.
  if (AllInUseRunning() == 1) GetDlgItem(id::kStartAll).EnableWindow(false);
  AnnounceTimer(TimerNews::Started, TimerKind::Standard, index, timer.title);
}

void CTimerDlg::EndStandardRun(int index) {
  const StandardRow& row = kRows[index];
  KillTimer(row.timerId);
  m_standard[index].running = 0;
  SetDlgItemText(row.controls.startStop, texts::kStartLabel);
  AnnounceTimer(TimerNews::Stopped, TimerKind::Standard, index, m_standard[index].title);
}

// Call it after EndStandardRun: AllStandardStopped reads the running flag cleared there.
void CTimerDlg::AfterStandardStop(int index) {
  GetDlgItem(id::kStartAll).EnableWindow(true);
  m_standardBars[index].SetRange32(0, 1);
  m_standardBars[index].SetPos(0);
  if (AllStandardStopped() == 1) {
    GetDlgItem(id::kEditStandard).EnableWindow(true);
    GetDlgItem(id::kStopAll).EnableWindow(false);
  }
}

void CTimerDlg::OnStartAll() {
  // Said before anything starts, so each time of day is measured from the moment it is closed.
  AfxMessageBox(texts::kStartAllMessage, MB_OK);
  for (int index = 0; index < kStandardTimerCount; ++index) {
    const StandardTimer& timer = m_standard[index];
    // OnStartStop is a toggle, so a running row is skipped or it would be stopped; a row not in
    // use is skipped or it would open the "not configured" box.
    if (timer.inUse == 1 && timer.running == 0) OnStartStop(index);
  }
}

// Stops every running row first, then writes the journal once and shows a single box in place of
// one message per row.
void CTimerDlg::OnStopAll() {
  for (int index = 0; index < kStandardTimerCount; ++index) {
    const StandardTimer& timer = m_standard[index];
    if (timer.inUse == 1 && timer.running == 1) {
      EndStandardRun(index);
      AfterStandardStop(index);
    }
  }
  WriteJournal();
  AfxMessageBox(texts::kStopAllMessage, MB_OK);
}

void CTimerDlg::OnStandardTimerExpired(unsigned timerId) {
  const int index = StandardIndexOf(static_cast<int>(timerId));
  const StandardRow& row = kRows[index];
  StandardTimer& timer = m_standard[index];

  m_standardBars[index].SetRange32(0, 1);
  m_standardBars[index].SetPos(1);  // full while the alert is open
  SetDlgItemText(row.controls.startStop, texts::kStartLabel);
  GetDlgItem(id::kStartAll).EnableWindow(true);
  const ExpiryAlert alert = MakeExpiryAlert(timer.mode, timer.title, timer.setting);
  // Done before the alert opens, whose box lets timer events through: a repeat would enter this
  // handler again for the same row.
  KillTimer(timerId);  // platform timers repeat; this run is over
  timer.running = 0;
  AnnounceTimer(TimerNews::Expired, TimerKind::Standard, index, timer.title);
  // Ahead of the box, so the finished run need not stay in the journal while the alert waits for
  // an answer.
  WriteJournal();

  const AlertAnswer answer = OpenExpiryAlert(alert);

  m_standardBars[index].SetPos(0);
  // Read after the box, since other rows can expire while it is open. If rows 0 and 1 ran and row
  // 1 expired inside row 0's alert, both now count as stopped.
  const bool noneRunning = AllStandardStopped() == 1;
  CloseExpiryAlert();
  if (noneRunning) {
    GetDlgItem(id::kStopAll).EnableWindow(false);
    GetDlgItem(id::kEditStandard).EnableWindow(true);
  }
  if (answer == AlertAnswer::Snooze) StartSnooze(alert.title);
}

void CTimerDlg::UpdateStandardProgress(int index) {
  if (index < 0 || index >= kStandardTimerCount) return;
  const StandardTimer& timer = m_standard[index];
  // Elapsed seconds: with a run of 300 and 299 left, the bar stands at 1.
  m_standardBars[index].SetPos(timer.runLength - timer.remaining);
}

int CTimerDlg::AllStandardStopped() const {
  for (const StandardTimer& timer : m_standard) {
    if (timer.running != 0) return 0;
  }
  return 1;
}

// Rows not in use are passed over, so with none in use the answer is 1. With rows 0 and 2 in use
// and only row 0 running, it is 0.
int CTimerDlg::AllInUseRunning() const {
  for (const StandardTimer& timer : m_standard) {
    if (timer.inUse != 0 && timer.running != 1) return 0;
  }
  return 1;
}

// Leaves the fields of rows not in use untouched; RefreshStandardSettings is the variant that also
// empties them.
void CTimerDlg::ShowStandardSettings() {
  for (int index = 0; index < kStandardTimerCount; ++index) {
    if (m_standard[index].inUse == 1) ShowStandardRow(index);
  }
  DescribeStandardRows();
}

void CTimerDlg::RefreshStandardSettings() {
  for (int index = 0; index < kStandardTimerCount; ++index) {
    if (m_standard[index].inUse == 1) {
      ShowStandardRow(index);
    } else {
      ClearStandardRow(index);  // the editor may have taken it out of use
    }
  }
  DescribeStandardRows();
}

void CTimerDlg::DescribeStandardRows() {
  // Every Start/Stop button reads the same; its description tells a screen reader whose it is.
  for (int index = 0; index < kStandardTimerCount; ++index) {
    GetDlgItem(kRows[index].controls.startStop)
        .SetAccessibleDescription(StandardRowDescription(index, m_standard[index]));
  }
}

void CTimerDlg::ShowStandardRow(int index) {
  const id::MainRowIds& row = kRows[index].controls;
  const StandardTimer& timer = m_standard[index];
  // The row shows the setting, not the time left, and without leading zeros: 3725 seconds gives 1,
  // 2 and 5.
  const HoursMinutesSeconds hms = SplitSeconds(timer.setting);
  SetDlgItemText(row.title, timer.title.ToUtf8());
  SetDlgItemText(row.modeWord, ModeWord(timer.mode));
  SetDlgItemText(row.hours, std::to_string(hms.hours));
  SetDlgItemText(row.minutes, std::to_string(hms.minutes));
  SetDlgItemText(row.seconds, std::to_string(hms.seconds));
}

void CTimerDlg::ClearStandardRow(int index) {
  const id::MainRowIds& row = kRows[index].controls;
  for (const int control : {row.title, row.modeWord, row.hours, row.minutes, row.seconds}) {
    SetDlgItemText(control, "");
  }
}

}  // namespace tavrin
