// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app.h"

#include "core/timer.h"
#include "platform/dialog.h"
#include "platform/platform.h"
#include "platform/remote_control.h"

namespace tavrin::platform {
namespace {
// Keeps the pointer to the running application and builds the program-wide services on it and on
// the current platform backend. RunApplication sets the pointer only around InitInstance, so
// message boxes and quit requests outside that span find no main window. RequestQuit feeds a close
// command into the main dialog and reads the outcome from the dialog's ended state.
CWinApp* currentApp = nullptr;
bool quitRequestRunning = false;  // while the main window answers a request to end
}  // namespace

int RunApplication(CWinApp& app) {
  currentApp = &app;
  app.InitInstance();
  currentApp = nullptr;
  return 0;
}

CWinApp* AfxGetApp() { return currentApp; }

int AfxMessageBox(std::string_view text, unsigned type) {
  // A message kept by CallerMessages shows no box and counts as answered with OK.
  if (CallerMessages::Keep(text, type)) return IDOK;
  Window* owner = nullptr;
  if (currentApp != nullptr && currentApp->m_pMainWnd != nullptr) {
    owner = currentApp->m_pMainWnd->GetWindow();
  }
  Platform& platform = CurrentPlatform();
  return platform.MessageBox(owner, text, platform.ApplicationName(), type);
}

BootInstant BootClockNow() { return BootInstant{CurrentPlatform().BootClockMs()}; }
ClockReading ReadClocks() {
  const BootInstant boot = BootClockNow();
  const WallTime wall = CurrentPlatform().WallTimeNow();
  return {boot, UtcInstant{wall.utcMs}, LocalInstant{wall.localMs}};
}
UtcInstant UtcOfLocal(LocalInstant local) {
  return UtcInstant{CurrentPlatform().UtcOfLocal(local.ms)};
}

bool ShellOpen(std::string_view url) { return CurrentPlatform().OpenUrl(url); }

QuitRequestResult RequestQuit() {
  // Answering the close command can open a modal box whose event loop delivers a second request;
  // that one is turned away here instead of nesting.
  if (quitRequestRunning) return QuitRequestResult::EndAtOnce;
  CDialog* main = currentApp != nullptr ? currentApp->m_pMainWnd : nullptr;
  if (main == nullptr || !main->IsOpen()) return QuitRequestResult::EndAtOnce;
  quitRequestRunning = true;
  // CDialog overrides this event privately, so the call goes through the WindowEvents base.
  static_cast<WindowEvents&>(*main).SysCommandEvent(SC_CLOSE, 0);
  quitRequestRunning = false;
  return main->HasEnded() ? QuitRequestResult::Ending : QuitRequestResult::Staying;
}

}  // namespace tavrin::platform
