// SPDX-License-Identifier: GPL-3.0-or-later
// CSimpleListDlg: the list editor of the simple timers on template 130. It lists the paused
// timers of its own copy of the fifty slots in start order and deletes lines from that copy, each
// after a question. Pausing the main window's timers, taking the copy back on OK and resuming
// them belong to CTimerDlg::OnEditPause.
#pragma once

#include <cstdint>
#include <span>

#include "core/timer.h"
#include "platform/dialog.h"

namespace tavrin {

class CSimpleListDlg : public platform::MappedDialog<CSimpleListDlg> {
 public:
  CSimpleListDlg();
  static std::span<const platform::MessageMapEntry<CSimpleListDlg>> MessageMap();

  // The copy the main window hands in before DoModal and takes back after OK: the number of
  // timers (lines) and the slots, index for index. Only the active slots' fields mean anything.
  std::int32_t m_count = 0;
  SimpleTimers m_slots;

 protected:
  bool OnInitDialog() override;

 private:
  void OnDelete();
};

}  // namespace tavrin
