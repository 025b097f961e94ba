// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/run_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "core/time_arithmetic.h"
#include "storage/fingerprint.h"
#include "storage/private_folder.h"
#include "storage/system_calls.h"
#include "storage/system_reason.h"
#include "storage/texts.h"
#include "storage/whole_file.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr char kHeader[] = "tavrin running timers 2";
// Written before boot instants were kept: no boot line, one field less per timer.
constexpr char kFirstHeader[] = "tavrin running timers 1";
constexpr std::string_view kFileKey = "file";
constexpr std::string_view kQuitKey = "quit";
constexpr std::string_view kBootKey = "boot";
constexpr std::string_view kStandardKey = "standard";
constexpr std::string_view kSimpleKey = "simple";
constexpr std::string_view kEndKey = "end";
constexpr std::string_view kEmptyField = "-";
constexpr char kSetAsideSuffix[] = ".unreadable";
constexpr char kNewSuffix[] = ".new";
constexpr char kBootIdFile[] = "/proc/sys/kernel/random/boot_id";
constexpr std::size_t kLongestBootId = 64;
constexpr mode_t kJournalMode = 0600;
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
// Two programs on one timer.dat are rare; a few dozen places are more than enough.
constexpr int kMaxPlaces = 32;
constexpr int kMaxSetAsideNames = 100;
// Fifty-five timers with the longest titles stay far below this; anything larger is not ours.
constexpr off_t kMaxJournalBytes = 64 << 10;
// Instants and targets beyond some thirty thousand years either side of 1970 are not ours; within
// it every difference of two of them, and every delay made from one, fits in 64 bits.
constexpr std::int64_t kMaxInstantMs = std::int64_t{1} << 50;
// No timer runs longer than a day; a journal written before now is due no later than a day from
// now, and a 時刻 target is a local time, which lies within a day of UTC: a day more for both.
constexpr std::int32_t kMaxRunLength = kSecondsPerDay;
constexpr std::int32_t kLastSecondOfDay = kSecondsPerDay - 1;
constexpr std::int64_t kFurthestDueMs = 2 * kMsPerDay;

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

// Which version of the format the header names; nullopt for any other first line.
std::optional<int> FormatVersion(std::string_view header) {
  if (header == kHeader) return 2;
  if (header == kFirstHeader) return 1;
  return std::nullopt;
}

bool WithinInstants(std::int64_t ms) { return ms >= -kMaxInstantMs && ms <= kMaxInstantMs; }

// What the panels let a timer be: a setting of a day at most, a standard row's run no longer than a
// day, a due instant no further ahead than a run started before now could be.
bool AsThePanelsMakeIt(const JournalEntry& e, std::int64_t nowUtcMs) {
  if (e.setting < 0 || e.setting > kLastSecondOfDay) return false;
  if (e.runLength < 0 || e.runLength > kMaxRunLength) return false;
  if (e.title.Bytes().size() > kLongestJournalTitleBytes) return false;
  if (!WithinInstants(e.dueUtcMs) || !WithinInstants(e.targetLocalMs)) return false;
  if (e.dueBootMs < 0 || e.dueBootMs > kMaxInstantMs) return false;
  const std::int64_t furthest = std::min(nowUtcMs, kMaxInstantMs - kFurthestDueMs) + kFurthestDueMs;
  return e.dueUtcMs <= furthest && e.targetLocalMs <= furthest;
}

// "standard|simple index mode setting runLength|listOrder dueUtcMs targetLocalMs [dueBootMs]
// title", dueBootMs from version 2 on.
std::optional<JournalEntry> ParseEntry(const std::vector<std::string_view>& f, int version) {
  const std::size_t fieldCount = version >= 2 ? 9 : 8;
  if (f.size() != fieldCount) return std::nullopt;
  JournalEntry e;
  e.panel = f[0] == kStandardKey ? JournalPanel::Standard : JournalPanel::Simple;
  const int count = e.panel == JournalPanel::Standard ? kStandardTimerCount : kSimpleTimerCount;
  std::int32_t fourth = 0;
  if (!ParseNumber(f[1], e.index) || e.index < 0 || e.index >= count || !ParseMode(f[2], e.mode) ||
      !ParseNumber(f[3], e.setting) || !ParseNumber(f[4], fourth) ||
      !ParseNumber(f[5], e.dueUtcMs) || !ParseNumber(f[6], e.targetLocalMs) ||
      (version >= 2 && !ParseNumber(f[7], e.dueBootMs))) {
    return std::nullopt;
  }
  if (fourth < 0) return std::nullopt;
  (e.panel == JournalPanel::Standard ? e.runLength : e.listOrder) = fourth;
  std::optional<std::string> title = FromHex(f.back());
  if (!title || title->size() > kLongestJournalTitleBytes) return std::nullopt;
  e.title = Cp932Text::FromBytes(std::move(*title));
  return e;
}

