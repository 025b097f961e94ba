// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/safe_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "storage/system_reason.h"
#include "storage/timer_file.h"
#include "test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing_files::ReadBytes;
using testing_files::RunInChild;
using testing_files::RunUnprivileged;
using testing_files::TempFolder;
using testing_files::WriteBytes;

// Saves files through ReplaceFileContents, WriteNewFile and SaveTimerFile and checks what is on
// disk afterwards: the contents, the mode, the owner, links and leftover files. After a failed
// save the old contents must still be whole and the reason must name the cause. Tests that need a
// file size limit, another user or a kill do so in a child process, which reports through its exit
// status while the parent looks at the files.
const std::string kOld = "old contents\r\n";
const std::string kNew = "the new contents, longer than the old\r\n";

// Follows links, so for a link it gives the mode of the target. The mask keeps the set-id and
// sticky bits too.
mode_t ModeOf(const fs::path& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// Only the file itself: no temporary file may be left beside it.
void ExpectAlone(const TempFolder& folder) {
  // Compares the whole listing of the folder, so it also fails when timer.dat itself is gone.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"timer.dat"});
}

TEST(ReplaceFileContentsTest, ReplacesAndKeepsThePermissionBits) {
  TempFolder folder;
  const fs::path file = folder / "timer.dat";
  WriteBytes(file, kOld);
  // A mode that a newly created file would not usually get, so it can only come from the old file.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const SaveResult result = ReplaceFileContents(file, kNew);
  ASSERT_TRUE(result.ok()) << result.reason;
  EXPECT_EQ(ReadBytes(file), kNew);
  EXPECT_EQ(ModeOf(file), 0640u);
  ExpectAlone(folder);
}

TEST(ReplaceFileContentsTest, KeepsTheOwnerWhereItMay) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file away";
  TempFolder folder;
  const fs::path file = folder / "timer.dat";
  WriteBytes(file, kOld);
  testing_files::ChownToUnprivilegedUser(file);
  ASSERT_TRUE(ReplaceFileContents(file, kNew).ok());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The user id that the helper above gives the file to. A new file made by root would belong to 0
  // instead.
  EXPECT_EQ(st.st_uid, 65534u);
}

TEST(ReplaceFileContentsTest, CreatesTheFileWhenItIsGone) {
  TempFolder folder;
  ASSERT_TRUE(ReplaceFileContents(folder / "timer.dat", kNew).ok());
  EXPECT_EQ(ReadBytes(folder / "timer.dat"), kNew);
  ExpectAlone(folder);
}

TEST(ReplaceFileContentsTest, FollowsASymbolicLinkAndKeepsIt) {
  TempFolder folder;
  fs::create_directory(folder / "real");
  WriteBytes(folder / "real" / "data", kOld);
  // The target is relative to the folder of the link, not to the working directory, so the save
  // has to resolve it from there.
  fs::create_symlink("real/data", folder / "timer.dat");
  ASSERT_TRUE(ReplaceFileContents(folder / "timer.dat", kNew).ok());
  EXPECT_TRUE(fs::is_symlink(folder / "timer.dat"));
  EXPECT_EQ(fs::read_symlink(folder / "timer.dat"), "real/data");
  EXPECT_EQ(ReadBytes(folder / "real" / "data"), kNew);
  EXPECT_EQ(fs::directory_iterator(folder / "real")->path().filename(), "data");
}

TEST(ReplaceFileContentsTest, ReportsALoopOfLinks) {
  TempFolder folder;
  // A link to itself, which can never be resolved. The save must report this and not replace the
  // link with a file.
  fs::create_symlink("timer.dat", folder / "timer.dat");
  const SaveResult result = ReplaceFileContents(folder / "timer.dat", kNew);
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(fs::is_symlink(folder / "timer.dat"));
}

TEST(ReplaceFileContentsTest, ReportsAFolderWhereTheFileShouldBe) {
  TempFolder folder;
  fs::create_directory(folder / "timer.dat");
  const SaveResult result = ReplaceFileContents(folder / "timer.dat", kNew);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.reason.find("timer.dat"), std::string::npos) << result.reason;
  EXPECT_TRUE(fs::is_directory(folder / "timer.dat"));
  ExpectAlone(folder);
}

