// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "storage/timer_file.h"
#include "test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing_files::CurrentDirectoryGuard;
using testing_files::DefaultGroupBytes;
using testing_files::kFirstHeaderLine;
using testing_files::kHeaderBytes;
using testing_files::kSecondHeaderLine;
using testing_files::MakeTimer;
using testing_files::ReadBytes;
using testing_files::TempFolder;
using testing_files::WriteBytes;

// Tests loading timer.dat and what surrounds a load: creating the default file, leaving alone what
// can't be read, and finding the path. The format is 22 lines, two headers and then four lines for
// each of five timers, taken by position. MixedLines and MixedRecords are two views of one sample,
// the text and the records it must load as, and FileOf joins lines into file bytes. Where a file
// size limit or dropped root rights are needed, the load runs in a child process and reports back
// through its exit status.
const std::string kDefaultFile = kHeaderBytes + DefaultGroupBytes('A') + DefaultGroupBytes('B') +
                                 DefaultGroupBytes('C') + DefaultGroupBytes('D') +
                                 DefaultGroupBytes('E');

// A file whose five groups are given as lines (without line ends).
std::string FileOf(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bytes += lines[i];
    // CR LF goes between lines only; what follows the last line is up to end, so an empty end
    // leaves that line unterminated.
    if (i + 1 < lines.size()) bytes += "\r\n";
  }
  return bytes + std::string(end);
}

// For 'B', "pasta", "222", "480", "TRUE" this gives Ba=pasta, Bb=222, Bc=480 and Bd=TRUE, in the
// order the loader expects.
std::vector<std::string> GroupLines(char letter, std::string title, std::string mode,
                                    std::string setting, std::string inUse) {
  const std::string key(1, letter);
  return {key + "a=" + title, key + "b=" + mode, key + "c=" + setting, key + "d=" + inUse};
}

// Timer E has the mode 1111 rather than 111, and MixedRecords expects ClockTime for it too. Timers
// C and D cover records that are not in use, one empty and one with its values kept.
std::vector<std::string> MixedLines() {
  std::vector<std::string> lines = {kFirstHeaderLine, kSecondHeaderLine};
  const std::vector<std::vector<std::string>> groups = {
      GroupLines('A', "朝会", "111", "32400", "TRUE"),
      GroupLines('B', "pasta", "222", "480", "TRUE"),
      GroupLines('C', "", "111", "0", "FALSE"),
      GroupLines('D', "kept", "222", "60", "FALSE"),
      GroupLines('E', "x", "1111", "86399", "TRUE"),
  };
  for (const auto& group : groups) lines.insert(lines.end(), group.begin(), group.end());
  return lines;
}

// Must be changed together with MixedLines: it is the expected result of loading those lines, with
// TRUE as 1 and FALSE as 0.
StandardTimers MixedRecords() {
  return {MakeTimer(1, TimerMode::ClockTime, "朝会", 32400),
          MakeTimer(1, TimerMode::Duration, "pasta", 480),
          MakeTimer(0, TimerMode::ClockTime, "", 0), MakeTimer(0, TimerMode::Duration, "kept", 60),
          MakeTimer(1, TimerMode::ClockTime, "x", 86399)};
}

StandardTimers Load(const std::string& bytes, LoadOutcome expected = LoadOutcome::Loaded) {
  TempFolder folder;
  WriteBytes(folder / "timer.dat", bytes);
  StandardTimers records;
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
  EXPECT_EQ(LoadTimerFile(records, folder / "timer.dat").outcome, expected);
  return records;
}

TEST(LoadTimerFileTest, ReadsEveryFieldByPosition) {
  EXPECT_EQ(Load(FileOf(MixedLines())), MixedRecords());
}

TEST(LoadTimerFileTest, IgnoresHeadersAndKeyLetters) {
  std::vector<std::string> lines = MixedLines();
  lines[0] = "anything at all";
  lines[1] = "";
  // The replacement is as long as "Aa=", so the values still start at the fourth byte.
  for (std::size_t i = 2; i < lines.size(); ++i) lines[i].replace(0, 3, "Q?:");
  EXPECT_EQ(Load(FileOf(lines)), MixedRecords());
}

