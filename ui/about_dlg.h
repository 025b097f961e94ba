// SPDX-License-Identifier: GPL-3.0-or-later
// CAboutDlg: the about box on template 100, opened from the main window's system menu. It shows
// the program's version and the author's details, and its ジャンプ button opens the home page in
// the user's web browser. It holds no state.
#pragma once

#include <span>

#include "platform/dialog.h"

namespace tavrin {

class CAboutDlg : public platform::MappedDialog<CAboutDlg> {
 public:
  CAboutDlg();
  static std::span<const platform::MessageMapEntry<CAboutDlg>> MessageMap();

 private:
  void OnJump();
};

}  // namespace tavrin
