// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_files.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavrin::testing_files {
namespace {

// Support code for the storage tests: temporary folders, whole-file reads and writes, files owned
// by an unprivileged user, and child processes. UnprivilegedFile prepares a file owned by
// kUnprivilegedId, and RunUnprivileged switches a child to that same id, so the permission bits
// set on the file are the ones the child meets. When the tests don't run as root, both skip the
// change of user.
constexpr uid_t kUnprivilegedId = 65534;  // nobody / nogroup

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (fs::path(::testing::TempDir()) / "tavrin-storage-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so pattern holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // A test may have left a folder without write permission inside.
  for (const auto& entry : fs::recursive_directory_iterator(path_, ec)) {
    // The iterator opens a subfolder only when it advances, so the rights given here come in time
    // for the descent.
    if (entry.is_directory(ec)) fs::permissions(entry.path(), fs::perms::owner_all, ec);
  }
  fs::permissions(path_, fs::perms::owner_all, ec);
  fs::remove_all(path_, ec);
}

void TempFolder::GiveToUnprivilegedUser() const { ChownToUnprivilegedUser(path_); }

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void ChownToUnprivilegedUser(const fs::path& path) {
  // Without root, files already belong to the user running the tests.
  if (::geteuid() != 0) return;
  if (::chown(path.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
    throw std::runtime_error("cannot chown " + path.string());
  }
}

fs::path UnprivilegedFile(const TempFolder& folder, std::string_view name, std::string_view bytes,
                          unsigned mode) {
  folder.GiveToUnprivilegedUser();
  const fs::path file = folder / name;
  WriteBytes(file, bytes);
  ChownToUnprivilegedUser(file);
  // The mode comes last: 0200 or 0000 set earlier could stop the steps before it.
  fs::permissions(file, static_cast<fs::perms>(mode));
  return file;
}

int RunInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // _exit skips destructors and exit handlers, so the child can't remove the parent's TempFolder.
  if (pid == 0) ::_exit(body());
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  // A child killed by signal 9 gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunUnprivileged(const std::function<int()>& body) {
  return RunInChild([&body] {
    if (::geteuid() == 0) {
      // Groups go first; after setuid the process may no longer change them.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
          ::setuid(kUnprivilegedId) != 0) {
        return kCannotDropPrivileges;
      }
    }
    return body();
  });
}

std::string DefaultGroupBytes(char letter) {
  const std::string key(1, letter);
  return key + "a=\r\n" + key + "b=111\r\n" + key + "c=0\r\n" + key + "d=FALSE\r\n";
}

StandardTimer MakeTimer(std::int32_t inUse, TimerMode mode, std::string_view titleBytes,
                        std::int32_t setting) {
  StandardTimer timer;
  timer.inUse = inUse;
  timer.mode = mode;
  timer.title = Cp932Text::FromBytes(std::string(titleBytes));
  timer.setting = setting;
  return timer;
}

}  // namespace tavrin::testing_files