TEST(LoadTimerFileTest, ReadsALastLineWithoutLineEnd) {
  // The unterminated line is Ed=TRUE, the 22nd; losing it would leave the last timer's inUse at
  // something other than 1.
  EXPECT_EQ(Load(FileOf(MixedLines(), ""))[4].inUse, 1);
}

TEST(LoadTimerFileTest, ReadsOnlyTheFirst22Lines) {
  std::vector<std::string> lines = MixedLines();
  lines.push_back("Fa=never read");
  EXPECT_EQ(Load(FileOf(lines)), MixedRecords());
}

TEST(LoadTimerFileTest, LeavesRunStateAlone) {
  TempFolder folder;
  WriteBytes(folder / "timer.dat", FileOf(MixedLines()));
  StandardTimers records;
  // Timer 1 gets run state the file has no lines for; the load must fill in the other fields
  // around it.
  records[1].running = 1;
  records[1].runLength = 100;
  records[1].remaining = 42;
  ASSERT_EQ(LoadTimerFile(records, folder / "timer.dat").outcome, LoadOutcome::Loaded);
  EXPECT_EQ(records[1].running, 1);
  EXPECT_EQ(records[1].runLength, 100);
  EXPECT_EQ(records[1].remaining, 42);
}

TEST(LoadTimerFileTest, ReadsALongTitleLineAsSeveralLines) {
  // A title line of 300 bytes comes as two reads, so every later field moves down by one line.
  std::vector<std::string> lines = MixedLines();
  // The prefix and 246 t's make exactly 249 bytes, one full read. The remaining 48 u's and 111
  // make the second read of 51 bytes, which lands where the mode is expected.
  lines[2] = "Aa=" + std::string(246, 't') + std::string(48, 'u') + "111";
  const StandardTimers records = Load(FileOf(lines));
  EXPECT_EQ(records[0].title.Bytes(), std::string(246, 't'));
  EXPECT_EQ(records[0].mode, TimerMode::ClockTime);  // the rest of the title line ends in 111
  EXPECT_EQ(records[0].setting, 111);                // from "Ab=111"
  EXPECT_EQ(records[0].inUse, 0);                    // from "Ac=32400"
  EXPECT_EQ(records[1].title.Bytes(), "TRUE");       // from "Ad=TRUE"
  EXPECT_EQ(records[1].mode, TimerMode::Duration);   // from "Ba=pasta"
  EXPECT_EQ(records[1].setting, 222);                // from "Bb=222"
  EXPECT_EQ(records[4].inUse, 0);                    // from "Ec=86399"; "Ed=TRUE" is not read
}

TEST(LoadTimerFileTest, A21LineFileWithALongLineHasEnoughReads) {
  std::vector<std::string> lines = MixedLines();
  lines.pop_back();
  // 300 bytes split into reads of 249 and 51, so 21 lines still give 22 reads. The second header
  // then falls on the first title, and everything after it shifts by one field.
  lines[0] = std::string(300, 'h');  // the header in two reads makes up for the missing line
  EXPECT_EQ(Load(FileOf(lines))[4].setting, 1111);  // "Eb=1111" read by position as the setting
}

TEST(LoadTimerFileTest, ShortFilesAreReportedAndLeftUnchanged) {
  std::vector<std::string> lines = MixedLines();
  lines.pop_back();
  // The cases are 21 lines, no bytes at all, and a single blank line.
  for (const std::string& bytes : {FileOf(lines), std::string(), std::string("\r\n")}) {
    TempFolder folder;
    WriteBytes(folder / "timer.dat", bytes);
    // Starting from filled records shows that a file found too short midway leaves no partly
    // loaded values behind.
    StandardTimers records = MixedRecords();
    EXPECT_EQ(LoadTimerFile(records, folder / "timer.dat").outcome, LoadOutcome::TooShort);
    EXPECT_EQ(records, MixedRecords());
    EXPECT_EQ(ReadBytes(folder / "timer.dat"), bytes);
  }
}

