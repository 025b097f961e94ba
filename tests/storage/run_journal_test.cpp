// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of running timers on disk: a round trip of both panels and modes, the folder only
// its owner may open, one journal per timer.dat and per running program, and every journal that is
// not whole and ours set aside with nothing read from it.
#include "storage/run_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "test_files.h"

namespace tavrin {

// A journal in a failure message: its own lines.
void PrintTo(const Journal& journal, std::ostream* out) {
  *out << "\n" << FormatJournal(journal, "");
}

namespace {

using testing_files::ReadBytes;
using testing_files::TempFolder;
using testing_files::WriteBytes;

constexpr char kTimerDat[] = "/home/user/timers/timer.dat";

Journal Sample() {
  Journal j;
  j.userQuit = true;
  j.entries.push_back({JournalPanel::Standard, 2, TimerMode::ClockTime,
                       Cp932Text::FromBytes("\x92\xa9"), 7 * 3600, 3600, 0, 0,
                       1'797'000'000'000 + 123});
  j.entries.push_back({JournalPanel::Simple, 0, TimerMode::Duration,
                       Cp932Text::FromBytes("tea\nwith a line\r"), 20, 0, 1, 1'797'000'020'500, 0});
  j.entries.push_back(
      {JournalPanel::Simple, 49, TimerMode::ClockTime, Cp932Text(), 25 * 3600, 0, 0, 0, -5});
  return j;
}

class RunJournalTest : public ::testing::Test {
 protected:
  std::filesystem::path Folder() const { return temp.path() / "state" / "tavrin"; }
  RunJournal OpenFor(const std::string& timerDat) {
    std::optional<RunJournal> journal = RunJournal::Open(timerDat, Folder());
    if (!journal) throw std::runtime_error("no journal");
    return std::move(*journal);
  }
  TempFolder temp;
};

TEST_F(RunJournalTest, KeepsEveryTimerOfBothPanelsAndTheQuitMark) {
  RunJournal journal = OpenFor(kTimerDat);
  EXPECT_EQ(journal.Read().outcome, RunJournal::ReadOutcome::None);
  ASSERT_TRUE(journal.Write(Sample()).ok());
  const RunJournal::ReadResult read = journal.Read();
  ASSERT_EQ(read.outcome, RunJournal::ReadOutcome::Read);
  EXPECT_EQ(read.journal, Sample());

  Journal crashed = Sample();
  crashed.userQuit = false;
  crashed.entries.erase(crashed.entries.begin());
  ASSERT_TRUE(journal.Write(crashed).ok());  // rewritten whole
  EXPECT_EQ(journal.Read().journal, crashed);

  ASSERT_TRUE(journal.Write(Journal{}).ok());  // nothing runs: no journal
  EXPECT_FALSE(std::filesystem::exists(journal.Path()));
  EXPECT_EQ(journal.Read().outcome, RunJournal::ReadOutcome::None);
}

TEST_F(RunJournalTest, LivesInAFolderOnlyItsOwnerMayOpen) {
  RunJournal journal = OpenFor(kTimerDat);
  struct stat st {};
  ASSERT_EQ(::stat(Folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(journal.Path().parent_path(), Folder());

  const char* saved = std::getenv("XDG_STATE_HOME");
  const std::string old = saved != nullptr ? saved : "";
  setenv("XDG_STATE_HOME", "/var/state-of-mine", 1);
  EXPECT_EQ(JournalFolder(), std::filesystem::path("/var/state-of-mine/tavrin"));
  setenv("XDG_STATE_HOME", "relative/not/used", 1);
  EXPECT_EQ(JournalFolder(),
            std::filesystem::path(std::getenv("HOME")) / ".local" / "state" / "tavrin");
  if (saved != nullptr) {
    setenv("XDG_STATE_HOME", old.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
}

TEST_F(RunJournalTest, EachTimerFileAndEachRunningProgramKeepsItsOwn) {
  RunJournal first = OpenFor(kTimerDat);
  RunJournal other = OpenFor("/home/user/other/timer.dat");
  Journal one = Sample();
  one.entries.resize(1);
  ASSERT_TRUE(first.Write(one).ok());
  ASSERT_TRUE(other.Write(Sample()).ok());
  EXPECT_NE(first.Path(), other.Path());
  EXPECT_EQ(first.Read().journal, one);
  EXPECT_EQ(other.Read().journal, Sample());

  {
    // A second program on the same timer.dat while the first runs: a place of its own.
    RunJournal second = OpenFor(kTimerDat);
    EXPECT_NE(second.Path(), first.Path());
    EXPECT_EQ(second.Read().outcome, RunJournal::ReadOutcome::None);
    ASSERT_TRUE(second.Write(Sample()).ok());
    EXPECT_EQ(first.Read().journal, one);
  }
  // When the second has ended, the next one takes its place and finds its journal.
  RunJournal next = OpenFor(kTimerDat);
  EXPECT_EQ(next.Read().journal, Sample());
}

TEST_F(RunJournalTest, LeavesNothingInTheFolderWhenNothingRuns) {
  const auto names = [this] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
      found.push_back(entry.path().filename().string());
    }
    return found.size();
  };
  { RunJournal journal = OpenFor(kTimerDat); }
  EXPECT_EQ(names(), 0u);
  {
    RunJournal journal = OpenFor(kTimerDat);
    ASSERT_TRUE(journal.Write(Sample()).ok());
  }
  EXPECT_EQ(names(), 2u);  // the journal and its place, for the next start
  {
    RunJournal journal = OpenFor(kTimerDat);
    EXPECT_EQ(journal.Read().journal, Sample());
    ASSERT_TRUE(journal.Remove().ok());
  }
  EXPECT_EQ(names(), 0u);
}

// Anything that is not a whole journal of this timer.dat, written by this program.
struct Foreign {
  const char* name;
  std::string bytes;
};

TEST_F(RunJournalTest, ATornOrForeignJournalIsSetAsideAndNothingIsRead) {
  const std::string good = FormatJournal(Sample(), kTimerDat);
  const Foreign cases[] = {
      {"empty", ""},
      {"torn in the middle", good.substr(0, good.size() / 2)},
      {"without its end line", good.substr(0, good.rfind("end"))},
      {"an end that counts otherwise", good.substr(0, good.rfind("end")) + "end 2\n"},
      {"another timer.dat", FormatJournal(Sample(), "/elsewhere/timer.dat")},
      {"another program", "[Tavrin] Ver1.00\r\n"},
      {"binary", std::string("\0\xff\x01tavrin running timers 1\n", 27)},
      {"a slot beyond fifty",
       "tavrin running timers 1\nfile " +
           good.substr(good.find("file ") + 5,
                       good.find('\n', good.find("file ")) - good.find("file ") - 5) +
           "\nquit 0\nsimple 50 222 20 0 1 0 -\nend 1\n"},
      {"a mode of its own",
       [&] {
         std::string bad = good;
         bad.replace(bad.find(" 111 "), 5, " 333 ");
         return bad;
       }()},
      {"a timer twice",
       [&] {
         const std::size_t line = good.find("simple");
         const std::size_t end = good.find('\n', line) + 1;
         std::string bad = good;
         bad.insert(end, good.substr(line, end - line));
         bad.replace(bad.rfind("end 3"), 5, "end 4");
         return bad;
       }()},
      {"a number with a sign",
       [&] {
         std::string bad = good;
         bad.replace(bad.find(" 25200 "), 7, " +25200 ");
         return bad;
       }()},
      {"an odd title", good.substr(0, good.rfind(" -\n")) + " abc\nend 3\n"},
      {"an instant no clock reaches",
       [&] {
         std::string bad = good;
         bad.replace(bad.find(" 1797000020500 "), 15, " -9223372036854775808 ");
         return bad;
       }()},
      {"a run longer than a day",
       [&] {
         std::string bad = good;
         bad.replace(bad.find(" 3600 "), 6, " 86401 ");
         return bad;
       }()},
  };
  for (const Foreign& c : cases) {
    SCOPED_TRACE(c.name);
    RunJournal journal = OpenFor(kTimerDat);
    WriteBytes(journal.Path(), c.bytes);
    const RunJournal::ReadResult read = journal.Read();
    EXPECT_EQ(read.outcome, RunJournal::ReadOutcome::SetAside);
    EXPECT_FALSE(read.reason.empty());
    EXPECT_TRUE(read.journal.entries.empty());
    ASSERT_FALSE(read.setAsidePath.empty());
    EXPECT_EQ(ReadBytes(read.setAsidePath), c.bytes);  // kept, not deleted
    EXPECT_FALSE(std::filesystem::exists(journal.Path()));
    EXPECT_EQ(journal.Read().outcome, RunJournal::ReadOutcome::None);
  }
}

TEST_F(RunJournalTest, ALinkOrAFifoInItsPlaceIsNeverFollowedOrOpened) {
  RunJournal journal = OpenFor(kTimerDat);
  WriteBytes(temp / "elsewhere", FormatJournal(Sample(), kTimerDat));
  std::filesystem::create_symlink(temp / "elsewhere", journal.Path());
  RunJournal::ReadResult read = journal.Read();
  EXPECT_EQ(read.outcome, RunJournal::ReadOutcome::SetAside);
  EXPECT_TRUE(std::filesystem::is_symlink(read.setAsidePath));
  EXPECT_TRUE(std::filesystem::exists(temp / "elsewhere"));

  ASSERT_EQ(::mkfifo(journal.Path().c_str(), 0600), 0);
  read = journal.Read();  // would block forever if it were opened for reading as a file
  EXPECT_EQ(read.outcome, RunJournal::ReadOutcome::SetAside);
}

}  // namespace
}  // namespace tavrin
