// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, read before any window opens and without a display: --help and --version
// print to standard output and end the program with 0, an unknown option prints a short error
// and the usage to standard error and ends it with 2. What remains says where timer.dat lives.
// Qt's own options (-platform, -style, -session and the like) are left to QApplication.
#pragma once

namespace tavrin::app {

enum class TimerFolder {
  Current,   // timer.dat in the current folder, as from a terminal
  UserData,  // timer.dat in $XDG_DATA_HOME/tavrin/, as from the desktop's menu
};

struct Launch {
  bool run = true;  // false: the program ends at once with exitStatus
  int exitStatus = 0;
  TimerFolder folder = TimerFolder::Current;
};

// The option the desktop entry starts the program with.
inline constexpr char kUserDataOption[] = "user-data";

Launch ReadCommandLine(int argc, char** argv);

}  // namespace tavrin::app
