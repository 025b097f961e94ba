// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "storage/timer_file.h"
#include "test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using testing_files::CurrentDirectoryGuard;
using testing_files::DefaultGroupBytes;
using testing_files::kHeaderBytes;
using testing_files::MakeTimer;
using testing_files::ReadBytes;
using testing_files::TempFolder;

// Writes five timer records with SaveTimerFile into a temporary folder, then judges the file by
// its raw bytes or by what LoadTimerFile reads back from it. Record index i becomes the group of
// lines lettered 'A' + i, and a record whose inUse is 0 is written as a default group. Comparing
// with whole records shows both what survives a save and what is dropped. One test also changes
// the current directory between load and save.
TEST(SaveTimerFileTest, WritesUsedTimersAndDefaultsForTheRest) {
  TempFolder folder;
  StandardTimers records;
  records[0] = MakeTimer(0, TimerMode::Duration, "forgotten", 600);  // not in use: not saved
  records[1] = MakeTimer(1, TimerMode::Duration, "tea", 180);
  records[2].running = 1;  // run state is never saved
  const SaveResult result = SaveTimerFile(records, folder / "timer.dat");
  ASSERT_TRUE(result.ok()) << result.reason;
  // Record 1 is group B: title, mode (222 for Duration), 180 seconds, then the in-use flag. Record
  // 2 differs from a default only in running, so group C has default bytes.
  EXPECT_EQ(ReadBytes(folder / "timer.dat"),
            kHeaderBytes + DefaultGroupBytes('A') + "Ba=tea\r\nBb=222\r\nBc=180\r\nBd=TRUE\r\n" +
                DefaultGroupBytes('C') + DefaultGroupBytes('D') + DefaultGroupBytes('E'));

  StandardTimers loaded;
  ASSERT_EQ(LoadTimerFile(loaded, folder / "timer.dat").outcome, LoadOutcome::Loaded);
  // Every record but index 1 must load as a default, which rules out "forgotten" and the running
  // flag coming back.
  StandardTimers expected;
  expected[1] = records[1];
  EXPECT_EQ(loaded, expected);
}

TEST(SaveTimerFileTest, ReadsBackEveryTimerInUse) {
  // This is record 2, so its line is "Ca=" + 245 + CR LF, 250 bytes.
  const std::string longest(245, 'L');  // the longest title whose line is still one read
  // The lengths touch both ends of a day: 0, and 86399 for 23:59:59.
  const StandardTimers records = {
      MakeTimer(1, TimerMode::ClockTime, "\x89\xEF\x8B\x63", 0),  // 会議 as stored
      MakeTimer(1, TimerMode::Duration, "", 86399),
      MakeTimer(1, TimerMode::ClockTime, longest, 43200),
      MakeTimer(1, TimerMode::Duration, "\xCA\xDE\xB0\xBC\xDE\xAE\xDD", 1),  // half-width katakana
      MakeTimer(1, TimerMode::Duration, "\x81\xFF odd bytes\r",
                59),  // kept even if they do not decode
  };
  TempFolder folder;
  ASSERT_TRUE(SaveTimerFile(records, folder / "timer.dat").ok());
  StandardTimers loaded;
  ASSERT_EQ(LoadTimerFile(loaded, folder / "timer.dat").outcome, LoadOutcome::Loaded);
  // Stops before index 4, whose title comes back one byte shorter than it was saved.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded[i], records[i]) << i;
  // A CR closing the title meets the line end and goes with it.
  EXPECT_EQ(loaded[4].title.Bytes(), "\x81\xFF odd bytes");
}

TEST(SaveTimerFileTest, WritesInUseOtherThanOneAsFalse) {
  TempFolder folder;
  StandardTimers records;
  records[0] = MakeTimer(2, TimerMode::Duration, "two", 5);
  ASSERT_TRUE(SaveTimerFile(records, folder / "timer.dat").ok());
  // 35 bytes are the four lines of group A (8 + 8 + 6 + 10) and the 3 bytes that open group B.
  // With inUse 2 the title and length are still written; only the flag reads FALSE.
  EXPECT_EQ(ReadBytes(folder / "timer.dat").substr(kHeaderBytes.size(), 35),
            "Aa=two\r\nAb=222\r\nAc=5\r\nAd=FALSE\r\nBa=");
}

TEST(SaveTimerFileTest, SavesToThePathFoundAtStartUpAfterTheCurrentDirectoryChanged) {
  TempFolder start;
  TempFolder later;
  CurrentDirectoryGuard guard;
  fs::current_path(start.path());
  StandardTimers records;
  ASSERT_EQ(LoadTimerFile(records).outcome, LoadOutcome::Created);
  // Must be asked for while the start folder is still current, as the save below relies on it to
  // get back there.
  const std::optional<std::string> path = ResolveTimerFilePath();
  ASSERT_TRUE(path.has_value());

  fs::current_path(later.path());
  records[4] = MakeTimer(1, TimerMode::ClockTime, "end", 3600);
  ASSERT_TRUE(SaveTimerFile(records, *path).ok());
  EXPECT_FALSE(fs::exists(later / "timer.dat"));
  StandardTimers loaded;
  ASSERT_EQ(LoadTimerFile(loaded, start / "timer.dat").outcome, LoadOutcome::Loaded);
  EXPECT_EQ(loaded[4], records[4]);
}

TEST(SaveTimerFileTest, TimerTurnedOffLosesItsSettings) {
  TempFolder folder;
  StandardTimers records;
  records[2] = MakeTimer(1, TimerMode::Duration, "nap", 1200);
  ASSERT_TRUE(SaveTimerFile(records, folder / "timer.dat").ok());
  // Only the flag changes; "nap" and 1200 stay in memory, so the defaults loaded below come from
  // the second save replacing the first.
  records[2].inUse = 0;
  ASSERT_TRUE(SaveTimerFile(records, folder / "timer.dat").ok());
  StandardTimers loaded;
  ASSERT_EQ(LoadTimerFile(loaded, folder / "timer.dat").outcome, LoadOutcome::Loaded);
  EXPECT_EQ(loaded[2], StandardTimer{});
}

}  // namespace
}  // namespace tavrin
