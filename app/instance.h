// SPDX-License-Identifier: GPL-3.0-or-later
// Which program keeps which timer.dat: the folder the file lives in for a launch, and the
// session-bus name of the program that keeps it, made from the file's full path with the
// folder's links resolved (the path the program itself and its journal know the file by), so a
// start from the menu and one from a terminal in the same folder meet.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>

#include "app/command_line.h"

namespace tavrin::app {

// The folder of timer.dat for this launch: the current one, or the user-data folder, made
// (private) when make is true. nullopt when it cannot be found, or made, or does not exist.
std::optional<std::filesystem::path> TimerFolderPath(TimerFolder folder, bool make);

// The name of the program that keeps timer.dat in folder (an existing folder).
std::optional<QString> InstanceBusName(const std::filesystem::path& folder);

}  // namespace tavrin::app