TEST(LoadTimerFileTest, CreatesTheDefaultFileWhenThereIsNone) {
  TempFolder folder;
  // Starts from filled records, so the checks below can tell that defaults were really written
  // over them.
  StandardTimers records = MixedRecords();
  records[0].title = Cp932Text::FromBytes("kept");
  EXPECT_EQ(LoadTimerFile(records, folder / "timer.dat").outcome, LoadOutcome::Created);
  EXPECT_EQ(ReadBytes(folder / "timer.dat"), kDefaultFile);
  for (const StandardTimer& timer : records) {
    EXPECT_EQ(timer.inUse, 0);
    EXPECT_EQ(timer.mode, TimerMode::ClockTime);
    EXPECT_EQ(timer.setting, 0);
  }
  EXPECT_EQ(records[0].title.Bytes(), "kept");  // titles are left as they were

  // Empty records are loaded from the new file to show that the loader accepts its own default and
  // that it equals a fresh set.
  StandardTimers reloaded;
  EXPECT_EQ(LoadTimerFile(reloaded, folder / "timer.dat").outcome, LoadOutcome::Loaded);
  EXPECT_EQ(reloaded, StandardTimers{});
}

TEST(LoadTimerFileTest, UsesTimerDatInTheCurrentDirectoryByDefault) {
  TempFolder folder;
  // Declared after folder, so it is destroyed first and the process has left the folder before
  // that is removed.
  CurrentDirectoryGuard guard;
  fs::current_path(folder.path());
  StandardTimers records;
  EXPECT_EQ(LoadTimerFile(records).outcome, LoadOutcome::Created);
  EXPECT_EQ(ReadBytes(folder / "timer.dat"), kDefaultFile);
}

TEST(LoadTimerFileTest, CreateFailsWhenTheFolderIsMissing) {
  TempFolder folder;
  StandardTimers records = MixedRecords();
  EXPECT_EQ(LoadTimerFile(records, folder / "gone" / "timer.dat").outcome,
            LoadOutcome::CreateFailed);
  // A failed creation still resets the records to the defaults, and the missing parent folder is
  // not made.
  EXPECT_EQ(records[0].inUse, 0);
  EXPECT_EQ(records[1].mode, TimerMode::ClockTime);
  EXPECT_FALSE(fs::exists(folder / "gone"));
}

TEST(CreateTimerFileTest, NeverReplacesAnExistingFile) {
  TempFolder folder;
  const std::string bytes = FileOf(MixedLines());
  WriteBytes(folder / "timer.dat", bytes);
  StandardTimers records = MixedRecords();
  // Called directly, because LoadTimerFile would load the existing file instead of trying to
  // create one.
  const SaveResult result = CreateTimerFile(records, folder / "timer.dat");
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.reason.find("timer.dat"), std::string::npos) << result.reason;
  EXPECT_EQ(ReadBytes(folder / "timer.dat"), bytes);
  EXPECT_EQ(records[1].inUse, 0);  // the records take the defaults all the same
}

TEST(CreateTimerFileTest, LeavesADanglingLinkAlone) {
  TempFolder folder;
  // The relative target is resolved from the link's own folder, so a file created through the link
  // would show up as elsewhere.dat beside it.
  fs::create_symlink("elsewhere.dat", folder / "timer.dat");
  StandardTimers records;
  EXPECT_EQ(LoadTimerFile(records, folder / "timer.dat").outcome, LoadOutcome::CreateFailed);
  EXPECT_TRUE(fs::is_symlink(folder / "timer.dat"));
  EXPECT_FALSE(fs::exists(folder / "elsewhere.dat"));
}

