// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/private_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "storage/system_reason.h"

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

bool Refuse(const fs::path& folder, int error, std::string* reason) {
  if (reason != nullptr) *reason = PathReason(folder, error);
  return false;
}

}  // namespace

std::optional<fs::path> XdgProgramFolder(const char* xdgValue, const char* home,
                                         const fs::path& underHome) {
  if (const std::optional<fs::path> base = AbsolutePath(xdgValue)) {
    return *base / kProgramFolderName;
  }
  if (const std::optional<fs::path> user = AbsolutePath(home)) {
    return *user / underHome / kProgramFolderName;
  }
  return std::nullopt;
}

bool MakePrivateFolder(const fs::path& folder, std::string* reason) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  // Parents first, each private as well: nothing of the user's data is readable by others.
  const fs::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !MakePrivateFolder(parent, reason)) return false;
  if (::mkdir(folder.c_str(), kPrivateMode) == 0) {
    // The umask may have taken bits away; the folder is the owner's, whole.
    if (::chmod(folder.c_str(), kPrivateMode) != 0) return Refuse(folder, errno, reason);
  } else if (errno != EEXIST) {
    return Refuse(folder, errno, reason);
  }
  return fs::is_directory(folder, ec) || Refuse(folder, ENOTDIR, reason);
}

}  // namespace tavrin
