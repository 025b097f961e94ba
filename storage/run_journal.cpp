// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/run_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "core/time_arithmetic.h"
#include "storage/fingerprint.h"
#include "storage/private_folder.h"
#include "storage/system_reason.h"
#include "storage/texts.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr char kHeader[] = "tavrin running timers 1";
constexpr std::string_view kFileKey = "file";
constexpr std::string_view kQuitKey = "quit";
constexpr std::string_view kStandardKey = "standard";
constexpr std::string_view kSimpleKey = "simple";
constexpr std::string_view kEndKey = "end";
constexpr std::string_view kEmptyField = "-";
constexpr char kSetAsideSuffix[] = ".unreadable";
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kLockMode = 0600;
// Two programs on one timer.dat are rare; a few dozen places are more than enough.
constexpr int kMaxPlaces = 32;
constexpr int kMaxSetAsideNames = 100;
// Fifty-five timers with long titles stay far below this; anything larger is not ours.
constexpr off_t kMaxJournalBytes = 8 << 20;
// Instants and targets beyond some thirty thousand years either side of 1970 are not ours; within
// it every difference of two of them, and every delay made from one, fits in 64 bits.
constexpr std::int64_t kMaxInstantMs = std::int64_t{1} << 50;
constexpr std::int32_t kMaxRunLength = kSecondsPerDay;

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  if (bytes.empty()) return std::string(kEmptyField);
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0xF]);
  }
  return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex == kEmptyField) return std::string();
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

// A name for the timer.dat path that fits a file name: its 64-bit FNV-1a hash.
std::string PathKey(std::string_view path) {
  const std::uint64_t hash = FingerprintOf(path).hash;
  std::array<char, 17> text{};
  const auto result = std::to_chars(text.data(), text.data() + 16, hash, 16);
  return std::string(16 - static_cast<std::size_t>(result.ptr - text.data()), '0') +
         std::string(text.data(), result.ptr);
}

template <class T>
bool ParseNumber(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    fields.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return fields;
}

bool ParseMode(std::string_view text, TimerMode& mode) {
  std::int32_t value = 0;
  if (!ParseNumber(text, value)) return false;
  if (value == ToInt(TimerMode::ClockTime)) {
    mode = TimerMode::ClockTime;
  } else if (value == ToInt(TimerMode::Duration)) {
    mode = TimerMode::Duration;
  } else {
    return false;
  }
  return true;
}

// "standard|simple index mode setting runLength|listOrder dueUtcMs targetLocalMs title".
std::optional<JournalEntry> ParseEntry(const std::vector<std::string_view>& f) {
  if (f.size() != 8) return std::nullopt;
  JournalEntry e;
  e.panel = f[0] == kStandardKey ? JournalPanel::Standard : JournalPanel::Simple;
  const int count = e.panel == JournalPanel::Standard ? kStandardTimerCount : kSimpleTimerCount;
  std::int32_t fourth = 0;
  if (!ParseNumber(f[1], e.index) || e.index < 0 || e.index >= count || !ParseMode(f[2], e.mode) ||
      !ParseNumber(f[3], e.setting) || !ParseNumber(f[4], fourth) ||
      !ParseNumber(f[5], e.dueUtcMs) || !ParseNumber(f[6], e.targetLocalMs)) {
    return std::nullopt;
  }
  const auto instant = [](std::int64_t ms) { return ms >= -kMaxInstantMs && ms <= kMaxInstantMs; };
  if (!instant(e.dueUtcMs) || !instant(e.targetLocalMs)) return std::nullopt;
  if (e.panel == JournalPanel::Standard && (fourth < 0 || fourth > kMaxRunLength)) {
    return std::nullopt;
  }
  (e.panel == JournalPanel::Standard ? e.runLength : e.listOrder) = fourth;
  std::optional<std::string> title = FromHex(f[7]);
  if (!title) return std::nullopt;
  e.title = Cp932Text::FromBytes(std::move(*title));
  return e;
}