// A boot id as the system writes it: hex digits and dashes, short.
bool PlausibleBootId(std::string_view id) {
  return !id.empty() && id.size() <= kLongestBootId &&
         id.find_first_not_of("0123456789abcdef-") == std::string_view::npos;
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

bool NameIsFree(int folder, const std::string& name) {
  struct stat st {};
  return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

bool OwnedByUser(const struct stat& st) { return st.st_uid == ::geteuid(); }

// Renames a journal that cannot be read out of the way, to the first free name beside it.
std::string SetAside(int folder, const fs::path& folderPath, const std::string& name) {
  for (int n = 0; n < kMaxSetAsideNames; ++n) {
    std::string aside = name + kSetAsideSuffix;
    if (n > 0) aside += "." + std::to_string(n);
    if (!NameIsFree(folder, aside)) continue;
    return ::renameat(folder, name.c_str(), folder, aside.c_str()) == 0
               ? (folderPath / aside).string()
               : std::string();
  }
  return {};
}

// The new journal in a file of its own beside it, synced; 0 or the errno that stopped it. A file
// of that name left by a program that was killed while writing goes first.
int WriteNewJournal(int folder, const std::string& name, std::string_view bytes) {
  ::unlinkat(folder, name.c_str(), 0);
  FileDescriptor fd(::openat(folder, name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                             kJournalMode));
  if (!fd.valid()) return errno;
  int error = ::fchmod(fd.get(), kJournalMode) == 0 ? 0 : errno;
  if (error == 0) error = WriteAll(fd.get(), bytes);
  if (error == 0 && Sys().Fsync(fd.get()) != 0) error = errno;
  const int closeError = fd.Close();
  return error != 0 ? error : closeError;
}

// The folder as the journals may use it: a real folder, the user's own, that no one else may
// write to. It is made when missing; one that exists is left with the modes it has.
FileDescriptor OpenFolder(const fs::path& folder, std::string& reason) {
  if (!MakePrivateFolder(folder, &reason)) return {};
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!fd.valid()) {
    const int error = errno;
    const bool link = ::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    reason = link ? PathReason(folder, kJournalFolderIsALinkReason) : PathReason(folder, error);
    return {};
  }
  if (::fstat(fd.get(), &st) != 0) {
    reason = PathReason(folder, errno);
    return {};
  }
  if (!OwnedByUser(st)) {
    reason = PathReason(folder, kJournalFolderOfAnotherUserReason);
    return {};
  }
  if ((st.st_mode & kOthersWrite) != 0) {
    reason = PathReason(folder, kJournalFolderOpenToOthersReason);
    return {};
  }
  return fd;
}

constexpr char kJournalSuffix[] = ".journal";
constexpr char kLockSuffix[] = ".lock";

// The name of one of a place's files: the journal or its lock.
std::string PlaceFileName(const std::string& baseName, int place, const char* suffix) {
  return baseName + std::to_string(place) + suffix;
}

// The journal's bytes, or why they cannot be had: none of ours is ever that long.
std::string ReadJournalBytes(int fd, std::string& bytes) {
  const int error = ReadAll(fd, bytes, static_cast<std::size_t>(kMaxJournalBytes));
  if (error == EFBIG) return kJournalForeignReason;
  return error != 0 ? SystemReason(error) : std::string();
}

}  // namespace

std::optional<fs::path> JournalFolder() {
  return XdgProgramFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"),
                          fs::path(".local") / "state");
}

// Read once: a process lives in one boot.
std::string CurrentBootId() {
  static const std::string id = [] {
    std::ifstream in(kBootIdFile);
    std::string line;
    return std::getline(in, line) && PlausibleBootId(line) ? line : std::string();
  }();
  return id;
}

