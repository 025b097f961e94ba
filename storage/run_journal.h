// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of running timers: what brings back, at the next start, the timers that were
// running when the program ended, whatever the end (a quit, a crash, a kill, a power cut). It lives
// beside the program's other per-user state, in $XDG_STATE_HOME/tavrin/ (by default
// ~/.local/state/tavrin/, a folder only its owner may open), one journal per timer.dat path and
// running program: each instance holds a lock on its own place while it runs, so two instances on
// one folder keep separate journals and each restores only its own. The journal is rewritten whole
// with the same durable save as timer.dat and removed when nothing runs. Only this program's own
// format is read; anything else is set aside (renamed, never deleted). What is restored, and how,
// is the main window's business.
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

// One running timer: which one, what it is, and when it is due. A 時間 timer is due at a wall
// clock instant; a 時刻 timer when the local clock shows its target, whatever the zone then.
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

  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

struct Journal {
  bool userQuit = false;  // the program ended through its quit path while these ran
  std::vector<JournalEntry> entries;

  friend bool operator==(const Journal&, const Journal&) = default;
};

// The folder of the journals: $XDG_STATE_HOME/tavrin when that is an absolute path, otherwise
// $HOME/.local/state/tavrin; nullopt when neither can be found.
std::optional<std::filesystem::path> JournalFolder();

class RunJournal {
 public:
  // Claims this program's place among the journals of timerFilePath (its full path) in folder,
  // creating the folder (mode 0700) when needed; nullopt, with the reason, when that fails.
  static std::optional<RunJournal> Open(const std::string& timerFilePath,
                                        const std::filesystem::path& folder,
                                        std::string* reason = nullptr);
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
  ReadResult Read() const;

  // Rewrites the journal durably, or removes it when journal holds no timer.
  SaveResult Write(const Journal& journal) const;
  SaveResult Remove() const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  RunJournal(std::filesystem::path path, std::filesystem::path lockPath, std::string timerFilePath,
             FileDescriptor lock);
  void Release();

  std::filesystem::path path_;
  std::filesystem::path lockPath_;
  std::string timerFilePath_;
  FileDescriptor lock_;  // held locked while this program keeps the place
};

// The journal's bytes, and the journal they hold (nullopt, with the reason, for anything else).
std::string FormatJournal(const Journal& journal, const std::string& timerFilePath);
std::optional<Journal> ParseJournal(const std::string& bytes, const std::string& timerFilePath,
                                    std::string* reason);

}  // namespace tavrin
