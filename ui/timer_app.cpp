// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/timer_app.h"

#include "ui/timer_dlg.h"

namespace tavrin {

bool CTimerApp::InitInstance() {
  CTimerDlg dialog;
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  return false;  // no message loop of the application's own: the program ends here
}

}  // namespace tavrin
