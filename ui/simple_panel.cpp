// SPDX-License-Identifier: GPL-3.0-or-later
// The simple timer panel of the main window: the entries and their check, スタート, 停止, the time
// to the next message and the expiry of a simple slot. The list editor behind 編集/一時停止 lives
// in simple_list_dlg.cpp; the tick, the status clear and the flash in timer_dispatch.cpp.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/app.h"
#include "resources/resource_ids.h"
#include "ui/expiry_text.h"
#include "ui/number_fields.h"
#include "ui/texts.h"
#include "ui/timer_dlg.h"

namespace tavrin {

using namespace platform;
namespace id = ids::main;

// Change notifications of the three number entries seen so far, up to 3. The first three of the
// run are the entries receiving their "0" at start-up, and they change nothing.
std::int32_t g_entryChangeCount = 0;

namespace {

constexpr std::int32_t kEntryChangesAbsorbed = 3;
constexpr std::int32_t kLongestSimpleDelay = kSecondsPerDay - 1;
constexpr std::int32_t kLastMinuteOrSecond = 59;
constexpr std::int32_t kSnoozeSeconds = 5 * 60;

constexpr int kNumberEntries[] = {id::kEntryHours, id::kEntryMinutes, id::kEntrySeconds};
constexpr int kNextDisplay[] = {id::kNextHours, id::kNextMinutes, id::kNextSeconds};

// The mode and the delay an OnStart is about to use.
struct StartRequest {
  TimerMode mode = TimerMode::Duration;
  std::int64_t length = 0;
  std::int64_t targetLocalMs = 0;  // a ClockTime's local date and time
};

bool OutsideMinuteOrSecond(std::int32_t value) { return value < 0 || value > kLastMinuteOrSecond; }

// The mode from the radio buttons and the delay for the entered seconds; nullopt when neither
// button is checked.
std::optional<StartRequest> ReadStartRequest(const CDialog& dialog, std::int64_t entered,
                                             const ClockNow& now) {
  if (dialog.IsDlgButtonChecked(id::kDurationRadio) == BST_CHECKED) {
    return StartRequest{TimerMode::Duration, entered};
  }
  if (dialog.IsDlgButtonChecked(id::kClockTimeRadio) == BST_CHECKED) {
    // The hour entry has no bound of its own: 25:00:00 at 13:00:00 is twelve hours away.
    const ClockTimeStart start = StartClockTime(ClampToSeconds(entered), now);
    return StartRequest{TimerMode::ClockTime, start.delay, start.targetLocalMs};
  }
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
  if (g_entryChangeCount < kEntryChangesAbsorbed) {
    ++g_entryChangeCount;
    return;
  }
  const NumberFieldsCheck check = CheckNumberFields(*this, kNumberEntries);
  m_entryComplete = check.allFilled ? 1 : 0;
  // An emptied entry counts as short: スタート stays enabled and OnStart reports the gap.
  GetDlgItem(id::kStart).EnableWindow(check.allShort);
}

void CTimerDlg::OnStart() {
  // A failed exchange has said so itself; the checks below go on with the members as they are.
  UpdateData(true);

  const ClockNow now = ReadClocks();
  const std::optional<StartRequest> request =
      ReadStartRequest(*this, TotalSeconds(m_entryHours, m_entryMinutes, m_entrySeconds), now);
  if (!request) {
    AfxMessageBox(texts::kNoModeChosen, MB_OK);
    return;
  }
  if (m_entryComplete == 0) {
    AfxMessageBox(texts::kNumbersRequired, MB_OK);
    return;
  }
  if (request->length <= 0 || request->length > kLongestSimpleDelay) {
    AfxMessageBox(texts::kBeyondOneDay, MB_OK);
    return;
  }
  if (m_entryHours < 0 || OutsideMinuteOrSecond(m_entryMinutes) ||
      OutsideMinuteOrSecond(m_entrySeconds)) {
    AfxMessageBox(texts::kFieldOutOfRange, MB_OK);
    return;
  }

  StartChecked(request->mode, static_cast<std::int32_t>(request->length), request->targetLocalMs,
               m_entryTitle, now);
}

// スタート once the entries have passed their checks: the first free slot, or the message that
// there is none.
void CTimerDlg::StartChecked(TimerMode mode, std::int32_t length, std::int64_t targetLocalMs,
                             const Cp932Text& title, const ClockNow& now) {
  if (const std::optional<int> slot = FirstFreeSlot(m_simple)) {
    StartSlot(*slot, mode, length, targetLocalMs, title, now);
    WriteJournal();
    ShowStarted();
  } else {
    AfxMessageBox(texts::kTooManyTimers, MB_OK);
  }

  ResetEntries(*this);
  EnableSimpleCommands(true);
  UpdateTimeToNext();
}

// 5分後に再通知 in an alert's notification: a 時間 timer of 0 : 5 : 0 with the alert's title, as
// if typed into the panel and started with スタート; those entries pass the checks. While the list
// editor holds the simple timers paused, as スタート cannot be pressed then, it starts when the
// list has closed.
void CTimerDlg::StartSnooze(const Cp932Text& title) {
  if (m_listOpen) {
    m_snoozesAfterList.push_back(title);
    return;
  }
  StartChecked(TimerMode::Duration, kSnoozeSeconds, 0, title, ReadClocks());
}

void CTimerDlg::StartSlot(int index, TimerMode mode, std::int32_t length,
                          std::int64_t targetLocalMs, const Cp932Text& title, const ClockNow& now) {
  SimpleTimer values;
  // A ClockTime keeps the time of day it waits for, so its alert and the list show that.
  switch (mode) {
    case TimerMode::Duration:
      values.setting = length;
      break;
    case TimerMode::ClockTime:
      values.setting = ClampToSeconds(TotalSeconds(m_entryHours, m_entryMinutes, m_entrySeconds));
      break;
  }
  values.mode = mode;
  values.title = title;
  values.listOrder = m_simpleCount;
  values.targetLocalMs = targetLocalMs;
  ArmSlot(index, values, DelayMs(length), now);
  ++m_simpleCount;
}

void CTimerDlg::ArmSlot(int index, const SimpleTimer& values, std::int64_t delayMs,
                        const ClockNow& now) {
  SimpleTimer& slot = m_simple[index];
  slot = values;
  slot.dueMs = ArmRun(SimpleTimerId(index), delayMs, now.bootMs);
  slot.active = 1;
  slot.remaining = WholeSecondsLeft(slot.dueMs, now.bootMs);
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

}  // namespace tavrin
