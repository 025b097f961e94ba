// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/timer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "storage/file_descriptor.h"
#include "storage/system_reason.h"
#include "storage/text_mode_reader.h"
#include "storage/timer_file_format.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// The loader reads the file's lines by position and never further; the fingerprint takes no more.
static_assert(kTimerFileLineCount * (TextModeReader::kMaxReadBytes + 1) <= kFingerprintBytes);

// What opening the file for reading found.
struct Opened {
  std::FILE* stream = nullptr;  // set when a regular file was opened
  bool missing = false;         // nothing of that name exists (or its folder does not)
  std::string reason;           // otherwise, why it cannot be read
  std::optional<Fingerprint> contents;
};

Opened Unreadable(std::string reason) { return {nullptr, false, std::move(reason), std::nullopt}; }

Opened OpenForReading(const fs::path& file) {
  // Non-blocking, so that a pipe of that name does not hang the start-up; it is then refused below.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {nullptr, true, {}, std::nullopt};
    return Unreadable(SystemReason(errno));
  }
  FileDescriptor owned(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Unreadable(SystemReason(errno));
  if (S_ISDIR(st.st_mode)) return Unreadable(SystemReason(EISDIR));
  if (!S_ISREG(st.st_mode)) return Unreadable(kNotARegularFileReason);
  const std::optional<Fingerprint> contents = FingerprintOfFile(fd);
  if (!contents) return Unreadable(SystemReason(errno));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* stream = ::fdopen(fd, "rb");
  if (stream == nullptr) return Unreadable(SystemReason(errno));
  [[maybe_unused]] const int handedOver = owned.Release();
  return {stream, false, {}, contents};
}

}  // namespace

LoadResult LoadTimerFile(StandardTimers& records, const fs::path& file) {
  Opened opened = OpenForReading(file);
  if (opened.missing) {
    const SaveResult created = CreateTimerFile(records, file);
    if (!created.ok()) return {LoadOutcome::CreateFailed, {}, std::nullopt};
    return {LoadOutcome::Created, {}, FingerprintOf(FormatTimerFile(records))};
  }
  if (opened.stream == nullptr) {
    ApplyTimerDefaults(records);
    return {LoadOutcome::Unreadable, std::move(opened.reason), std::nullopt};
  }
  const bool complete = ReadTimerRecords(opened.stream, records);
  std::fclose(opened.stream);
  if (!complete) return {LoadOutcome::TooShort, {}, std::nullopt};
  return {LoadOutcome::Loaded, {}, opened.contents};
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

SaveResult SaveTimerFile(const StandardTimers& records, const fs::path& path,
                         const std::optional<Fingerprint>& expected) {
  return ReplaceFileContents(path, FormatTimerFile(records), expected);
}

}  // namespace tavrin