TEST(ReplaceFileContentsTest, ReportsARemovedFolder) {
  fs::path file;
  {
    TempFolder folder;
    // The path outlives the folder, which is deleted at the end of this scope. The save must not
    // create the folder again.
    file = folder / "timer.dat";
    WriteBytes(file, kOld);
  }
  const SaveResult result = ReplaceFileContents(file, kNew);
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.reason.find(SystemReason(ENOENT)), std::string::npos) << result.reason;
  EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST(ReplaceFileContentsTest, AFullDiskLeavesTheOldFileWhole) {
  TempFolder folder;
  const fs::path file = folder / "timer.dat";
  WriteBytes(file, kOld);
  // The size limit holds for a whole process and, once lowered, can't be raised again without
  // privileges, so it is set in a child.
  const int status = RunInChild([&file] {
    ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending the process
    // The old contents have 14 bytes and the new 39, so a limit of 20 stops the write partway.
    const rlimit limit{20, 20};  // more than the old contents, less than the new
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    const SaveResult result = ReplaceFileContents(file, kNew);
    return !result.ok() && result.reason.find(SystemReason(EFBIG)) != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(file), kOld);
  ExpectAlone(folder);
}

TEST(ReplaceFileContentsTest, RefusesAReadOnlyFile) {
  TempFolder folder;
  // Replacing a file by renaming needs write access to the folder only, so the read-only mode of
  // the file has to be respected by the save itself.
  const fs::path file = testing_files::UnprivilegedFile(folder, "timer.dat", kOld, 0444);
  const int status = RunUnprivileged([&file] {
    const SaveResult result = ReplaceFileContents(file, kNew);
    return !result.ok() && result.reason.find(SystemReason(EACCES)) != std::string::npos ? 0 : 1;
  });
  // Without the other user the test proves nothing, since root may write to a read-only file.
  if (status == testing_files::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop root";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(file), kOld);
  EXPECT_EQ(ModeOf(file), 0444u);
  ExpectAlone(folder);
}

TEST(ReplaceFileContentsTest, WritesInPlaceWhenTheFolderTakesNoNewFile) {
  TempFolder folder;
  folder.GiveToUnprivilegedUser();
  const fs::path file = folder / "timer.dat";
  // 78 bytes give way to 14, so a write in place that did not cut the file would leave old bytes
  // at the end.
  WriteBytes(file, kNew + kNew);  // longer than what replaces it: the rest must go
  testing_files::ChownToUnprivilegedUser(file);
  // Changed only after the file is there. From now on no temporary file can be made in the folder,
  // which leaves the file itself as the only thing to write to.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  const int status =
      RunUnprivileged([&file] { return ReplaceFileContents(file, kOld).ok() ? 0 : 1; });
  if (status == testing_files::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop root";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(file), kOld);
  ExpectAlone(folder);
}

TEST(ReplaceFileContentsTest, AReadOnlyFolderAndFileAreReported) {
  TempFolder folder;
  const fs::path file = testing_files::UnprivilegedFile(folder, "timer.dat", kOld, 0444);
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  // The status is the other way round here: a save that succeeds gives 1.
  const int status =
      RunUnprivileged([&file] { return ReplaceFileContents(file, kNew).ok() ? 1 : 0; });
  if (status == testing_files::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop root";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(file), kOld);
}

TEST(ReplaceFileContentsTest, AKilledSaveLeavesTheOldOrTheNewFile) {
  constexpr int kRounds = 40;
  constexpr int kMaxDelayMicroseconds = 3000;
  TempFolder folder;
  const fs::path file = folder / "timer.dat";
  StandardTimers first;
  StandardTimers second;
  // Makes the two versions differ in length as well as in content, so a mixture or a cut file
  // equals neither.
  second[3].inUse = 1;
  second[3].title = Cp932Text::FromBytes(std::string(200, 'k'));
  second[3].setting = 12345;
  const std::string firstBytes = FormatTimerFile(first);
  const std::string secondBytes = FormatTimerFile(second);
  WriteBytes(file, firstBytes);

  // The fixed seed gives the same delays in each run, though the point a save has reached when it
  // is killed still varies.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
  for (int round = 0; round < kRounds; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child never leaves this branch, so it can't run on into the rest of the test.
    if (pid == 0) {
      // Saves the two versions in turn until it is killed somewhere inside one of them.
      for (unsigned n = 0;; ++n) SaveTimerFile(n % 2 == 0 ? second : first, file);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so that nothing writes to the file while it is read.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string bytes = ReadBytes(file);
    ASSERT_TRUE(bytes == firstBytes || bytes == secondBytes)
        << "round " << round << ": " << bytes.size() << " bytes";
  }
}

TEST(WriteNewFileTest, WritesOnlyWhereNothingExists) {
  TempFolder folder;
  ASSERT_TRUE(WriteNewFile(folder / "timer.dat", kNew).ok());
  EXPECT_EQ(ReadBytes(folder / "timer.dat"), kNew);
  const SaveResult again = WriteNewFile(folder / "timer.dat", kOld);
  EXPECT_FALSE(again.ok());
  // The reason must say that the file exists, so a refusal for another cause would fail here.
  EXPECT_NE(again.reason.find(SystemReason(EEXIST)), std::string::npos) << again.reason;
  EXPECT_EQ(ReadBytes(folder / "timer.dat"), kNew);
}

}  // namespace
}  // namespace tavrin
