// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole small file so that a failure never loses what was there: a new file only where
// none exists, and a replacement through a synced temporary file renamed over the old one. What
// the bytes are is left to the callers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "storage/fingerprint.h"

namespace tavrin {

enum class SaveOutcome {
  Written,           // the new bytes are in the file and on disk
  WrittenUnsynced,   // the new bytes are in the file, but its folder could not be synced: a crash
                     // of the machine may still lose the replacement
  ChangedElsewhere,  // the file did not hold what the caller expected: nothing was written
  Failed,            // nothing was changed: the old bytes are whole
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Failed;
  // Failed and WrittenUnsynced: the file (or folder) and the system's reason, in the user's
  // language where the system has it, e.g. "/x/timer.dat: No space left on device".
  std::string reason;

  bool ok() const {
    return outcome == SaveOutcome::Written || outcome == SaveOutcome::WrittenUnsynced;
  }
};

// A save that failed on path with the system's error: "path: reason".
SaveResult SaveFailure(const std::filesystem::path& path, int error);

// Syncs the open folder folderFd (named folderPath for the reason), after a file in it was renamed
// or removed: Written, or WrittenUnsynced with the reason. Folders that cannot be synced count as
// synced.
SaveResult SyncedFolder(int folderFd, const std::filesystem::path& folderPath);

// Writes every byte at fd's current offset (a write cut short goes on where it stopped); 0 or the
// errno that stopped it.
int WriteAll(int fd, std::string_view bytes);

// Creates path with these bytes (permissions 0666 less the umask). Fails, touching nothing, when
// anything of that name exists, a dangling symbolic link included; a file it could not fill is
// removed again.
SaveResult WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

// Replaces the contents of path with these bytes. The old contents stay whole until the new ones
// are on disk: they go to a temporary file in the same folder, which is synced and renamed over the
// old file, and the folder is synced. A symbolic link is followed and kept; the file keeps its
// permission bits (and its owner, where the process may set it). Temporary files that earlier
// saves of processes no longer running left in that folder are removed first.
//
// Where the folder takes no new file but the file itself may be read and written, the file is
// rewritten in place, and its old bytes are written back when that fails. A file that cannot be
// written (read-only, a folder, its folder gone) is left as it was and reported.
//
// With expected, the file must still hold what it held when the caller last read or wrote it (a
// file that is gone has nothing to lose); otherwise nothing is written and the outcome is
// ChangedElsewhere. It is compared on the very file the rename replaces, just before the rename.
SaveResult ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes,
                               const std::optional<Fingerprint>& expected = std::nullopt);

}  // namespace tavrin
