// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_dlg.h"

#include <array>

#include "platform/app.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "ui/texts.h"
#include "ui/timer_dlg.h"

namespace tavrin {

using namespace platform;

CAboutDlg::CAboutDlg() : MappedDialog(resources::AboutDialogTemplate()) {}

std::span<const MessageMapEntry<CAboutDlg>> CAboutDlg::MessageMap() {
  static constexpr std::array<MessageMapEntry<CAboutDlg>, 1> kMap{{
      MapClicked(ids::about::kJump, &CAboutDlg::OnJump),
  }};
  return kMap;
}

void CAboutDlg::OnJump() {
  if (!ShellOpen(resources::kHomePageUrl)) {
    AfxMessageBox(texts::kJumpFailed, MB_OK);
  }
}

void CTimerDlg::OnSysCommand(unsigned nID, std::intptr_t) {
  if ((nID & kSysCommandMask) == ids::kAboutCommand) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  Default();
}

}  // namespace tavrin
