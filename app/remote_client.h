// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's side of the running program on the session bus: handing a start over to
// the program that keeps the same timer.dat, and carrying a command to it, starting it first
// when the command starts a timer and no program runs. QtCore and QtDBus only.
#pragma once

#include <QDBusConnection>
#include <QString>

#include "app/command_line.h"

namespace tavrin::app {

// Said when the window program could not be started.
inline constexpr char kNotStartedText[] = "Tavrin を起動できませんでした。";

// Asks the program that owns busName to come to the front with what the launcher gave this
// start; false when no program answered (none owns the name, or it ended meanwhile).
bool HandOver(QDBusConnection& bus, const QString& busName);

// Carries out launch.command and returns the exit status: 0 done, 1 refused or failed (the
// reason printed on standard error). window is the window program, argv what it is started with.
int RunTimerCommand(const Launch& launch, const char* window, char** argv);

}  // namespace tavrin::app
