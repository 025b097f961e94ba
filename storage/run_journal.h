// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of running timers: what brings back, at the next start, the timers that were
// running when the program ended, whatever the end (a quit, a crash, a kill, a power cut). It lives
// beside the program's other per-user state, in $XDG_STATE_HOME/tavrin/ (by default
// ~/.local/state/tavrin/, a folder only its owner may open), one journal per timer.dat path and
// running program: each instance holds a lock on its own place while it runs, so two instances on
// one folder keep separate journals, and a place no program holds any more can be claimed to
// answer for its journal. The folder is used only when it is a real folder of the user's own that
// no one else may write to; journals and locks are opened through its descriptor and never through
// a link, and read only when they are the user's own. The journal is rewritten whole through a
// synced file renamed over it, and removed when nothing runs, the folder synced after either; a
// failed write removes the journal, so that nothing stale is ever offered. Only this program's
// own format is read; anything else is set aside (renamed, never deleted). What is restored, and
// how, is the main window's business.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/timer_records.h"
#include "storage/file_descriptor.h"
#include "storage/safe_write.h"

namespace tavrin {

enum class JournalPanel { Standard, Simple };

// The longest title, in code page 932 bytes, a journal holds: what the title fields take, and more
// than any title line of timer.dat holds.
inline constexpr std::size_t kLongestJournalTitleBytes = kLongestTitleBytes;

// One running timer: which one, what it is, and when it is due. A 時間 timer is due at a wall
// clock instant, and within the boot that wrote it at an instant of the clock that counts suspend
// (exact whatever the wall clock does meanwhile); a 時刻 timer when the local clock shows its
// target, whatever the zone then.
struct JournalEntry {
  JournalPanel panel = JournalPanel::Simple;
  int index = 0;  // standard row 0 to 4, or simple slot 0 to 49
  TimerMode mode = TimerMode::Duration;
  Cp932Text title;
  std::int32_t setting = 0;
  std::int32_t runLength = 0;      // a standard row's run length
  std::int32_t listOrder = 0;      // a simple slot's place in the start order
  std::int64_t dueUtcMs = 0;       // 時間: milliseconds since 1970-01-01 00:00 UTC
  std::int64_t targetLocalMs = 0;  // 時刻: milliseconds since 1970-01-01 00:00 local
  std::int64_t dueBootMs = 0;      // the same instant on the boot clock of bootId's boot

  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

struct Journal {
  bool userQuit = false;  // the program ended through its quit path while these ran
  std::string bootId;     // the boot the entries' boot-clock instants belong to; empty for none
  std::vector<JournalEntry> entries;

  friend bool operator==(const Journal&, const Journal&) = default;
};

// The folder of the journals: $XDG_STATE_HOME/tavrin when that is an absolute path, otherwise
// $HOME/.local/state/tavrin; nullopt when neither can be found.
std::optional<std::filesystem::path> JournalFolder();

// The system's id of the running boot (/proc/sys/kernel/random/boot_id); empty when it has none.
std::string CurrentBootId();

class RunJournal {
 public:
  // Claims this program's place among the journals of timerFilePath (its full path) in folder,
  // creating the folder (mode 0700) when needed; nullopt, with the reason, when that fails or the
  // folder is a link, another user's, or open to others' writes.
  static std::optional<RunJournal> Open(const std::string& timerFilePath,
                                        const std::filesystem::path& folder,
                                        std::string* reason = nullptr);

  // The other places of this timer.dat that hold a journal and that no running program holds,
  // claimed in place order so that their journals can be answered for and removed; each is given
  // up when its RunJournal ends.
  std::vector<RunJournal> ClaimUnheldPlaces() const;
  RunJournal(RunJournal&& other) noexcept;
  RunJournal& operator=(RunJournal&& other) noexcept;
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;
  ~RunJournal();  // gives the place up; the journal stays for the next start

  enum class ReadOutcome {
    None,      // no journal: nothing ran when the last program in this place ended
    Read,      // journal holds what ran
    SetAside,  // it could not be read or is not ours: renamed to setAsidePath
  };
  struct ReadResult {
    ReadOutcome outcome = ReadOutcome::None;
    Journal journal;
    std::string setAsidePath;  // SetAside: where it went (empty when even the rename failed)
    std::string reason;        // SetAside: what was wrong with it
  };
  // nowUtcMs is the present wall-clock instant: no due instant may lie further ahead than a
  // journal written before now could hold.
  ReadResult Read(std::int64_t nowUtcMs) const;

  // Rewrites the journal durably, or removes it when journal holds no timer. When the write
  // fails, the journal that was there is removed: it no longer says what runs.
  SaveResult Write(const Journal& journal) const;
  SaveResult Remove() const;

  const std::filesystem::path& Path() const { return path_; }
  int Place() const { return place_; }

 private:
  RunJournal(FileDescriptor folder, std::filesystem::path folderPath, std::string baseName,
             int place, std::string timerFilePath, FileDescriptor lock);
  static std::optional<RunJournal> Claim(const FileDescriptor& folder,
                                         const std::filesystem::path& folderPath,
                                         const std::string& baseName, int place,
                                         const std::string& timerFilePath, std::string& reason);
  std::string JournalName() const;
  std::string LockName() const;
  void Release();

  FileDescriptor folder_;
  std::filesystem::path folderPath_;
  std::string baseName_;
  int place_ = 0;
  std::filesystem::path path_;
  std::string timerFilePath_;
  FileDescriptor lock_;
};

// The journal's bytes, and the journal they hold (nullopt, with the reason, for anything else).
// The reader also takes the journals written before boot instants were kept; their entries have
// no boot id.
std::string FormatJournal(const Journal& journal, const std::string& timerFilePath);
std::optional<Journal> ParseJournal(const std::string& bytes, const std::string& timerFilePath,
                                    std::int64_t nowUtcMs, std::string* reason);

}  // namespace tavrin
