// SPDX-License-Identifier: GPL-3.0-or-later
// The folder a launch from the desktop's menu keeps timer.dat in.
#include "storage/user_data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/storage/test_files.h"

namespace tavrin {
namespace {
namespace fs = std::filesystem;

// Checks how the data folder is chosen from two environment-style values, and how it is then
// created on disk. The choice is table-driven: each FolderCase holds the two inputs and the path
// expected from UserDataFolder. The MakePrivateFolder tests work on real temporary folders and
// compare permission bits, covering a new folder, an existing one and a path blocked by a file.
struct FolderCase {
  const char* name;
  const char* xdgDataHome;
  const char* home;
  const char* expected;  // nullptr: no folder
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class UserDataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserDataFolderTest, FollowsTheXdgRules) {
  const FolderCase& c = GetParam();
  const std::optional<fs::path> folder = UserDataFolder(c.xdgDataHome, c.home);
  // A null expectation needs its own branch, since it cannot be compared as a string. The streamed
  // *folder is evaluated only on failure, when a value exists.
  if (c.expected == nullptr) {
    EXPECT_FALSE(folder.has_value()) << *folder;
  } else {
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->string(), c.expected);
  }
}

// Only an absolute first value is used; null, empty and relative ones all fall back to home plus
// .local/share. The names become test name suffixes, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataFolderTest,
    ::testing::Values(
        FolderCase{"XdgDataHomeWins", "/data/me", "/home/me", "/data/me/tavrin"},
        FolderCase{"UnsetFallsBackToHome", nullptr, "/home/me", "/home/me/.local/share/tavrin"},
        FolderCase{"EmptyFallsBackToHome", "", "/home/me", "/home/me/.local/share/tavrin"},
        FolderCase{"RelativeIsIgnored", "data", "/home/me", "/home/me/.local/share/tavrin"},
        FolderCase{"NoHomeNoData", nullptr, nullptr, nullptr},
        FolderCase{"RelativeHomeIsNoHome", nullptr, "me", nullptr}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// The mask drops the file type bits, so a directory's 040700 compares as 0700. If stat fails, the
// zeroed struct gives 0.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(MakePrivateFolder, CreatesTheFolderAndItsParentsForTheOwnerOnly) {
  testing_files::TempFolder dir;
  const fs::path folder = dir.path() / "share" / "tavrin";
  const mode_t old = ::umask(0);  // a permissive umask must not leak into the folder
  // The result is kept rather than asserted here, because a failing ASSERT returns at once and
  // would leave the process-wide umask at 0.
  const bool made = MakePrivateFolder(folder);
  ::umask(old);
  ASSERT_TRUE(made);
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(folder.parent_path()), 0700u);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(MakePrivateFolder, LeavesAnExistingFolderAsItIs) {
  testing_files::TempFolder dir;
  const fs::path folder = dir.path() / "tavrin";
  fs::create_directory(folder);
  // Set explicitly because create_directory is subject to the umask. 0750 differs from 0700, so
  // any tightening would show.
  fs::permissions(folder, fs::perms(0750));
  ASSERT_TRUE(MakePrivateFolder(folder));
  EXPECT_EQ(ModeOf(folder), 0750u);
}

TEST(MakePrivateFolder, FailsWhereAFileStandsInTheWay) {
  testing_files::TempFolder dir;
  testing_files::WriteBytes(dir / "share", "not a folder");
  EXPECT_FALSE(MakePrivateFolder(dir.path() / "share" / "tavrin"));
  EXPECT_FALSE(MakePrivateFolder(dir.path() / "share"));
  std::string reason;
  EXPECT_FALSE(MakePrivateFolder(dir.path() / "share" / "tavrin", &reason));
  // The reason must name the blocking file, not the folder asked for: "share: " cannot match
  // within "share/tavrin: ".
  EXPECT_NE(reason.find((dir.path() / "share").string() + ": "), std::string::npos) << reason;
}

}  // namespace
}  // namespace tavrin
