// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary files a replacement writes beside the file it replaces: ".NAME.tmp-PID-N", hidden,
// named after the file and the process. Making a fresh one, and removing those that processes
// which no longer run (a crash, a kill during a save) left behind. Used by safe_write.cpp only.
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "storage/file_descriptor.h"

namespace tavrin {

struct TempFile {
  FileDescriptor fd;
  std::filesystem::path path;
  int error = 0;  // when fd is not valid
};

// A fresh file beside target, open for writing.
TempFile CreateTempBeside(const std::filesystem::path& target, mode_t mode);

// Removes, in target's folder, the temporary files of target whose process no longer runs: only
// names of that pattern, only regular files owned by this user. Anything else is left alone, and
// a folder that cannot be listed is not an error.
void RemoveLeftoverTempFiles(const std::filesystem::path& target);

}  // namespace tavrin
