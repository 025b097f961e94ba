#include "storage/timer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// What opening the file for reading found.
struct Opened {
  std::FILE* stream = nullptr;  // set when a regular file was opened
  bool missing = false;         // nothing of that name exists (or its folder does not)
};

Opened OpenForReading(const fs::path& file) {
  // Non-blocking, so that a pipe of that name does not hang the start-up; it is then refused below.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return {nullptr, errno == ENOENT || errno == ENOTDIR};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* stream = ::fdopen(fd, "rb");
  if (stream == nullptr) ::close(fd);
  return {stream, false};
}

}  // namespace

LoadOutcome LoadTimerFile(StandardTimers& records, const fs::path& file) {
  const Opened opened = OpenForReading(file);
  if (opened.missing) {
    return CreateTimerFile(records, file).ok ? LoadOutcome::Created : LoadOutcome::CreateFailed;
  }
  if (opened.stream == nullptr) {
    ApplyTimerDefaults(records);
    return LoadOutcome::Unreadable;
  }
  const bool complete = ReadTimerRecords(opened.stream, records);
  std::fclose(opened.stream);
  return complete ? LoadOutcome::Loaded : LoadOutcome::TooShort;
}

SaveResult CreateTimerFile(StandardTimers& records, const fs::path& file) {
  ApplyTimerDefaults(records);
  return WriteNewFile(file, FormatTimerFile(records));
}

std::optional<std::string> ResolveTimerFilePath(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  if (ec || !fs::exists(status)) return std::nullopt;
  if (file.is_absolute()) return file.string();
  const fs::path folder = fs::current_path(ec);
  if (ec) return std::nullopt;
  return (folder / file).string();
}

SaveResult SaveTimerFile(const StandardTimers& records, const fs::path& path) {
  return ReplaceFileContents(path, FormatTimerFile(records));
}

}  // namespace tavrin
