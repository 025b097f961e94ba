// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/instance.h"

#include <cstdlib>
#include <system_error>

#include "platform/qt/timer_bus.h"
#include "storage/fingerprint.h"
#include "storage/timer_file.h"
#include "storage/user_data_folder.h"

namespace tavrin::app {

namespace fs = std::filesystem;

// Finds the folder that holds a launch's timer.dat, and derives from a folder the bus name by
// which processes using the same file find each other.
std::optional<fs::path> TimerFolderPath(TimerFolder folder, bool make) {
  std::error_code ec;
  if (folder == TimerFolder::Current) {
    fs::path current = fs::current_path(ec);
    return ec ? std::nullopt : std::optional(current);
  }
  const std::optional<fs::path> data =
      UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!data || (make && !MakePrivateFolder(*data)) || !fs::is_directory(*data, ec)) {
    return std::nullopt;
  }
  return data;
}

std::optional<QString> InstanceBusName(const fs::path& folder) {
  std::error_code ec;
  // Only the folder has to exist; the file name is appended afterwards, so timer.dat may still be
  // absent.
  const fs::path resolved = fs::canonical(folder, ec);
  if (ec) return std::nullopt;
  const std::string path = (resolved / kTimerFileName).string();
  // Sixteen hexadecimal digits, zero-padded: 255 becomes 00000000000000ff.
  return qt::BusNameForKey(
      QStringLiteral("%1").arg(FingerprintOf(path).hash, 16, 16, QLatin1Char('0')));
}

}  // namespace tavrin::app
