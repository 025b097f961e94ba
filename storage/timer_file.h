// SPDX-License-Identifier: GPL-3.0-or-later
// timer.dat on disk: loading it at start-up (or creating a file of defaults when there is none),
// finding its full path, and saving it on quit. Every operation reports what happened; showing the
// start-up messages and ending the program are left to the main window.
//
// The records' defaults, wherever a load does not fill them from the file: inUse 0, mode ClockTime
// (111), setting 0; the title is left as it is (empty at start-up).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/timer_records.h"
#include "storage/safe_write.h"
#include "storage/texts.h"
#include "storage/timer_file_format.h"

namespace tavrin {

// Looked for relative to the current directory at start-up.
inline constexpr char kTimerFileName[] = "timer.dat";

enum class LoadOutcome {
  Loaded,        // the five records hold the file's title, mode, setting and in-use flag
  Created,       // there was no file: the default file was written and the records hold defaults
  CreateFailed,  // there was no file and none could be created; the records hold defaults
  Unreadable,    // a timer.dat exists but cannot be read (no permission, a folder, a pipe, a loop
                 // of links): it is left alone and the records hold defaults
  TooShort,      // the file ends before its 22nd line: kTimerFileNotFoundMessage, then the program
                 // ends; the file and the records are unchanged
};

struct LoadResult {
  LoadOutcome outcome = LoadOutcome::Unreadable;
  std::string reason;  // Unreadable: why, in the system's words where it has them
  // Loaded and Created: what the file holds now, for the save to tell whether it was changed
  // elsewhere since; nullopt when nothing was read or written.
  std::optional<Fingerprint> contents;
};

// Reads file into the title, mode, setting and inUse of the records; other fields are untouched.
// When no file of that name exists, CreateTimerFile makes one. Only the first 22 lines are read
// into the records, but the whole file is fingerprinted.
LoadResult LoadTimerFile(StandardTimers& records,
                         const std::filesystem::path& file = kTimerFileName);

// Writes the default file when nothing of that name exists (an existing one is never replaced) and
// gives every record the defaults, whether or not the file could be written.
SaveResult CreateTimerFile(StandardTimers& records,
                           const std::filesystem::path& file = kTimerFileName);

// The full path of file (the current directory joined with the name), or nullopt when nothing of
// that name exists: then kTimerFilePathFailedMessage is shown and the program ends.
std::optional<std::string> ResolveTimerFilePath(const std::filesystem::path& file = kTimerFileName);

// Rewrites the file at path (the full path found at start-up) from the records, keeping the old
// file whole unless the new one was written completely. Timers not in use are saved as defaults.
// With expected (what the load found), a file changed elsewhere since is not overwritten: the
// outcome is then ChangedElsewhere, and the caller may ask and save again without it.
SaveResult SaveTimerFile(const StandardTimers& records, const std::filesystem::path& path,
                         const std::optional<Fingerprint>& expected = std::nullopt);

}  // namespace tavrin
