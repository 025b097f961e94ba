// Writing a whole small file so that a failure never loses what was there: a new file only where
// none exists, and a replacement through a synced temporary file renamed over the old one. What
// the bytes are is left to the callers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavrin {

struct SaveResult {
  bool ok = false;
  std::string reason;  // when not ok: the file and the system's reason, e.g. "/x/timer.dat: ..."
};

// Creates path with these bytes (permissions 0666 less the umask). Fails, touching nothing, when
// anything of that name exists, a dangling symbolic link included; a file it could not fill is
// removed again.
SaveResult WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

// Replaces the contents of path with these bytes. The old contents stay whole until the new ones
// are on disk: they go to a temporary file in the same folder, which is synced and renamed over the
// old file, and the folder is synced. A symbolic link is followed and kept; the file keeps its
// permission bits (and its owner, where the process may set it). Where the folder takes no new file
// but the file itself is writable, the file is rewritten in place. A file that cannot be written
// (read-only, a folder, its folder gone) is left as it was and reported.
SaveResult ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tavrin
