// SPDX-License-Identifier: GPL-3.0-or-later
// The simple timer list editor (dialog 130) and the command behind 編集/一時停止 that pauses the
// simple timers around it and resumes them afterwards.

#include "ui/simple_list_dlg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/app.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "ui/texts.h"
#include "ui/timer_dlg.h"

namespace tavrin {

using namespace platform;
namespace list = ids::list;

namespace {

// Title, the entered time and the time left when the dialog opened; every number takes at least
// two places.
constexpr char kClockTimeLineFormat[] = "%s   時刻 %2d ： %2d ： %2d   残り時間 %2d ： %2d ： %2d";
constexpr char kDurationLineFormat[] = "%s   時間 %2d ： %2d ： %2d   残り時間 %2d ： %2d ： %2d";

const char* LineFormat(TimerMode mode) {
  switch (mode) {
    case TimerMode::ClockTime:
      return kClockTimeLineFormat;
    case TimerMode::Duration:
      return kDurationLineFormat;
  }
  return kDurationLineFormat;  // only a value outside the enum gets here; it reads as a length
}

std::string ListLine(const SimpleTimer& slot) {
  const std::string title = slot.title.ToUtf8();
  const HoursMinutesSeconds set = SplitSeconds(slot.setting);
  const HoursMinutesSeconds left = SplitSeconds(slot.remaining);
  const char* format = LineFormat(slot.mode);
  const auto print = [&](char* out, std::size_t size) {
    return std::snprintf(out, size, format, title.c_str(), set.hours, set.minutes, set.seconds,
                         left.hours, left.minutes, left.seconds);
  };
  std::string line(static_cast<std::size_t>(std::max(print(nullptr, 0), 0)), '\0');
  print(line.data(), line.size() + 1);
  return line;
}

// The first active slot at that position of the list, or nullptr.
SimpleTimer* SlotAt(SimpleTimers& slots, std::int32_t position) {
  for (SimpleTimer& slot : slots) {
    if (slot.active == 1 && slot.listOrder == position) return &slot;
  }
  return nullptr;
}

}  // namespace

CSimpleListDlg::CSimpleListDlg() : MappedDialog(resources::SimpleListDialogTemplate()) {}

std::span<const MessageMapEntry<CSimpleListDlg>> CSimpleListDlg::MessageMap() {
  static constexpr std::array<MessageMapEntry<CSimpleListDlg>, 1> kMap{{
      MapClicked(list::kDelete, &CSimpleListDlg::OnDelete),
  }};
  return kMap;
}

bool CSimpleListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ListResetContent(list::kTimerList);
  // Appended one by one at the end, which does not sort: line n is the timer with listOrder n.
  for (std::int32_t position = 0; position < m_count; ++position) {
    if (const SimpleTimer* slot = SlotAt(m_slots, position)) {
      ListInsertString(list::kTimerList, -1, ListLine(*slot));
    }
  }
  return true;
}

void CSimpleListDlg::OnDelete() {
  // The question comes first, before the selection is looked at.
  if (AfxMessageBox(texts::kDeleteQuestion, MB_YESNO | MB_ICONWARNING) != IDYES) return;
  const int selected = ListGetCurSel(list::kTimerList);
  if (selected < 0 || selected >= m_count) {
    AfxMessageBox(texts::kSelectToDelete, MB_OK);
    return;
  }
  if (SimpleTimer* slot = SlotAt(m_slots, selected)) slot->active = 0;
  for (SimpleTimer& slot : m_slots) {
    if (slot.active == 1 && slot.listOrder > selected) --slot.listOrder;
  }
  --m_count;
  ListDeleteString(list::kTimerList, selected);
}

void CTimerDlg::OnEditPause() {
  CSimpleListDlg dialog;
  dialog.m_count = m_simpleCount;

  // Pause: no simple timer counts or runs out while the dialog is open. The list shows the time
  // each one truly has left, whatever ticks were missed.
  const std::int64_t pausedAt = BootClockMs();
  std::array<Flag, kSimpleTimerCount> wasActive{};
  for (int i = 0; i < kSimpleTimerCount; ++i) {
    SimpleTimer& slot = m_simple[i];
    wasActive[i] = slot.active;
    dialog.m_slots[i].active = slot.active;
    if (slot.active != 1) continue;
    KillTimer(SimpleTimerId(i));
    slot.active = 0;
    slot.remaining = WholeSecondsLeft(slot.dueMs, pausedAt);
    SimpleTimer& copy = dialog.m_slots[i];
    copy.listOrder = slot.listOrder;
    copy.mode = slot.mode;
    copy.remaining = slot.remaining;
    copy.title = slot.title;
    copy.setting = slot.setting;
    copy.dueMs = slot.dueMs;
    copy.targetLocalMs = slot.targetLocalMs;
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

  ResumeSimpleTimers(pausedAt);
  WriteJournal();
  if (m_simpleCount != 0) {
    UpdateTimeToNext();
  } else {
    ShowTimeToNextAsZero();
    EnableSimpleCommands(false);
  }
  for (const Cp932Text& title : std::exchange(m_snoozesAfterList, {})) StartSnooze(title);
}

// A Duration goes on with exactly the time it had left when the dialog opened; a ClockTime is
// aimed again at the local date and time it waits for, and runs out at once when that passed while
// the list was open. Every one is measured from the same reading of the clocks.
void CTimerDlg::ResumeSimpleTimers(std::int64_t pausedAtMs) {
  const ClockNow now = ReadClocks();
  for (int i = 0; i < kSimpleTimerCount; ++i) {
    SimpleTimer& slot = m_simple[i];
    if (slot.active != 1) continue;
    // A slot already due when it was paused (its own timer had not fired yet) runs out at once.
    const std::int64_t left = slot.mode == TimerMode::Duration
                                  ? std::max<std::int64_t>(slot.dueMs - pausedAtMs, 0)
                                  : MsUntilLocal(slot.targetLocalMs, now);
    slot.dueMs = ArmRun(SimpleTimerId(i), left, now.bootMs);
    slot.remaining = WholeSecondsLeft(slot.dueMs, now.bootMs);
  }
}

}  // namespace tavrin
