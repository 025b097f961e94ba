// SPDX-License-Identifier: GPL-3.0-or-later
// timer.dat where the system fails or others meddle: a file that cannot be read, a file changed
// on disk since it was read, faults of the system calls injected into the save, the in-place
// rewrite undone, leftovers of dead saves, and the system's reasons in the user's language.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/system_calls.h"
#include "storage/system_reason.h"
#include "storage/timer_file.h"
#include "test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing_files::MakeTimer;
using testing_files::ReadBytes;
using testing_files::RunInChild;
using testing_files::RunUnprivileged;
using testing_files::TempFolder;
using testing_files::WriteBytes;

StandardTimers OldRecords() {
  StandardTimers records;
  records[0] = MakeTimer(1, TimerMode::Duration, "old", 60);
  return records;
}

// Longer than the old file, so a rewrite in place has to grow it.
StandardTimers NewRecords() {
  StandardTimers records = OldRecords();
  records[1] = MakeTimer(1, TimerMode::ClockTime, std::string(100, 'n'), 3600);
  return records;
}

const std::string kOldBytes = FormatTimerFile(OldRecords());
const std::string kNewBytes = FormatTimerFile(NewRecords());

// Only the file itself: no temporary file may be left beside it.
void ExpectAlone(const TempFolder& folder) {
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"timer.dat"});
}

// --- a file that cannot be read ------------------------------------------------------------------

