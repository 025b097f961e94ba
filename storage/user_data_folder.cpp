// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/user_data_folder.h"

namespace tavrin {

// Supplies only the default below home; choosing between the two values is left to
// XdgProgramFolder.
std::optional<std::filesystem::path> UserDataFolder(const char* xdgDataHome, const char* home) {
  return XdgProgramFolder(xdgDataHome, home, std::filesystem::path(".local") / "share");
}

}  // namespace tavrin