// Each timer once, and the simple slots' places in the start order exactly 0 to n - 1.
bool Consistent(const std::vector<JournalEntry>& entries) {
  std::set<std::pair<JournalPanel, int>> timers;
  std::set<std::int32_t> orders;
  for (const JournalEntry& e : entries) {
    if (!timers.insert({e.panel, e.index}).second) return false;
    if (e.panel == JournalPanel::Simple && !orders.insert(e.listOrder).second) return false;
  }
  const auto n = static_cast<std::int32_t>(orders.size());
  return orders.empty() || (*orders.begin() == 0 && *orders.rbegin() == n - 1);
}

bool NoFileThere(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// Renames a journal that cannot be read out of the way, to the first free name beside it.
std::string SetAside(const fs::path& path) {
  for (int n = 0; n < kMaxSetAsideNames; ++n) {
    fs::path aside = path;
    aside += kSetAsideSuffix;
    if (n > 0) aside += "." + std::to_string(n);
    if (!NoFileThere(aside)) continue;
    return ::rename(path.c_str(), aside.c_str()) == 0 ? aside.string() : std::string();
  }
  return {};
}

// The folder, made only its owner's; false with the reason when it cannot be.
bool PrepareFolder(const fs::path& folder, std::string& reason) {
  if (!MakePrivateFolder(folder, &reason)) return false;
  // A folder of ours that others may open is closed to them again.
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & 07777) != kFolderMode &&
      st.st_uid == ::geteuid()) {
    ::chmod(folder.c_str(), kFolderMode);
  }
  return true;
}

}  // namespace

std::optional<fs::path> JournalFolder() {
  return XdgProgramFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"),
                          fs::path(".local") / "state");
}

std::string FormatJournal(const Journal& journal, const std::string& timerFilePath) {
  std::ostringstream out;
  out << kHeader << '\n';
  out << kFileKey << ' ' << Hex(timerFilePath) << '\n';
  out << kQuitKey << ' ' << (journal.userQuit ? 1 : 0) << '\n';
  for (const JournalEntry& e : journal.entries) {
    const bool standard = e.panel == JournalPanel::Standard;
    out << (standard ? kStandardKey : kSimpleKey) << ' ' << e.index << ' ' << ToInt(e.mode) << ' '
        << e.setting << ' ' << (standard ? e.runLength : e.listOrder) << ' ' << e.dueUtcMs << ' '
        << e.targetLocalMs << ' ' << Hex(e.title.Bytes()) << '\n';
  }
  out << kEndKey << ' ' << journal.entries.size() << '\n';
  return out.str();
}

std::optional<Journal> ParseJournal(const std::string& bytes, const std::string& timerFilePath,
                                    std::string* reason) {
  const auto refuse = [reason](const char* why) {
    if (reason != nullptr) *reason = why;
    return std::nullopt;
  };
  if (bytes.empty() || bytes.back() != '\n') return refuse(kJournalTornReason);
  std::vector<std::string_view> lines;
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  if (lines.size() < 4 || lines[0] != kHeader) return refuse(kJournalForeignReason);
  const std::vector<std::string_view> file = Fields(lines[1]);
  if (file.size() != 2 || file[0] != kFileKey || file[1] != Hex(timerFilePath)) {
    return refuse(kJournalOtherFileReason);
  }
  const std::vector<std::string_view> quit = Fields(lines[2]);
  if (quit.size() != 2 || quit[0] != kQuitKey || (quit[1] != "0" && quit[1] != "1")) {
    return refuse(kJournalBadLineReason);
  }
  Journal journal;
  journal.userQuit = quit[1] == "1";
  for (std::size_t i = 3; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Fields(lines[i]);
    if (fields.empty() || (fields[0] != kStandardKey && fields[0] != kSimpleKey)) {
      return refuse(kJournalBadLineReason);
    }
    std::optional<JournalEntry> entry = ParseEntry(fields);
    if (!entry) return refuse(kJournalBadTimerReason);
    journal.entries.push_back(std::move(*entry));
  }
  const std::vector<std::string_view> end = Fields(lines.back());
  std::size_t count = 0;
  if (end.size() != 2 || end[0] != kEndKey || !ParseNumber(end[1], count) ||
      count != journal.entries.size()) {
    return refuse(kJournalTornReason);
  }
  if (!Consistent(journal.entries)) return refuse(kJournalTimerTwiceReason);
  return journal;
}

