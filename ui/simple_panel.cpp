// SPDX-License-Identifier: GPL-3.0-or-later
// The simple timer panel of the main window: the entries and their check, スタート (and the same
// start for a timer started from elsewhere), 停止, the time to the next message, the expiry of a
// simple slot, and 編集/一時停止, which pauses the simple timers around their list editor
// (simple_list_dlg.cpp). The tick, the status clear and the flash are in timer_dispatch.cpp.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/app.h"
#include "resources/resource_ids.h"
#include "ui/expiry_text.h"
#include "ui/number_fields.h"
#include "ui/simple_list_dlg.h"
#include "ui/texts.h"
#include "ui/timer_dlg.h"

namespace tavrin {

using namespace platform;
namespace id = ids::main;

namespace {

constexpr std::int32_t kLongestSimpleDelay = kSecondsPerDay - 1;
constexpr Seconds kSnoozeSeconds = 5 * 60;

constexpr int kNumberEntries[] = {id::kEntryHours, id::kEntryMinutes, id::kEntrySeconds};
constexpr int kNextDisplay[] = {id::kNextHours, id::kNextMinutes, id::kNextSeconds};

// The mode from the radio buttons; nullopt when neither is checked.
std::optional<TimerMode> CheckedMode(const CDialog& dialog) {
  if (dialog.IsDlgButtonChecked(id::kDurationRadio) == BST_CHECKED) return TimerMode::Duration;
  if (dialog.IsDlgButtonChecked(id::kClockTimeRadio) == BST_CHECKED) return TimerMode::ClockTime;
  return std::nullopt;
}

std::optional<int> FirstFreeSlot(const SimpleTimers& slots) {
  for (int i = 0; i < kSimpleTimerCount; ++i) {
    if (slots[i].active == 0) return i;
  }
  return std::nullopt;
}

// The writes raise change notifications, which mark the entries complete and enable スタート.
void ResetEntries(const CDialog& dialog) {
  dialog.SetDlgItemText(id::kEntryTitle, "");
  for (const int entry : kNumberEntries) dialog.SetDlgItemText(entry, "0");
}

}  // namespace

void CTimerDlg::OnChangeEntry() {
  if (m_entryChanges.Absorb()) return;
  const NumberFieldsCheck check = CheckNumberFields(*this, kNumberEntries);
  m_entryComplete = check.allFilled ? 1 : 0;
  // An emptied entry counts as short: スタート stays enabled and OnStart reports the gap.
  GetDlgItem(id::kStart).EnableWindow(check.allShort);
}

void CTimerDlg::OnStart() {
  // A failed exchange has said so itself; the checks below go on with the members as they are.
  UpdateData(true);

  const std::optional<TimerMode> mode = CheckedMode(*this);
  if (!mode) {
    AfxMessageBox(texts::kNoModeChosen, MB_OK);
    return;
  }
  if (m_entryComplete == 0) {
    AfxMessageBox(texts::kNumbersRequired, MB_OK);
    return;
  }
  if (!StartSimple(*mode, {m_entryHours, m_entryMinutes, m_entrySeconds}, m_entryTitle)) return;
  ResetEntries(*this);
  AfterSimpleStart();
}

bool CTimerDlg::StartSimpleTimer(TimerMode mode, Seconds setting, const Cp932Text& title) {
  if (!StartSimple(mode, SplitSeconds(setting), title)) return false;
  AfterSimpleStart();
  return true;
}

bool CTimerDlg::StartSimple(TimerMode mode, const HoursMinutesSeconds& entered,
                            const Cp932Text& title) {
  // The hour entry has no bound of its own: a time of day 25:00:00 at 13:00:00 is twelve hours
  // away. A ClockTime keeps the time of day it waits for, so its alert and the list show that.
  const std::int64_t setting = TotalSeconds(entered);
  const ClockReading now = ReadClocks();
  const TimerRun run = TimerRun::Start(mode, setting, now);
  const Seconds length = run.SecondsLeftAt(now.boot);
  if (length <= 0 || length > kLongestSimpleDelay) {
    AfxMessageBox(texts::kBeyondOneDay, MB_OK);
    return false;
  }
  if (!FieldsInRange(entered)) {
    AfxMessageBox(texts::kFieldOutOfRange, MB_OK);
    return false;
  }

  if (const std::optional<int> slot = FirstFreeSlot(m_simple)) {
    SimpleTimer values;
    values.mode = mode;
    values.title = title;
    values.setting = ClampToSeconds(setting);
    values.listOrder = m_simpleCount;
    values.run = run;
    ArmSlot(*slot, values, now.boot);
    ++m_simpleCount;
    WriteJournal();
    ShowStarted();
    AnnounceTimer(TimerNews::Started, TimerKind::Simple, *slot, title);
  } else {
    AfxMessageBox(texts::kTooManyTimers, MB_OK);
  }
  return true;
}

void CTimerDlg::AfterSimpleStart() {
  EnableSimpleCommands(true);
  UpdateTimeToNext();
}

void CTimerDlg::ArmSlot(int index, const SimpleTimer& values, BootInstant now) {
  SimpleTimer& slot = m_simple[index];
  slot = values;
  slot.remaining = ArmRun(TimerKind::Simple, index, slot.run, now);
  slot.active = 1;
}

// The text stays three seconds after the latest start: an earlier start's timer is replaced.
void CTimerDlg::ShowStarted() {
  if (m_statusShown == 1) KillTimer(kStatusTimer);
  SetDlgItemText(id::kStatusLine, texts::kStarted);
  m_statusShown = 1;
  SetTimer(kStatusTimer, kStatusPeriodMs);
}

void CTimerDlg::UpdateTimeToNext() {
  std::int32_t least = kLongestSimpleDelay;
  for (const SimpleTimer& slot : m_simple) {
    if (slot.active == 1 && slot.remaining < least) least = slot.remaining;
  }
  const HoursMinutesSeconds next = SplitSeconds(least);
  SetDlgItemText(id::kNextHours, std::to_string(next.hours));
  SetDlgItemText(id::kNextMinutes, std::to_string(next.minutes));
  SetDlgItemText(id::kNextSeconds, std::to_string(next.seconds));
}

void CTimerDlg::ShowTimeToNextAsZero() {
  for (const int display : kNextDisplay) SetDlgItemText(display, "0");
}

// 停止 and 編集/一時停止 are usable exactly while some simple timer counts.
void CTimerDlg::EnableSimpleCommands(bool enabled) {
  GetDlgItem(id::kStop).EnableWindow(enabled);
  GetDlgItem(id::kEditPause).EnableWindow(enabled);
}

void CTimerDlg::OnStop() {
  m_simpleCount = 0;
  for (int i = 0; i < kSimpleTimerCount; ++i) {
    if (m_simple[i].active != 1) continue;
    m_simple[i].active = 0;
    KillTimer(SimpleTimerId(i));
    AnnounceTimer(TimerNews::Stopped, TimerKind::Simple, i, m_simple[i].title);
  }
  WriteJournal();
  ShowTimeToNextAsZero();
  EnableSimpleCommands(false);
  AfxMessageBox(texts::kSimpleStopped, MB_OK);
}

void CTimerDlg::OnSimpleTimerExpired(unsigned timerId) {
  SimpleTimer& slot = m_simple[SimpleSlotOf(static_cast<int>(timerId))];
  ShowTimeToNextAsZero();  // until the next tick recomputes it
  const ExpiryAlert alert = MakeExpiryAlert(slot.mode, slot.title, slot.setting);
  KillTimer(timerId);
  slot.active = 0;
  AnnounceTimer(TimerNews::Expired, TimerKind::Simple, SimpleSlotOf(static_cast<int>(timerId)),
                slot.title);
  // The later timers move up now; the count still holds this one until its box is closed.
  for (SimpleTimer& other : m_simple) {
    if (other.active == 1 && other.listOrder > slot.listOrder) --other.listOrder;
  }
  WriteJournal();

  const AlertAnswer answer = OpenExpiryAlert(alert);

  --m_simpleCount;
  CloseExpiryAlert();
  GetDlgItem(id::kStartAll).EnableWindow(true);
  if (m_simpleCount == 0) EnableSimpleCommands(false);
  if (answer == AlertAnswer::Snooze) StartSnooze(alert.title);
}

// 5分後に再通知 in an alert's notification: a 時間 timer of 0 : 5 : 0 with the alert's title, as
// if typed into the panel and started with スタート. While the list editor holds the simple timers
// paused, as スタート cannot be pressed then, it starts when the list has closed.
void CTimerDlg::StartSnooze(const Cp932Text& title) {
  if (m_listOpen) {
    m_snoozesAfterList.push_back(title);
    return;
  }
  StartSimpleTimer(TimerMode::Duration, kSnoozeSeconds, title);
}

void CTimerDlg::OnEditPause() {
  const RemoteTimerCommands::Hold commandsWait(m_remote);  // the list works on copies
  CSimpleListDlg dialog;
  dialog.m_count = m_simpleCount;

  // Pause: no simple timer counts or runs out while the dialog is open. The list shows the time
  // each one truly has left, whatever ticks were missed.
  const BootInstant pausedAt = BootClockNow();
  std::array<Flag, kSimpleTimerCount> wasActive{};
  for (int i = 0; i < kSimpleTimerCount; ++i) {
    SimpleTimer& slot = m_simple[i];
    wasActive[i] = slot.active;
    dialog.m_slots[i].active = slot.active;
    if (slot.active != 1) continue;
    KillTimer(SimpleTimerId(i));
    slot.remaining = slot.run.SecondsLeftAt(pausedAt);
    slot.run.Pause(pausedAt);
    dialog.m_slots[i] = slot;
    slot.active = 0;
  }

  m_listOpen = true;
  const int result = dialog.DoModal();
  m_listOpen = false;
  if (result == IDOK) {
    m_simpleCount = dialog.m_count;
    m_simple = dialog.m_slots;
  } else {
    // キャンセル, Escape, the close box or a dialog that could not open: nothing was deleted.
    for (int i = 0; i < kSimpleTimerCount; ++i) m_simple[i].active = wasActive[i];
  }

  ResumeSimpleTimers();
  WriteJournal();
  if (m_simpleCount != 0) {
    UpdateTimeToNext();
  } else {
    ShowTimeToNextAsZero();
    EnableSimpleCommands(false);
  }
  for (const Cp932Text& title : std::exchange(m_snoozesAfterList, {})) StartSnooze(title);
}

// Every paused timer goes on from the same reading of the clocks: a Duration with exactly the time
// it had left when the list opened, a ClockTime aimed again at the local date and time it waits
// for, running out at once when that passed while the list was open (as does a slot already due
// when it was paused, whose own timer had not fired yet).
void CTimerDlg::ResumeSimpleTimers() {
  const ClockReading now = ReadClocks();
  for (int i = 0; i < kSimpleTimerCount; ++i) {
    SimpleTimer& slot = m_simple[i];
    if (slot.active != 1) continue;
    slot.run.Resume(now, UtcOfLocal);
    slot.remaining = ArmRun(TimerKind::Simple, i, slot.run, now.boot);
  }
}

}  // namespace tavrin
