// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/temp_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "storage/system_calls.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Creates temporary files beside a target under names no other file holds, and deletes those whose
// writer no longer runs. Both halves depend on one name form: CreateTempBeside puts the process id
// and a counter after TempPrefix, and RemoveLeftoverTempFiles has WriterOf parse them back. A
// change to the form in one must be made in the other, or leftovers are no longer recognised.
constexpr int kMaxTempNameTries = 100;

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::string TempPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in a name of our pattern ("PID-N" after the prefix), or nullopt for any other.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const std::string_view pid = name.substr(0, dash);
  // Refusing a leading zero also keeps 0 from reaching kill, where it means the caller's process
  // group. For target "a", ".a.tmp-12-3" gives 12, while ".a.tmp-012-3" and ".a.tmp-12-" give
  // nullopt.
  if (!AllDigits(pid) || pid.front() == '0' || !AllDigits(name.substr(dash + 1))) {
    return std::nullopt;
  }
  pid_t value = 0;
  const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
  if (error != std::errc() || end != pid.data() + pid.size()) return std::nullopt;
  return value;
}

// A process that runs, or that we may not signal, may still be writing its file.
bool IsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

TempFile CreateTempBeside(const fs::path& target, mode_t mode) {
  static std::atomic<unsigned> counter{0};
  TempFile temp;
  for (int attempt = 0; attempt < kMaxTempNameTries; ++attempt) {
    const std::string name =
        TempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    temp.path = FolderOf(target) / name;
    // O_EXCL makes a taken name fail with EEXIST, even when it is a link, so existing contents are
    // never opened.
    const int fd =
        Sys().Open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0) {
      temp.fd = FileDescriptor(fd);
      temp.error = 0;
      return temp;
    }
    temp.error = errno;
    // Only a taken name is worth another counter value; a different error ends the tries and is
    // reported.
    if (temp.error != EEXIST) break;
  }
  return temp;
}

void RemoveLeftoverTempFiles(const fs::path& target) {
  const std::string prefix = TempPrefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::optional<pid_t> writer = WriterOf(name, prefix);
    if (!writer || *writer == ::getpid() || !IsGone(*writer)) continue;
    struct stat st {};
    // lstat looks at the entry itself, so a link fails the regular file check whatever it points
    // to.
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    ::unlink(it->path().c_str());
  }
}

}  // namespace tavrin
