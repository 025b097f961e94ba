// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/user_data_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace tavrin {
namespace fs = std::filesystem;

namespace {

constexpr mode_t kPrivateMode = 0700;

std::optional<fs::path> AbsolutePath(const char* value) {
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::optional<fs::path> UserDataFolder(const char* xdgDataHome, const char* home) {
  if (const std::optional<fs::path> data = AbsolutePath(xdgDataHome)) {
    return *data / kUserDataFolderName;
  }
  if (const std::optional<fs::path> user = AbsolutePath(home)) {
    return *user / ".local" / "share" / kUserDataFolderName;
  }
  return std::nullopt;
}

bool MakePrivateFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // Parents first, each private as well: nothing of the user's data is readable by others.
  const fs::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !MakePrivateFolder(parent)) return false;
  if (::mkdir(folder.c_str(), kPrivateMode) == 0) {
    // The umask may have taken bits away; the folder is the owner's, whole.
    if (::chmod(folder.c_str(), kPrivateMode) != 0) return false;
  } else if (errno != EEXIST) {
    return false;
  }
  return fs::is_directory(folder, ec);
}

}  // namespace tavrin
