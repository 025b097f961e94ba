#include "platform/app.h"

#include "core/timer.h"
#include "platform/dialog.h"
#include "platform/platform.h"

namespace tavrin::platform {
namespace {
CWinApp* currentApp = nullptr;
}

int RunApplication(CWinApp& app) {
  currentApp = &app;
  app.InitInstance();
  currentApp = nullptr;
  return 0;
}

CWinApp* AfxGetApp() { return currentApp; }

int AfxMessageBox(std::string_view text, unsigned type) {
  Window* owner = nullptr;
  if (currentApp != nullptr && currentApp->m_pMainWnd != nullptr) {
    owner = currentApp->m_pMainWnd->GetWindow();
  }
  Platform& platform = CurrentPlatform();
  return platform.MessageBox(owner, text, platform.ApplicationName(), type);
}

std::int32_t TimeOfDayNow() {
  const LocalTime now = CurrentPlatform().LocalTimeNow();
  return TimeOfDayFromClock(now.hour, now.minute, now.second);
}

bool ShellOpen(std::string_view url) { return CurrentPlatform().OpenUrl(url); }

}  // namespace tavrin::platform
