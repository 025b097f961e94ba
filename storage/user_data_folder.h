// SPDX-License-Identifier: GPL-3.0-or-later
// Where a launch from the desktop's menu keeps timer.dat: $XDG_DATA_HOME/tavrin/, or
// ~/.local/share/tavrin/ when XDG_DATA_HOME is unset, empty or relative (as the XDG base directory
// rules say). The folder is made private (0700) when missing; an existing folder is used as it
// is. Which launch uses it is the program's business; reading the file is the timer file's.
#pragma once

#include <filesystem>
#include <optional>

#include "storage/private_folder.h"
#include "storage/texts.h"

namespace tavrin {

// The folder for the given environment values (either may be null); nullopt when neither gives
// an absolute path.
std::optional<std::filesystem::path> UserDataFolder(const char* xdgDataHome, const char* home);

}  // namespace tavrin
