// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_dlg.h"

#include <array>

#include "platform/app.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "ui/texts.h"

namespace tavrin {

using namespace platform;

// Builds the box from its template and maps its one button to OnJump, which hands the home page
// address to the shell and shows a message box only when that fails.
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

}  // namespace tavrin
