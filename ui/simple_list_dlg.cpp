// SPDX-License-Identifier: GPL-3.0-or-later
// The simple timer list editor (dialog 130). The command behind 編集/一時停止, which pauses the
// simple timers around it and resumes them afterwards, is the simple panel's.

#include "ui/simple_list_dlg.h"

#include <array>
#include <string>

#include "platform/app.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "ui/texts.h"
#include "ui/timer_texts.h"

namespace tavrin {

using namespace platform;
namespace list = ids::list;

namespace {

// Title, the entered time and the time left when the dialog opened; every number takes at least
// two places.
std::string ListLine(const SimpleTimer& slot) {
  constexpr int kNumberWidth = 2;
  return SettingLine(slot.title.ToUtf8(), slot.mode, slot.setting, kNumberWidth) + "   " +
         std::string(texts::kTimeLeftWord) + " " +
         HoursMinutesSecondsText(slot.remaining, kNumberWidth);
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

}  // namespace tavrin