std::string FormatJournal(const Journal& journal, const std::string& timerFilePath) {
  std::ostringstream out;
  out << kHeader << '\n';
  out << kFileKey << ' ' << Hex(timerFilePath) << '\n';
  out << kQuitKey << ' ' << (journal.userQuit ? 1 : 0) << '\n';
  out << kBootKey << ' ' << (journal.bootId.empty() ? kEmptyField : journal.bootId) << '\n';
  for (const JournalEntry& e : journal.entries) {
    const bool standard = e.panel == JournalPanel::Standard;
    out << (standard ? kStandardKey : kSimpleKey) << ' ' << e.index << ' ' << ToInt(e.mode) << ' '
        << e.setting << ' ' << (standard ? e.runLength : e.listOrder) << ' ' << e.dueUtcMs << ' '
        << e.targetLocalMs << ' ' << e.dueBootMs << ' ' << Hex(e.title.Bytes()) << '\n';
  }
  out << kEndKey << ' ' << journal.entries.size() << '\n';
  return out.str();
}

std::optional<Journal> ParseJournal(const std::string& bytes, const std::string& timerFilePath,
                                    std::int64_t nowUtcMs, std::string* reason) {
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
  const std::optional<int> version = lines.empty() ? std::nullopt : FormatVersion(lines[0]);
  const std::size_t firstEntry = version == 1 ? 3 : 4;
  if (!version || lines.size() < firstEntry + 1) return refuse(kJournalForeignReason);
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
  if (*version >= 2) {
    const std::vector<std::string_view> boot = Fields(lines[3]);
    if (boot.size() != 2 || boot[0] != kBootKey || !PlausibleBootId(boot[1])) {
      return refuse(kJournalBadLineReason);
    }
    if (boot[1] != kEmptyField) journal.bootId = std::string(boot[1]);
  }
  for (std::size_t i = firstEntry; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Fields(lines[i]);
    if (fields.empty() || (fields[0] != kStandardKey && fields[0] != kSimpleKey)) {
      return refuse(kJournalBadLineReason);
    }
    std::optional<JournalEntry> entry = ParseEntry(fields, *version);
    if (!entry || !AsThePanelsMakeIt(*entry, nowUtcMs)) return refuse(kJournalBadTimerReason);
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
  FileDescriptor folderFd = OpenFolder(folder, why);
  if (folderFd.valid()) {
    const std::string base = "running-" + PathKey(timerFilePath) + "-";
    for (int place = 0; place < kMaxPlaces; ++place) {
      if (std::optional<RunJournal> claimed =
              Claim(folderFd, folder, base, place, timerFilePath, why)) {
        return claimed;
      }
    }
  }
  if (reason != nullptr) *reason = why;
  return std::nullopt;
}

// One place, when its lock is the user's own plain file and no one holds it.
std::optional<RunJournal> RunJournal::Claim(const FileDescriptor& folder,
                                            const fs::path& folderPath, const std::string& baseName,
                                            int place, const std::string& timerFilePath,
                                            std::string& reason) {
  const std::string lockName = PlaceFileName(baseName, place, kLockSuffix);
  // The program before may remove this lock file as it ends, between our open and our lock: ours
  // must be the one that is there once it is held, or it is tried again.
  for (;;) {
    FileDescriptor lock(::openat(folder.get(), lockName.c_str(),
                                 O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
                                 kJournalMode));
    struct stat held {};
    if (!lock.valid() || ::fstat(lock.get(), &held) != 0) {
      reason = PathReason(folderPath / lockName, errno);
      return std::nullopt;
    }
    if (!S_ISREG(held.st_mode) || !OwnedByUser(held)) {
      reason = PathReason(folderPath / lockName, kJournalFileOfAnotherUserReason);
      return std::nullopt;
    }
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
      reason = PathReason(folderPath / lockName, errno);
      return std::nullopt;
    }
    struct stat there {};
    if (::fstatat(folder.get(), lockName.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_ino == there.st_ino && held.st_dev == there.st_dev) {
      FileDescriptor ownFolder(::fcntl(folder.get(), F_DUPFD_CLOEXEC, 0));
      if (!ownFolder.valid()) {
        reason = PathReason(folderPath, errno);
        return std::nullopt;
      }
      return RunJournal(std::move(ownFolder), folderPath, baseName, place, timerFilePath,
                        std::move(lock));
    }
  }
}

std::vector<RunJournal> RunJournal::ClaimUnheldPlaces() const {
  std::vector<RunJournal> claimed;
  for (int place = 0; place < kMaxPlaces; ++place) {
    const std::string journal = PlaceFileName(baseName_, place, kJournalSuffix);
    if (place == place_ || NameIsFree(folder_.get(), journal)) continue;
    std::string ignored;
    if (std::optional<RunJournal> other =
            Claim(folder_, folderPath_, baseName_, place, timerFilePath_, ignored)) {
      claimed.push_back(std::move(*other));
    }
  }
  return claimed;
}

RunJournal::RunJournal(FileDescriptor folder, fs::path folderPath, std::string baseName, int place,
                       std::string timerFilePath, FileDescriptor lock)
    : folder_(std::move(folder)),
      folderPath_(std::move(folderPath)),
      baseName_(std::move(baseName)),
      place_(place),
      timerFilePath_(std::move(timerFilePath)),
      lock_(std::move(lock)) {
  path_ = folderPath_ / JournalName();
}

RunJournal::RunJournal(RunJournal&& other) noexcept = default;

RunJournal& RunJournal::operator=(RunJournal&& other) noexcept {
  if (this != &other) {
    Release();
    folder_ = std::move(other.folder_);
    folderPath_ = std::move(other.folderPath_);
    baseName_ = std::move(other.baseName_);
    place_ = other.place_;
    path_ = std::move(other.path_);
    timerFilePath_ = std::move(other.timerFilePath_);
    lock_ = std::move(other.lock_);
  }
  return *this;
}

RunJournal::~RunJournal() { Release(); }

std::string RunJournal::JournalName() const {
  return PlaceFileName(baseName_, place_, kJournalSuffix);
}
std::string RunJournal::LockName() const { return PlaceFileName(baseName_, place_, kLockSuffix); }

// With no journal left, the lock file goes too (while still held, so that whoever waits for it
// sees it gone and tries again); the folder keeps nothing of a program that left nothing.
void RunJournal::Release() {
  if (!lock_.valid()) return;
  if (NameIsFree(folder_.get(), JournalName())) ::unlinkat(folder_.get(), LockName().c_str(), 0);
  lock_ = FileDescriptor();
  folder_ = FileDescriptor();
}

RunJournal::ReadResult RunJournal::Read(std::int64_t nowUtcMs) const {
  ReadResult result;
  // Not through a link, never blocking on something that is not a plain file.
  const FileDescriptor fd(::openat(folder_.get(), JournalName().c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid() && errno == ENOENT) return result;
  std::string bytes;
  struct stat st {};
  if (!fd.valid()) {
    result.reason = SystemReason(errno);
  } else if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxJournalBytes) {
    result.reason = kJournalForeignReason;
  } else if (!OwnedByUser(st)) {
    result.reason = kJournalFileOfAnotherUserReason;
  } else {
    result.reason = ReadJournalBytes(fd.get(), bytes);
  }
  if (result.reason.empty()) {
    if (std::optional<Journal> journal =
            ParseJournal(bytes, timerFilePath_, nowUtcMs, &result.reason)) {
      result.outcome = ReadOutcome::Read;
      result.journal = std::move(*journal);
      return result;
    }
  }
  result.outcome = ReadOutcome::SetAside;
  result.setAsidePath = SetAside(folder_.get(), folderPath_, JournalName());
  return result;
}

SaveResult RunJournal::Write(const Journal& journal) const {
  if (journal.entries.empty()) return Remove();
  const std::string name = JournalName();
  const std::string newName = name + kNewSuffix;
  int error = WriteNewJournal(folder_.get(), newName, FormatJournal(journal, timerFilePath_));
  // The rename replaces whatever is at the journal's place, a link too, and never follows it.
  if (error == 0 && ::renameat(folder_.get(), newName.c_str(), folder_.get(), name.c_str()) != 0) {
    error = errno;
  }
  if (error == 0) return SyncedFolder(folder_.get(), folderPath_);
  ::unlinkat(folder_.get(), newName.c_str(), 0);
  Remove();  // the journal there says what ran before, not what runs now
  return SaveFailure(path_, error);
}

// Only the user's own journal is removed; anything else at its place is left to its owner.
SaveResult RunJournal::Remove() const {
  const std::string name = JournalName();
  struct stat st {};
  if (::fstatat(folder_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? SaveResult{SaveOutcome::Written, {}} : SaveFailure(path_, errno);
  }
  if (!OwnedByUser(st)) return SaveFailure(path_, EPERM);
  if (::unlinkat(folder_.get(), name.c_str(), 0) != 0) return SaveFailure(path_, errno);
  return SyncedFolder(folder_.get(), folderPath_);
}

}  // namespace tavrin
