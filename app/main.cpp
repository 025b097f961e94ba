// The program: the Qt backend with the application object. There is no command line and no
// setting besides timer.dat in the current folder.
#include "platform/app.h"
#include "platform/qt/qt_platform.h"
#include "ui/timer_app.h"

int main(int argc, char** argv) {
  tavrin::qt::QtPlatform platform(argc, argv);
  tavrin::platform::InstallPlatform(&platform);
  tavrin::CTimerApp app;
  const int status = tavrin::platform::RunApplication(app);
  tavrin::platform::InstallPlatform(nullptr);
  return status;
}