std::optional<RunJournal> RunJournal::Open(const std::string& timerFilePath, const fs::path& folder,
                                           std::string* reason) {
  std::string why;
  if (!PrepareFolder(folder, why)) {
    if (reason != nullptr) *reason = why;
    return std::nullopt;
  }
  const std::string base = "running-" + PathKey(timerFilePath) + "-";
  for (int place = 0; place < kMaxPlaces; ++place) {
    const fs::path lock = folder / (base + std::to_string(place) + ".lock");
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockMode);
    if (fd < 0) {
      why = PathReason(lock, errno);
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // The program before may have removed this lock file as it ended: ours must be the one
      // that is there now, or the place is tried again.
      struct stat held {
      }, there{};
      if (::fstat(fd, &held) == 0 && ::lstat(lock.c_str(), &there) == 0 &&
          held.st_ino == there.st_ino && held.st_dev == there.st_dev) {
        return RunJournal(folder / (base + std::to_string(place) + ".journal"), lock, timerFilePath,
                          FileDescriptor(fd));
      }
      ::close(fd);
      --place;
      continue;
    }
    why = PathReason(lock, errno);
    ::close(fd);
  }
  if (reason != nullptr) *reason = why;
  return std::nullopt;
}

RunJournal::RunJournal(fs::path path, fs::path lockPath, std::string timerFilePath,
                       FileDescriptor lock)
    : path_(std::move(path)),
      lockPath_(std::move(lockPath)),
      timerFilePath_(std::move(timerFilePath)),
      lock_(std::move(lock)) {}

RunJournal::RunJournal(RunJournal&& other) noexcept = default;

RunJournal& RunJournal::operator=(RunJournal&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    lockPath_ = std::move(other.lockPath_);
    timerFilePath_ = std::move(other.timerFilePath_);
    lock_ = std::move(other.lock_);
  }
  return *this;
}

RunJournal::~RunJournal() { Release(); }

// With no journal left, the lock file goes too (while still held, so that whoever waits for it
// sees it gone and tries again); the folder keeps nothing of a program that left nothing.
void RunJournal::Release() {
  if (!lock_.valid()) return;
  if (NoFileThere(path_)) ::unlink(lockPath_.c_str());
  lock_ = FileDescriptor();
}

RunJournal::ReadResult RunJournal::Read() const {
  ReadResult result;
  // Not through a link, never blocking on something that is not a plain file.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return result;
  std::string bytes;
  struct stat st {};
  if (fd < 0) {
    result.reason = SystemReason(errno);
  } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxJournalBytes) {
    result.reason = kJournalForeignReason;
  } else {
    std::array<char, 65536> buffer{};
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) != 0;) {
      if (got < 0) {
        if (errno == EINTR) continue;
        result.reason = SystemReason(errno);
        break;
      }
      bytes.append(buffer.data(), static_cast<std::size_t>(got));
      if (bytes.size() > static_cast<std::size_t>(kMaxJournalBytes)) break;
    }
  }
  if (fd >= 0) ::close(fd);
  if (result.reason.empty()) {
    if (std::optional<Journal> journal = ParseJournal(bytes, timerFilePath_, &result.reason)) {
      result.outcome = ReadOutcome::Read;
      result.journal = std::move(*journal);
      return result;
    }
  }
  result.outcome = ReadOutcome::SetAside;
  result.setAsidePath = SetAside(path_);
  return result;
}

SaveResult RunJournal::Write(const Journal& journal) const {
  if (journal.entries.empty()) return Remove();
  const std::string bytes = FormatJournal(journal, timerFilePath_);
  return NoFileThere(path_) ? WriteNewFile(path_, bytes) : ReplaceFileContents(path_, bytes);
}

SaveResult RunJournal::Remove() const {
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
    return {SaveOutcome::Failed, PathReason(path_, errno)};
  }
  return {SaveOutcome::Written, {}};
}

}  // namespace tavrin
