// SPDX-License-Identifier: GPL-3.0-or-later
// Small files on disk for the storage tests: a temporary folder per test, whole-file reads and
// writes, a guard for the current directory, and child processes for what must not happen in the
// test process itself (dropped privileges, resource limits, being killed).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/timer_records.h"

namespace tavrin::testing_files {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }

  // Hands the folder to the unprivileged user that RunUnprivileged switches to.
  void GiveToUnprivilegedUser() const;

  // Every name in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  fs::path path_;
};

// Puts the current directory back when it ends.
class CurrentDirectoryGuard {
 public:
  CurrentDirectoryGuard() : saved_(fs::current_path()) {}
  ~CurrentDirectoryGuard() { fs::current_path(saved_); }
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

 private:
  fs::path saved_;
};

std::string ReadBytes(const fs::path& file);
void WriteBytes(const fs::path& file, std::string_view bytes);
void ChownToUnprivilegedUser(const fs::path& path);

// Hands folder to the unprivileged user and makes the file name in it, with these bytes and
// permission bits, that user's own; returns its path.
fs::path UnprivilegedFile(const TempFolder& folder, std::string_view name, std::string_view bytes,
                          unsigned mode);

// Exit status of a child that could not give up root.
inline constexpr int kCannotDropPrivileges = 125;

// Runs body in a child process and returns its exit status (or 128 + signal when it was killed).
int RunInChild(const std::function<int()>& body);

// Like RunInChild, but when the tests run as root the child first becomes an unprivileged user,
// so that permission bits hold for it.
int RunUnprivileged(const std::function<int()>& body);

// The bytes the program writes, spelled out here so the tests do not lean on the writer's own
// constants: the two header lines (without line ends), both with their CR LF, and the four
// lines of a timer that is not in use.
inline const std::string kFirstHeaderLine = "[Tavrin] Ver1.00";
inline const std::string kSecondHeaderLine =
    "---\x94\x60\x82\xA2\x82\xBF\x82\xE1\x83\x5F\x83\x81\x82\xE6\x81\x60---";
inline const std::string kHeaderBytes = kFirstHeaderLine + "\r\n" + kSecondHeaderLine + "\r\n";
std::string DefaultGroupBytes(char letter);

// A record with its persistent fields set; the title as stored bytes.
StandardTimer MakeTimer(std::int32_t inUse, TimerMode mode, std::string_view titleBytes,
                        std::int32_t setting);

}  // namespace tavrin::testing_files