TEST(UnreadableTimerFileTest, IsToldWithItsReasonAndLeftAlone) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string reason;
  };
  const auto fileOfMode = [](mode_t mode) {
    return [mode](const fs::path& file) {
      WriteBytes(file, kOldBytes);
      testing_files::ChownToUnprivilegedUser(file);
      fs::permissions(file, static_cast<fs::perms>(mode));
    };
  };
  const Case cases[] = {
      {"write-only 0200", fileOfMode(0200), SystemReason(EACCES)},
      {"mode 000", fileOfMode(0000), SystemReason(EACCES)},
      {"a folder", [](const fs::path& file) { fs::create_directory(file); }, SystemReason(EISDIR)},
      {"a pipe",
       [](const fs::path& file) {
         ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         testing_files::ChownToUnprivilegedUser(file);
       },
       kNotARegularFileReason},
      {"a loop of links", [](const fs::path& file) { fs::create_symlink("timer.dat", file); },
       SystemReason(ELOOP)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.GiveToUnprivilegedUser();
    const fs::path file = folder / "timer.dat";
    c.make(file);
    const int status = RunUnprivileged([&] {
      StandardTimers records = OldRecords();
      const LoadResult loaded = LoadTimerFile(records, file);
      if (loaded.outcome != LoadOutcome::Unreadable) return 1;
      if (loaded.reason != c.reason) return 2;
      if (loaded.contents.has_value()) return 3;
      return records[0].inUse == 0 ? 0 : 4;  // the defaults
    });
    if (status == testing_files::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop root";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"timer.dat"});  // nothing created
  }
}

TEST(UnreadableTimerFileTest, AWriteOnlyFileIsReplacedWhenTheUserAgrees) {
  // The save's own part: once asked, it replaces the file it could not read.
  TempFolder folder;
  const fs::path file = testing_files::UnprivilegedFile(folder, "timer.dat", kOldBytes, 0200);
  const int status = RunUnprivileged(
      [&] { return SaveTimerFile(NewRecords(), file).outcome == SaveOutcome::Written ? 0 : 1; });
  if (status == testing_files::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop root";
  EXPECT_EQ(status, 0);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(ReadBytes(file), kNewBytes);
  ExpectAlone(folder);
}

// --- faults of the system calls --------------------------------------------------------------

// Makes chosen calls of the save fail, each on its n-th use (0: on every use), and counts them.
class FaultyCalls : public SystemCalls {
 public:
  enum class Call { OpenTemp, Write, Pwrite, Ftruncate, Fsync, FsyncFolder, Fdatasync, Rename };
  struct Fault {
    Call call;
    int nth;    // 1 for the first use; 0 for every use
    int error;  // the errno; kShortWrite: the write takes half the bytes
  };
  static constexpr int kShortWrite = 0;

  explicit FaultyCalls(std::vector<Fault> faults) : faults_(std::move(faults)) {}

  int Open(const char* path, int flags, mode_t mode) override {
    if (std::string_view(path).find(".tmp-") != std::string_view::npos) {
      if (const int error = Due(Call::OpenTemp); error != kNone) return Fail(error);
    }
    return SystemCalls::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (const int error = Due(Call::Write); error != kNone) {
      return error == kShortWrite ? SystemCalls::Write(fd, data, size / 2) : Fail(error);
    }
    return SystemCalls::Write(fd, data, size);
  }
  ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset) override {
    if (const int error = Due(Call::Pwrite); error != kNone) {
      return error == kShortWrite ? SystemCalls::Pwrite(fd, data, size / 2, offset) : Fail(error);
    }
    return SystemCalls::Pwrite(fd, data, size, offset);
  }
  int Ftruncate(int fd, off_t length) override {
    if (const int error = Due(Call::Ftruncate); error != kNone) return Fail(error);
    return SystemCalls::Ftruncate(fd, length);
  }
  int Fsync(int fd) override {
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (const int error = Due(folder ? Call::FsyncFolder : Call::Fsync); error != kNone)
      return Fail(error);
    return SystemCalls::Fsync(fd);
  }
  int Fdatasync(int fd) override {
    if (const int error = Due(Call::Fdatasync); error != kNone) return Fail(error);
    return SystemCalls::Fdatasync(fd);
  }
  int Rename(const char* from, const char* to) override {
    if (const int error = Due(Call::Rename); error != kNone) return Fail(error);
    return SystemCalls::Rename(from, to);
  }

 private:
  static constexpr int kNone = -1;

  // The fault for this use of call, or kNone.
  int Due(Call call) {
    const int use = ++uses_[call];
    for (const Fault& fault : faults_) {
      if (fault.call == call && (fault.nth == 0 || fault.nth == use)) return fault.error;
    }
    return kNone;
  }
  static int Fail(int error) {
    errno = error;
    return -1;
  }

  std::vector<Fault> faults_;
  std::map<Call, int> uses_;
};

using Call = FaultyCalls::Call;
using Fault = FaultyCalls::Fault;

// The folder takes no new file: the save has to rewrite in place.
const Fault kFolderRefuses{Call::OpenTemp, 0, EACCES};

TEST(SaveFaultTest, EachFaultLeavesTheOldOrTheNewFileWholeAndSaysSo) {
  struct Case {
    const char* name;
    std::vector<Fault> faults;
    SaveOutcome outcome;
    std::string reason;  // a part of it
    const std::string& bytes;
  };
  const Case cases[] = {
      {"the temporary file's sync fails",
       {{Call::Fsync, 1, EIO}},
       SaveOutcome::Failed,
       "timer.dat: " + SystemReason(EIO),
       kOldBytes},
      {"a short write, then a full disk",
       {{Call::Write, 1, FaultyCalls::kShortWrite}, {Call::Write, 2, ENOSPC}},
       SaveOutcome::Failed,
       SystemReason(ENOSPC),
       kOldBytes},
      {"the rename crosses filesystems",
       {{Call::Rename, 1, EXDEV}},
       SaveOutcome::Failed,
       SystemReason(EXDEV),
       kOldBytes},
      {"the folder's sync fails",
       {{Call::FsyncFolder, 1, EIO}},
       SaveOutcome::WrittenUnsynced,
       SystemReason(EIO),
       kNewBytes},
      {"in place: a short write, then a full disk",
       {kFolderRefuses, {Call::Pwrite, 1, FaultyCalls::kShortWrite}, {Call::Pwrite, 2, ENOSPC}},
       SaveOutcome::Failed,
       "timer.dat: " + SystemReason(ENOSPC),
       kOldBytes},
      {"in place: the length cannot be cut",
       {kFolderRefuses, {Call::Ftruncate, 1, EIO}},
       SaveOutcome::Failed,
       SystemReason(EIO),
       kOldBytes},
      {"in place: the data sync fails",
       {kFolderRefuses, {Call::Fdatasync, 1, EIO}},
       SaveOutcome::Failed,
       SystemReason(EIO),
       kOldBytes},
      {"in place, no fault", {kFolderRefuses}, SaveOutcome::Written, "", kNewBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path file = folder / "timer.dat";
    WriteBytes(file, kOldBytes);
    FaultyCalls calls(c.faults);
    const ScopedSystemCalls installed(calls);
    const SaveResult result = SaveTimerFile(NewRecords(), file);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    EXPECT_EQ(ReadBytes(file), c.bytes);
    ExpectAlone(folder);
  }
}

TEST(SaveFaultTest, AFolderThatCouldNotBeSyncedIsNamedInTheReason) {
  TempFolder folder;
  FaultyCalls calls({{Call::FsyncFolder, 1, EIO}});
  const ScopedSystemCalls installed(calls);
  const SaveResult result = SaveTimerFile(NewRecords(), folder / "timer.dat");
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.reason, folder.path().string() + ": " + SystemReason(EIO));
}

TEST(SaveFaultTest, AShorterFileWhoseLengthCannotBeCutGetsItsOldBytesBack) {
  // The new bytes went over the start of the old ones; the old tail is still there to restore.
  TempFolder folder;
  const fs::path file = folder / "timer.dat";
  WriteBytes(file, kNewBytes);
  FaultyCalls calls({kFolderRefuses, {Call::Ftruncate, 1, EIO}});
  const ScopedSystemCalls installed(calls);
  EXPECT_EQ(SaveTimerFile(OldRecords(), file).outcome, SaveOutcome::Failed);
  EXPECT_EQ(ReadBytes(file), kNewBytes);
}

TEST(SaveFaultTest, InPlaceNeedsToReadTheOldBytesFirst) {
  // A file that may be written but not read could not be put back after a failure.
  TempFolder folder;
  const fs::path file = testing_files::UnprivilegedFile(folder, "timer.dat", kOldBytes, 0200);
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  const int status = RunUnprivileged([&] {
    const SaveResult result = SaveTimerFile(NewRecords(), file);
    return result.outcome == SaveOutcome::Failed &&
                   result.reason.find(SystemReason(EACCES)) != std::string::npos
               ? 0
               : 1;
  });
  if (status == testing_files::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop root";
  EXPECT_EQ(status, 0);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(ReadBytes(file), kOldBytes);
}

// --- changed on disk since it was read ----------------------------------------------------------

TEST(ChangedElsewhereTest, OnlyAFileThatNowHoldsOtherBytesIsKept) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> meddle;
    SaveOutcome outcome;
    std::string after;       // what the file holds after the save
    bool inPlaceToo = true;  // a rewrite in place needs a file there
  };
  const std::string otherBytes = FormatTimerFile(StandardTimers{});
  const Case cases[] = {
      {"nothing happened", [](const fs::path&) {}, SaveOutcome::Written, kNewBytes},
      {"other bytes", [&](const fs::path& f) { WriteBytes(f, otherBytes); },
       SaveOutcome::ChangedElsewhere, otherBytes},
      {"the same bytes written back as a new file",
       [](const fs::path& f) {
         fs::remove(f);
         WriteBytes(f, kOldBytes);
       },
       SaveOutcome::Written, kNewBytes},
      {"one byte more", [](const fs::path& f) { WriteBytes(f, kOldBytes + "\n"); },
       SaveOutcome::ChangedElsewhere, kOldBytes + "\n"},
      {"the file removed", [](const fs::path& f) { fs::remove(f); }, SaveOutcome::Written,
       kNewBytes, false},
  };
  for (const bool inPlace : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (inPlace ? ", in place" : ", renamed"));
      if (inPlace && !c.inPlaceToo) continue;
      TempFolder folder;
      const fs::path file = folder / "timer.dat";
      WriteBytes(file, kOldBytes);
      StandardTimers records;
      const LoadResult loaded = LoadTimerFile(records, file);
      ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded);
      c.meddle(file);
      FaultyCalls calls(inPlace ? std::vector<Fault>{kFolderRefuses} : std::vector<Fault>{});
      const ScopedSystemCalls installed(calls);
      EXPECT_EQ(SaveTimerFile(NewRecords(), file, loaded.contents).outcome, c.outcome);
      EXPECT_EQ(ReadBytes(file), c.after);
      ExpectAlone(folder);
    }
  }
}

