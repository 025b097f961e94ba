// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, read before any window opens and without a display: --help and --version
// print to standard output and end the program with 0, an unknown option, an extra argument or a
// command given in a form it does not take prints a short error and the usage to standard error
// and ends it with 2. What remains says where timer.dat lives, and which command, if any, goes to
// the program that keeps that timer.dat. Qt's own options (-platform, -style, -session and the
// like) are left to QApplication.
#pragma once

#include <QStringList>
#include <optional>
#include <string>

#include "core/time_arithmetic.h"

namespace tavrin::app {

enum class TimerFolder {
  Current,   // timer.dat in the current folder, as from a terminal
  UserData,  // timer.dat in $XDG_DATA_HOME/tavrin/, as from the desktop's menu
};

// What the command line asks of the running program.
struct TimerCommand {
  enum class Kind {
    AddLength,     // --add: a simple timer of mode 時間
    AddTimeOfDay,  // --add-at: a simple timer of mode 時刻
    Start,         // --start N: standard timer N
    Stop,          // --stop N
    StopAll,       // --stop-all: 一括ストップ
    List,          // --list: the running timers
  };
  Kind kind = Kind::List;
  HoursMinutesSeconds time;  // the adds: what goes into the panel's number fields
  std::string title;         // the adds: UTF-8, as given
  int number = 0;            // Start, Stop: 1 to 5
};

struct Launch {
  bool run = true;  // false: the program ends at once with exitStatus, after printing
  int exitStatus = 0;
  TimerFolder folder = TimerFolder::Current;
  std::optional<TimerCommand> command;  // none: the window itself
  std::string out, err;                 // what to print on standard output and standard error
};

// The option the desktop entry starts the program with.
inline constexpr char kUserDataOption[] = "user-data";

// Reads arguments (the program's name first); the core application must exist.
Launch ParseCommandLine(const QStringList& arguments);

// Makes a core application for the reading alone, prints what the launch says and returns it.
Launch ReadCommandLine(int argc, char** argv);

// Prints launch.out and launch.err.
void PrintLaunchTexts(const Launch& launch);

}  // namespace tavrin::app
