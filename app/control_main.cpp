// SPDX-License-Identifier: GPL-3.0-or-later
// The user's command `tavrin`: QtCore and QtDBus only, so that it is quick from a keyboard
// shortcut and needs no display. It reads the command line; a command (--add, --start, --list
// and the others) goes over the session bus to the program that keeps the timer.dat of the
// folder, started first when the command starts a timer. A start without a command hands over
// to that program when it runs, which comes to the front, and otherwise becomes the window
// program (the same process, so launchers and signals reach the window).
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTranslator>
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/instance.h"
#include "app/remote_client.h"
#include "platform/qt/qt_translation.h"
#include "resources/version.h"

namespace {

// The window program, where the build and the installation put it beside this one.
std::string WindowProgram() {
  return (QCoreApplication::applicationDirPath() + QStringLiteral("/" TAVRIN_WINDOW_PROGRAM))
      .toStdString();
}

bool HandedOver(tavrin::app::TimerFolder folder) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  const auto path = tavrin::app::TimerFolderPath(folder, false);
  const auto busName = path ? tavrin::app::InstanceBusName(*path) : std::nullopt;
  return busName && tavrin::app::HandOver(bus, *busName);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication core(argc, argv);
  QCoreApplication::setApplicationVersion(QString::fromLatin1(tavrin::resources::kVersion));
  tavrin::app::Launch launch = tavrin::app::ParseCommandLine(QCoreApplication::arguments());
  // Qt's own words in the help and the errors come in Japanese; a command needs none of them.
  QTranslator translator;
  if (!launch.run && tavrin::qt::InstallQtTranslation(translator)) {
    launch = tavrin::app::ParseCommandLine(QCoreApplication::arguments());
  }
  tavrin::app::PrintLaunchTexts(launch);
  if (!launch.run) return launch.exitStatus;

  const std::string window = WindowProgram();
  if (launch.command) return tavrin::app::RunTimerCommand(launch, window.c_str(), argv);
  if (HandedOver(launch.folder)) return 0;
  ::execv(window.c_str(), argv);
  std::fprintf(stderr, "%s %s\n", tavrin::app::kNotStartedText, window.c_str());
  return 1;
}