TEST(CreateTimerFileTest, RemovesADefaultFileItCouldNotFinish) {
  TempFolder folder;
  // The limit applies to the whole process, so it is set in a child. Status 2 means the limit
  // could not be set, 1 an unexpected outcome.
  const int status = testing_files::RunInChild([&folder] {
    // With the signal ignored, a write past the limit fails with an error instead of killing the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
    // The five default groups alone take 5 * 29 = 145 bytes, so the write has to hit the limit.
    const rlimit limit{64, 64};  // a full disk after 64 bytes
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    StandardTimers records;
    return LoadTimerFile(records, folder / "timer.dat").outcome == LoadOutcome::CreateFailed ? 0
                                                                                             : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(folder / "timer.dat"));
}

TEST(LoadTimerFileTest, LeavesAFolderNamedTimerDatAlone) {
  TempFolder folder;
  fs::create_directory(folder / "timer.dat");
  StandardTimers records = MixedRecords();
  EXPECT_EQ(LoadTimerFile(records, folder / "timer.dat").outcome, LoadOutcome::Unreadable);
  EXPECT_TRUE(fs::is_directory(folder / "timer.dat"));
  EXPECT_EQ(records[0].inUse, 0);
  // As with a created file, the defaults replace the other fields but not the title.
  EXPECT_EQ(records[0].title.Bytes(), "朝会");
}

TEST(LoadTimerFileTest, DoesNotWaitOnAPipeNamedTimerDat) {
  TempFolder folder;
  // A plain open for reading would block here until a writer came, and none does, so a loader that
  // waited would hang the test.
  ASSERT_EQ(::mkfifo((folder / "timer.dat").c_str(), 0600), 0);
  StandardTimers records;
  EXPECT_EQ(LoadTimerFile(records, folder / "timer.dat").outcome, LoadOutcome::Unreadable);
  EXPECT_TRUE(fs::is_fifo(folder / "timer.dat"));
}

TEST(LoadTimerFileTest, LeavesAFileItMayNotReadAlone) {
  TempFolder folder;
  folder.GiveToUnprivilegedUser();
  const fs::path file = folder / "timer.dat";
  const std::string bytes = FileOf(MixedLines());
  WriteBytes(file, bytes);
  testing_files::ChownToUnprivilegedUser(file);
  // Taken away only after the bytes are written. Root is not held back by permission bits, which
  // is why the load below runs unprivileged.
  fs::permissions(file, fs::perms::none);
  const int status = testing_files::RunUnprivileged([&file] {
    StandardTimers records;
    return static_cast<int>(LoadTimerFile(records, file).outcome);
  });
  if (status == testing_files::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop root";
  EXPECT_EQ(status, static_cast<int>(LoadOutcome::Unreadable));
  // Gives the read right back so that the parent can compare the bytes even when it is not root.
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_EQ(ReadBytes(file), bytes);
}

TEST(ReadTimerRecordsTest, ReadsNoFurtherThanItNeeds) {
  // A huge file without any line end: 22 reads of 249 bytes, and not a byte more.
  std::FILE* in = std::tmpfile();
  ASSERT_NE(in, nullptr);
  // The hole reads as zero bytes, so no line feed ever ends a read early.
  ASSERT_EQ(::ftruncate(::fileno(in), off_t{1} << 30), 0);  // 1 GiB, sparse
  StandardTimers records;
  EXPECT_TRUE(ReadTimerRecords(in, records));
  // 22 * 249 = 5478 bytes, counted from the start of the stream.
  EXPECT_EQ(std::ftell(in), 22 * 249);
  // The third read is the first title line: 249 bytes less the three of the key leave 246.
  EXPECT_EQ(records[0].title.ByteLength(), 246u);
  std::fclose(in);
}

TEST(ResolveTimerFilePathTest, JoinsTheCurrentDirectoryAndTheName) {
  TempFolder folder;
  CurrentDirectoryGuard guard;
  fs::current_path(folder.path());
  EXPECT_EQ(ResolveTimerFilePath(), std::nullopt);
  WriteBytes(folder / "timer.dat", kDefaultFile);
  // Asked from the system rather than taken from folder.path(), which may be spelled differently
  // if the temporary folder is reached through a link.
  const fs::path here = fs::current_path();
  EXPECT_EQ(ResolveTimerFilePath(), (here / "timer.dat").string());
  EXPECT_EQ(ResolveTimerFilePath(folder / "timer.dat"), (folder / "timer.dat").string());
  EXPECT_EQ(ResolveTimerFilePath(folder / "other.dat"), std::nullopt);
}

TEST(ResolveTimerFilePathTest, FindsWhatTheLoadCouldNotRead) {
  // A folder or a dangling link by that name is found; the save reports what it meets there.
  TempFolder folder;
  fs::create_directory(folder / "timer.dat");
  fs::create_symlink("nowhere", folder / "link.dat");
  EXPECT_EQ(ResolveTimerFilePath(folder / "timer.dat"), (folder / "timer.dat").string());
  // The result is the link's own path, not its target; a check that followed links would find
  // nothing here.
  EXPECT_EQ(ResolveTimerFilePath(folder / "link.dat"), (folder / "link.dat").string());
}

}  // namespace
}  // namespace tavrin
