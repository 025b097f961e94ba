// SPDX-License-Identifier: GPL-3.0-or-later
// The program: reads the command line, then runs the application object on the Qt backend.
// Started from a terminal it keeps timer.dat in the current folder; the desktop's launcher starts
// it with --user-data, and it moves into $XDG_DATA_HOME/tavrin/ before the window opens, so the
// file's path and every message about it stay as they are.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/command_line.h"
#include "platform/app.h"
#include "platform/icon_resources.h"
#include "platform/qt/qt_platform.h"
#include "resources/icons.h"
#include "storage/user_data_folder.h"
#include "ui/timer_app.h"

namespace {

constexpr int kFolderFailedStatus = 1;

bool EnterUserDataFolder() {
  const std::optional<std::filesystem::path> folder =
      tavrin::UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!folder || !tavrin::MakePrivateFolder(*folder)) return false;
  std::error_code ec;
  std::filesystem::current_path(*folder, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  const tavrin::app::Launch launch = tavrin::app::ReadCommandLine(argc, argv);
  if (!launch.run) return launch.exitStatus;

  tavrin::qt::QtPlatform platform(argc, argv);
  tavrin::platform::InstallPlatform(&platform);
  tavrin::platform::InstallIconResources(tavrin::resources::IconResources());
  int status = 0;
  if (launch.folder == tavrin::app::TimerFolder::UserData && !EnterUserDataFolder()) {
    std::fprintf(stderr, "%s\n", tavrin::kUserDataFolderFailedMessage);
    tavrin::platform::AfxMessageBox(tavrin::kUserDataFolderFailedMessage);
    status = kFolderFailedStatus;
  } else {
    tavrin::CTimerApp app;
    status = tavrin::platform::RunApplication(app);
  }
  tavrin::platform::InstallPlatform(nullptr);
  return status;
}
