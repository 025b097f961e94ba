// SPDX-License-Identifier: GPL-3.0-or-later
// The window program: reads the command line, then runs the application object on the Qt backend.
// Started from a terminal it keeps timer.dat in the current folder; the desktop's launcher starts
// it with --user-data, and it moves into $XDG_DATA_HOME/tavrin/ before the window opens, so the
// file's path and every message about it stay as they are. Before it reads the file it takes
// the file's name on the session bus; when another program has it (two starts at once), this
// one hands over to it and ends, having read nothing.
#include <unistd.h>

#include <QDBusConnection>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/instance.h"
#include "app/remote_client.h"
#include "platform/app.h"
#include "platform/icon_resources.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/timer_bus.h"
#include "platform/qt/timer_bus_service.h"
#include "platform/remote_control.h"
#include "resources/icons.h"
#include "storage/texts.h"
#include "ui/timer_app.h"

namespace {

using tavrin::qt::TimerBusService;

constexpr char kNoDisplayMessage[] = "ディスプレイを開くことができませんでした。強制終了します。";
constexpr int kFolderFailedStatus = 1;
constexpr int kNoDisplayStatus = 1;

bool EnterUserDataFolder() {
  const std::optional<std::filesystem::path> folder =
      tavrin::app::TimerFolderPath(tavrin::app::TimerFolder::UserData, true);
  if (!folder) return false;
  std::error_code ec;
  std::filesystem::current_path(*folder, ec);
  return !ec;
}

// Qt ends the program with its own English words (and an abort) when it cannot open a display;
// a fatal message while the application is made can only be that. What Qt says before it is
// held back until the application stands, so that the user reads only the program's words.
struct HeldMessage {
  QtMsgType type;
  QString text;
};
std::vector<HeldMessage> g_heldMessages;

void EndWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    g_heldMessages.push_back({type, text});
    return;
  }
  std::fprintf(stderr, "%s\n", kNoDisplayMessage);
  std::fflush(stderr);
  ::_exit(kNoDisplayStatus);
}

void PassHeldMessages() {
  for (const HeldMessage& m : g_heldMessages) {
    qt_message_output(m.type, QMessageLogContext(), m.text);
  }
  g_heldMessages.clear();
}

// The file's name on the bus, or the program that has it told to come to the front.
TimerBusService::Claim ClaimTimerFile(TimerBusService& service) {
  std::error_code ec;
  const auto busName = tavrin::app::InstanceBusName(std::filesystem::current_path(ec));
  if (!busName) return TimerBusService::Claim::NoBus;
  TimerBusService::Claim claim = service.ClaimName(*busName);
  QDBusConnection bus = QDBusConnection::sessionBus();
  // The owner may end between the two steps: then the name is free for this program.
  if (claim == TimerBusService::Claim::HeldElsewhere && !tavrin::app::HandOver(bus, *busName)) {
    claim = service.ClaimName(*busName);
  }
  return claim;
}

int RunWindow() {
  tavrin::qt::RegisterBusTypes();  // before the connection's own thread starts
  TimerBusService service(QDBusConnection::sessionBus());
  const TimerBusService::Claim claim = ClaimTimerFile(service);
  if (claim == TimerBusService::Claim::HeldElsewhere) return 0;
  if (claim == TimerBusService::Claim::Owned) tavrin::platform::InstallRemoteControl(&service);
  tavrin::CTimerApp app;
  const int status = tavrin::platform::RunApplication(app);
  tavrin::platform::InstallRemoteControl(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const tavrin::app::Launch launch = tavrin::app::ReadCommandLine(argc, argv);
  if (!launch.run) return launch.exitStatus;

  const QtMessageHandler qtMessages = qInstallMessageHandler(EndWithoutDisplay);
  tavrin::qt::QtPlatform platform(argc, argv);
  qInstallMessageHandler(qtMessages);
  PassHeldMessages();
  tavrin::platform::InstallPlatform(&platform);
  tavrin::platform::InstallIconResources(tavrin::resources::IconResources());
  int status = 0;
  if (launch.folder == tavrin::app::TimerFolder::UserData && !EnterUserDataFolder()) {
    std::fprintf(stderr, "%s\n", tavrin::kUserDataFolderFailedMessage);
    tavrin::platform::AfxMessageBox(tavrin::kUserDataFolderFailedMessage);
    status = kFolderFailedStatus;
  } else {
    status = RunWindow();
  }
  tavrin::platform::InstallPlatform(nullptr);
  return status;
}