TEST(ChangedElsewhereTest, TheDefaultFileWrittenAtStartUpIsWhatTheSaveExpects) {
  TempFolder folder;
  const fs::path file = folder / "timer.dat";
  StandardTimers records;
  const LoadResult created = LoadTimerFile(records, file);
  ASSERT_EQ(created.outcome, LoadOutcome::Created);
  EXPECT_EQ(SaveTimerFile(NewRecords(), file, created.contents).outcome, SaveOutcome::Written);
  // A second instance that loaded the same file now finds the first one's save.
  EXPECT_EQ(SaveTimerFile(OldRecords(), file, created.contents).outcome,
            SaveOutcome::ChangedElsewhere);
  EXPECT_EQ(ReadBytes(file), kNewBytes);
}

// A file far larger than the loader reads is fingerprinted from what it reads and its size: what
// the loader sees changed, or the size, is a change; the save of an unchanged file goes ahead.
TEST(ChangedElsewhereTest, AHugeFileIsComparedByItsSizeAndWhatTheLoaderReads) {
  constexpr off_t kHuge = off_t{2} << 30;  // sparse: it takes no room
  struct Case {
    const char* name;
    std::function<void(int fd)> meddle;
    SaveOutcome outcome;
  };
  const Case cases[] = {
      {"nothing happened", [](int) {}, SaveOutcome::Written},
      {"a byte the loader reads", [](int fd) { ASSERT_EQ(::pwrite(fd, "X", 1, 20), 1); },
       SaveOutcome::ChangedElsewhere},
      {"one byte more", [](int fd) { ASSERT_EQ(::ftruncate(fd, kHuge + 1), 0); },
       SaveOutcome::ChangedElsewhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path file = folder / "timer.dat";
    WriteBytes(file, kOldBytes);
    ASSERT_EQ(::truncate(file.c_str(), kHuge), 0);
    StandardTimers records;
    const LoadResult loaded = LoadTimerFile(records, file);
    ASSERT_EQ(loaded.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(loaded.contents->size, static_cast<std::uint64_t>(kHuge));
    {
      const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
      c.meddle(fd);
      ::close(fd);
    }
    EXPECT_EQ(SaveTimerFile(NewRecords(), file, loaded.contents).outcome, c.outcome);
  }
}

// --- leftovers of saves that were cut off -------------------------------------------------------

// The id of a process that has ended and been reaped.
pid_t DeadPid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST(LeftoverTempFileTest, OnlyOurOwnOfDeadProcessesAreRemoved) {
  TempFolder folder;
  const fs::path file = folder / "timer.dat";
  WriteBytes(file, kOldBytes);
  const std::string dead = std::to_string(DeadPid());
  const std::string alive = std::to_string(::getppid());
  const std::vector<std::string> removed = {".timer.dat.tmp-" + dead + "-0",
                                            ".timer.dat.tmp-" + dead + "-17"};
  std::vector<std::string> kept = {
      ".timer.dat.tmp-" + alive + "-0",  // its process may still be writing it
      ".timer.dat.tmp-" + dead + "-x",   // not our pattern
      ".timer.dat.tmp-" + dead,         ".timer.dat.tmp-0" + dead + "-1",
      ".other.dat.tmp-" + dead + "-0",  // another file's
      "timer.dat.tmp-" + dead + "-0",
  };
  for (const std::string& name : removed) WriteBytes(folder / name, "partial");
  for (const std::string& name : kept) WriteBytes(folder / name, "partial");
  const std::string folderNamed = ".timer.dat.tmp-" + dead + "-5";
  fs::create_directory(folder / folderNamed);
  kept.push_back(folderNamed);
  if (::geteuid() == 0) {
    const std::string othersFile = ".timer.dat.tmp-" + dead + "-9";
    WriteBytes(folder / othersFile, "partial");
    testing_files::ChownToUnprivilegedUser(folder / othersFile);
    kept.push_back(othersFile);
  }

  ASSERT_TRUE(SaveTimerFile(NewRecords(), file).ok());
  kept.push_back("timer.dat");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(folder.Names(), kept);
}

// --- the system's reasons ------------------------------------------------------------------------

// Makes a locale of the given name in folder, as the system's own tool does; false when the
// system has no such locale to make.
bool MakeLocale(const fs::path& folder, const std::string& name, const std::string& charmap) {
  const std::string command =
      "localedef -i ja_JP -f " + charmap + " '" + (folder / name).string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 || fs::exists(folder / name);
}

TEST(SystemReasonTest, SpeaksTheUsersLanguageWhereTheSystemHasIt) {
  TempFolder locales;
  if (!MakeLocale(locales.path(), "ja_JP.UTF-8", "UTF-8")) GTEST_SKIP() << "no localedef";
  const std::string english = "No such file or directory";
  struct Case {
    const char* locale;
    bool japanese;
  };
  const Case cases[] = {{"ja_JP.UTF-8", true}, {"xx_XX.UTF-8", false}, {"C", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const int status = RunInChild([&] {
      ::setenv("LOCPATH", locales.path().c_str(), 1);
      ::setenv("LC_ALL", c.locale, 1);
      const std::string reason = SystemReason(ENOENT);
      if (!c.japanese) return reason == english ? 0 : 1;
      // Japanese where the system's translation is installed; English where it is not.
      const bool translated = fs::exists("/usr/share/locale/ja/LC_MESSAGES/libc.mo");
      return (translated ? reason != english && !reason.empty() : reason == english) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
}  // namespace tavrin
