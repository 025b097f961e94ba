// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of running timers on disk: a round trip of both panels and modes, the folder only
// its owner may open, one journal per timer.dat and per running program, and every journal that is
// not whole and ours set aside with nothing read from it.
#include "storage/run_journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/time_arithmetic.h"
#include "held_disk.h"
#include "storage/journal_writer.h"
#include "storage/system_calls.h"
#include "test_files.h"

namespace tavrin {

// A journal in a failure message: its own lines.
void PrintTo(const Journal& journal, std::ostream* out) {
  *out << "\n" << FormatJournal(journal, "");
}

namespace {

using testing_files::HeldDisk;
using testing_files::ReadBytes;
using testing_files::TempFolder;
using testing_files::WriteBytes;

// Runs the journal of running timers against real files in a temporary folder. A test opens a
// RunJournal for a timer.dat, which holds a numbered place there as long as the object lives, then
// writes, reads or removes the journal, often ending a scope to play a program that ended. Damaged
// journals are made by editing the text FormatJournal gives for Sample(), so the values in
// Sample() and the edits depend on each other. Slow or full disks are played by installing other
// system calls around the write.
constexpr char kTimerDat[] = "/home/user/timers/timer.dat";
constexpr std::int64_t kNow = 1'797'000'000'000;  // the wall clock as the journals are read

// Three timers that cover both panels and both modes, along with awkward values: a title with line
// breaks, the last slot 49, an empty title and a negative target. The tests that damage a journal
// search its text for values from here, such as 25200 (7 * 3600), 3600 and 1797000020500, and
// count on three entries. A value changed here must be changed there too, or the search finds
// nothing and the replace throws.
Journal Sample() {
  Journal j;
  j.userQuit = true;
  j.bootId = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
  j.entries.push_back({JournalPanel::Standard, 2, TimerMode::ClockTime,
                       Cp932Text::FromBytes("\x92\xa9"), 7 * 3600, 3600, 0, 0,
                       1'797'000'000'000 + 123, 3'600'000});
  j.entries.push_back({JournalPanel::Simple, 0, TimerMode::Duration,
                       Cp932Text::FromBytes("tea\nwith a line\r"), 20, 0, 1, 1'797'000'020'500, 0,
                       20'500});
  // Has to stay the last entry and keep its empty title: the title is written as "-", and the case
  // of the odd title cuts the text at the last " -" before a line end.
  j.entries.push_back(
      {JournalPanel::Simple, 49, TimerMode::ClockTime, Cp932Text(), 23 * 3600, 0, 0, 0, -5, 0});
  return j;
}

// Gives each test a temporary folder of its own, so places and journals left by one test can't be
// found by another.
class RunJournalTest : public ::testing::Test {
 protected:
  std::filesystem::path Folder() const { return temp.path() / "state" / "tavrin"; }
  // Throws instead of using ASSERT, because a fatal assertion can only be used in a function that
  // returns void. The thrown error ends the test just as well.
  RunJournal OpenFor(const std::string& timerDat) {
    std::optional<RunJournal> journal = RunJournal::Open(timerDat, Folder());
    if (!journal) throw std::runtime_error("no journal");
    return std::move(*journal);
  }
  TempFolder temp;
};

TEST_F(RunJournalTest, KeepsEveryTimerOfBothPanelsAndTheQuitMark) {
  RunJournal journal = OpenFor(kTimerDat);
  EXPECT_EQ(journal.Read(kNow).outcome, RunJournal::ReadOutcome::None);
  ASSERT_TRUE(journal.Write(Sample()).ok());
  const RunJournal::ReadResult read = journal.Read(kNow);
  ASSERT_EQ(read.outcome, RunJournal::ReadOutcome::Read);
  EXPECT_EQ(read.journal, Sample());

  // Fewer entries and no quit mark, so anything left over from the longer first journal would make
  // the comparison below fail.
  Journal crashed = Sample();
  crashed.userQuit = false;
  crashed.entries.erase(crashed.entries.begin());
  ASSERT_TRUE(journal.Write(crashed).ok());  // rewritten whole
  EXPECT_EQ(journal.Read(kNow).journal, crashed);

  ASSERT_TRUE(journal.Write(Journal{}).ok());  // nothing runs: no journal
  EXPECT_FALSE(std::filesystem::exists(journal.Path()));
  EXPECT_EQ(journal.Read(kNow).outcome, RunJournal::ReadOutcome::None);
}

TEST_F(RunJournalTest, LivesInAFolderOnlyItsOwnerMayOpen) {
  RunJournal journal = OpenFor(kTimerDat);
  struct stat st {};
  ASSERT_EQ(::stat(Folder().c_str(), &st), 0);
  // The mask keeps the set-id and sticky bits as well as the permissions, so an unexpected special
  // bit fails the test too.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(journal.Path().parent_path(), Folder());

  const char* saved = std::getenv("XDG_STATE_HOME");
  // Copied into a string because setenv may overwrite or free what getenv pointed to.
  const std::string old = saved != nullptr ? saved : "";
  setenv("XDG_STATE_HOME", "/var/state-of-mine", 1);
  EXPECT_EQ(JournalFolder(), std::filesystem::path("/var/state-of-mine/tavrin"));
  // A relative path is passed over and the folder under HOME is used, so the journal's place does
  // not depend on the working directory.
  setenv("XDG_STATE_HOME", "relative/not/used", 1);
  EXPECT_EQ(JournalFolder(),
            std::filesystem::path(std::getenv("HOME")) / ".local" / "state" / "tavrin");
  // The environment belongs to the whole process, so later tests would see the changed value. A
  // variable that was not set is removed again rather than set to an empty string.
  if (saved != nullptr) {
    setenv("XDG_STATE_HOME", old.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
}

TEST_F(RunJournalTest, EachTimerFileAndEachRunningProgramKeepsItsOwn) {
  // Stays alive to the end of the test and so holds place 0 throughout. That is why the later
  // programs on the same timer.dat get the other place.
  RunJournal first = OpenFor(kTimerDat);
  RunJournal other = OpenFor("/home/user/other/timer.dat");
  Journal one = Sample();
  one.entries.resize(1);
  ASSERT_TRUE(first.Write(one).ok());
  ASSERT_TRUE(other.Write(Sample()).ok());
  EXPECT_NE(first.Path(), other.Path());
  EXPECT_EQ(first.Read(kNow).journal, one);
  EXPECT_EQ(other.Read(kNow).journal, Sample());

  {
    // A second program on the same timer.dat while the first runs: a place of its own.
    RunJournal second = OpenFor(kTimerDat);
    EXPECT_NE(second.Path(), first.Path());
    EXPECT_EQ(second.Read(kNow).outcome, RunJournal::ReadOutcome::None);
    ASSERT_TRUE(second.Write(Sample()).ok());
    EXPECT_EQ(first.Read(kNow).journal, one);
  }
  // When the second has ended, the next one takes its place and finds its journal.
  RunJournal next = OpenFor(kTimerDat);
  // Finds the three timers written by the second program, not the single one of the first, whose
  // place is still held.
  EXPECT_EQ(next.Read(kNow).journal, Sample());
}

TEST_F(RunJournalTest, LeavesNothingInTheFolderWhenNothingRuns) {
  // Counts the entries of the folder. The iterator throws if the folder is missing, so the checks
  // for 0 also need the folder itself to be still there.
  const auto names = [this] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
      found.push_back(entry.path().filename().string());
    }
    return found.size();
  };
  { RunJournal journal = OpenFor(kTimerDat); }
  // A place that was opened but never written to is cleared away when its object ends.
  EXPECT_EQ(names(), 0u);
  {
    RunJournal journal = OpenFor(kTimerDat);
    ASSERT_TRUE(journal.Write(Sample()).ok());
  }
  EXPECT_EQ(names(), 2u);  // the journal and its place, for the next start
  {
    RunJournal journal = OpenFor(kTimerDat);
    EXPECT_EQ(journal.Read(kNow).journal, Sample());
    ASSERT_TRUE(journal.Remove().ok());
  }
  EXPECT_EQ(names(), 0u);
}

// Anything that is not a whole journal of this timer.dat, written by this program.
struct Foreign {
  const char* name;
  // A string rather than a C string, because one case starts with a zero byte. That case also
  // gives its length, 3 bytes and the 24 of the header line, or it would end up empty.
  std::string bytes;
};

TEST_F(RunJournalTest, ATornOrForeignJournalIsSetAsideAndNothingIsRead) {
  const std::string good = FormatJournal(Sample(), kTimerDat);
  // Most cases cut or change the good text in one spot, so that the rest of the journal still fits
  // and the refusal comes from that spot. The end line carries the number of entries, which is why
  // "end 2" does not fit the three timers of Sample().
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
         // Doubles the line of the first simple timer. The end line is raised from 3 to 4 to
         // match, otherwise the journal would be refused for its count and the duplicate would go
         // untested.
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
         // The lowest 64-bit value: subtracting the current time from it would overflow, so the
         // range has to be checked without such a subtraction.
         bad.replace(bad.find(" 1797000020500 "), 15, " -9223372036854775808 ");
         return bad;
       }()},
      {"a run longer than a day",
       [&] {
         std::string bad = good;
         // One second more than the 86400 of a day.
         bad.replace(bad.find(" 3600 "), 6, " 86401 ");
         return bad;
       }()},
  };
  for (const Foreign& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened anew for each case. The object of the case before has ended by then, so its place is
    // free again.
    RunJournal journal = OpenFor(kTimerDat);
    // Written straight to the path, since Write would only ever produce a whole journal.
    WriteBytes(journal.Path(), c.bytes);
    const RunJournal::ReadResult read = journal.Read(kNow);
    EXPECT_EQ(read.outcome, RunJournal::ReadOutcome::SetAside);
    EXPECT_FALSE(read.reason.empty());
    EXPECT_TRUE(read.journal.entries.empty());
    // Stops the test here, as the next line reads the file at this path.
    ASSERT_FALSE(read.setAsidePath.empty());
    EXPECT_EQ(ReadBytes(read.setAsidePath), c.bytes);  // kept, not deleted
    EXPECT_FALSE(std::filesystem::exists(journal.Path()));
    // A second read finds nothing, so a bad journal is reported once and not at every start.
    EXPECT_EQ(journal.Read(kNow).outcome, RunJournal::ReadOutcome::None);
  }
}

TEST_F(RunJournalTest, ALinkOrAFifoInItsPlaceIsNeverFollowedOrOpened) {
  RunJournal journal = OpenFor(kTimerDat);
  // The target is a whole journal for this very timer.dat. If the link were followed, the read
  // would succeed and the outcome would show it.
  WriteBytes(temp / "elsewhere", FormatJournal(Sample(), kTimerDat));
  std::filesystem::create_symlink(temp / "elsewhere", journal.Path());
  RunJournal::ReadResult read = journal.Read(kNow);
  EXPECT_EQ(read.outcome, RunJournal::ReadOutcome::SetAside);
  // The link itself was moved aside, not the file it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(read.setAsidePath));
  EXPECT_TRUE(std::filesystem::exists(temp / "elsewhere"));

  // Succeeds only when nothing is at the path any more, so it also shows that the link has left
  // its place.
  ASSERT_EQ(::mkfifo(journal.Path().c_str(), 0600), 0);
  read = journal.Read(kNow);  // would block forever if it were opened for reading as a file
  EXPECT_EQ(read.outcome, RunJournal::ReadOutcome::SetAside);
}

TEST_F(RunJournalTest, AJournalWrittenBeforeBootInstantsWereKeptIsStillRead) {
  // Takes the file's identity out of a current journal. The header line has 24 bytes and "file "
  // has 5, so it begins at byte 29, and the next 54 bytes are the identity whole. If the header or
  // the identity changes its length, these numbers must follow.
  const std::string old = std::string("tavrin running timers 1\nfile ") +
                          FormatJournal(Journal{}, kTimerDat).substr(29, 54) +
                          "\nquit 0\nsimple 3 222 300 0 1797000300000 0 746561\nend 1\n";
  std::string reason;
  const std::optional<Journal> read = ParseJournal(old, kTimerDat, kNow, &reason);
  ASSERT_TRUE(read) << reason;
  ASSERT_EQ(read->entries.size(), 1u);
  // An empty boot id and a boot instant of 0 stand for values the old journal does not have, and
  // neither makes it invalid.
  EXPECT_TRUE(read->bootId.empty());
  EXPECT_EQ(read->entries[0].dueUtcMs, 1'797'000'300'000);
  EXPECT_EQ(read->entries[0].dueBootMs, 0);
  // The title is kept as hexadecimal bytes: 74 65 61 in the line above reads back as "tea".
  EXPECT_EQ(read->entries[0].title, Cp932Text::FromBytes("tea"));
}

// A field of one entry as a hostile or broken writer could have left it.
struct OutOfRange {
  // Becomes the end of the test's name, so only letters, digits and underscores will do.
  const char* name;
  // A plain function pointer, so the lambdas in the list below can't capture anything.
  void (*change)(JournalEntry&);
};

// Without this the test library would print the raw bytes of the struct, pointers included, as the
// parameter.
void PrintTo(const OutOfRange& c, std::ostream* out) { *out << c.name; }

class JournalRangeTest : public ::testing::TestWithParam<OutOfRange> {};

// Changes the second entry, the simple timer that counts down, and sends the journal through
// FormatJournal and ParseJournal. The formatter writes the value as it is, so the refusal has to
// come from the parser, with a reason.
TEST_P(JournalRangeTest, AFieldNoPanelCouldHaveSetIsRefused) {
  Journal journal = Sample();
  GetParam().change(journal.entries[1]);
  std::string reason;
  EXPECT_FALSE(ParseJournal(FormatJournal(journal, kTimerDat), kTimerDat, kNow, &reason));
  EXPECT_FALSE(reason.empty());
}

// The values lie just past a limit or far beyond it. A setting of 86400 is refused here, while the
// test of the limits below accepts 86399, and a title one byte too long is refused where the
// longest one is read.
INSTANTIATE_TEST_SUITE_P(
    Fields, JournalRangeTest,
    ::testing::Values(
        OutOfRange{"NegativeSetting", [](JournalEntry& e) { e.setting = -3600; }},
        OutOfRange{"LargestSetting", [](JournalEntry& e) { e.setting = 2147483647; }},
        OutOfRange{"SettingOfADay", [](JournalEntry& e) { e.setting = kSecondsPerDay; }},
        OutOfRange{"RunLongerThanADay",
                   [](JournalEntry& e) {
                     // Turns the entry into a standard timer so that its run length is what gets
                     // tested. Slot 0 keeps it apart from the standard timer in slot 2 of
                     // Sample(), which would otherwise make it a duplicate.
                     e.panel = JournalPanel::Standard;
                     e.index = 0;
                     e.listOrder = 0;
                     e.runLength = kSecondsPerDay + 1;
                   }},
        OutOfRange{"DueThirtyFiveThousandYearsAhead",
                   [](JournalEntry& e) { e.dueUtcMs = kNow + 35'000 * 365 * kMsPerDay; }},
        OutOfRange{"DueThreeDaysAhead", [](JournalEntry& e) { e.dueUtcMs = kNow + 3 * kMsPerDay; }},
        OutOfRange{"TargetThreeDaysAhead",
                   [](JournalEntry& e) { e.targetLocalMs = kNow + 3 * kMsPerDay; }},
        OutOfRange{"NegativeBootInstant", [](JournalEntry& e) { e.dueBootMs = -1; }},
        OutOfRange{"TitleLongerThanAnyField",
                   [](JournalEntry& e) {
                     e.title = Cp932Text::FromBytes(std::string(kLongestTitleBytes + 1, 'a'));
                   }}),
    [](const ::testing::TestParamInfo<OutOfRange>& info) { return std::string(info.param.name); });

// The counterpart of the range tests above: the largest setting, a due time exactly one day ahead
// and the longest title must still be read. Both tests need a change when a limit moves.
TEST_F(RunJournalTest, TheFieldsAtTheirLimitsAreRead) {
  Journal journal = Sample();
  journal.entries[1].setting = kSecondsPerDay - 1;
  journal.entries[1].dueUtcMs = kNow + kMsPerDay;
  journal.entries[1].title = Cp932Text::FromBytes(std::string(kLongestTitleBytes, 'a'));
  std::string reason;
  EXPECT_EQ(ParseJournal(FormatJournal(journal, kTimerDat), kTimerDat, kNow, &reason), journal)
      << reason;
}

TEST_F(RunJournalTest, APlaceNoProgramHoldsIsClaimedWithItsJournal) {
  Journal one = Sample();
  one.entries.resize(1);
  {
    RunJournal first = OpenFor(kTimerDat);
    RunJournal second = OpenFor(kTimerDat);
    ASSERT_TRUE(first.Write(one).ok());
    ASSERT_TRUE(second.Write(Sample()).ok());
  }  // both killed, as it were: their journals stay
  // Both places are free now, and the lowest one is taken, along with the journal of one timer
  // that lies there.
  RunJournal started = OpenFor(kTimerDat);
  EXPECT_EQ(started.Place(), 0);
  EXPECT_EQ(started.Read(kNow).journal, one);
  {
    // Returns the places that nobody holds but that still have a journal. Place 0 is not among
    // them, as this program holds it itself.
    std::vector<RunJournal> unheld = started.ClaimUnheldPlaces();
    ASSERT_EQ(unheld.size(), 1u);
    EXPECT_EQ(unheld[0].Place(), 1);
    EXPECT_EQ(unheld[0].Read(kNow).journal, Sample());
    // Claimed, a place is no one else's: another program takes a third.
    EXPECT_EQ(OpenFor(kTimerDat).Place(), 2);
    // Place 1 is held by the list above and place 2 was given up without a journal, so nothing is
    // left to claim.
    EXPECT_TRUE(started.ClaimUnheldPlaces().empty());
    ASSERT_TRUE(unheld[0].Remove().ok());
  }
  // The journal was removed before its place was let go, so the place does not turn up again.
  EXPECT_TRUE(started.ClaimUnheldPlaces().empty());
}

TEST_F(RunJournalTest, JournalsAreTheOwnersAloneAndTheFolderKeepsItsModes) {
  RunJournal journal = OpenFor(kTimerDat);
  ASSERT_TRUE(journal.Write(Sample()).ok());
  struct stat st {};
  ASSERT_EQ(::stat(journal.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // A folder of the user's own that others may read is used as it is.
  std::filesystem::permissions(Folder(), static_cast<std::filesystem::perms>(0755));
  // Opening must neither refuse the folder nor tighten its modes. It is the write access for
  // others, as in the 0777 case further down, that makes a folder unfit.
  ASSERT_TRUE(RunJournal::Open(kTimerDat, Folder()));
  ASSERT_EQ(::stat(Folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
}

// Counts the syncs of folders and can make the writes of files fail, as on a full disk.
class DiskCalls : public SystemCalls {
 public:
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (full) {
      // Set as the real call would leave it, because callers learn the cause of a failed write
      // from errno.
      errno = ENOSPC;
      return -1;
    }
    return SystemCalls::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    // A file and a folder are synced through the same call, so the descriptor is asked what it
    // stands for. Only folders are counted, and the real sync still follows.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) ++folderSyncs;
    return SystemCalls::Fsync(fd);
  }
  bool full = false;
  int folderSyncs = 0;
};

TEST_F(RunJournalTest, TheFolderIsSyncedAfterTheFirstWriteAndAfterTheRemoval) {
  RunJournal journal = OpenFor(kTimerDat);
  DiskCalls calls;
  // Installed only after the journal is open, so that syncs made while opening are not counted. It
  // must end before the calls object it points to, which the order of the declarations ensures.
  const ScopedSystemCalls installed(calls);
  ASSERT_TRUE(journal.Write(Sample()).ok());
  // A new name in a folder survives a power loss only once the folder itself is synced. The same
  // goes for the removal below, which brings the count to 2.
  EXPECT_EQ(calls.folderSyncs, 1);
  ASSERT_TRUE(journal.Write(Journal{}).ok());
  EXPECT_EQ(calls.folderSyncs, 2);
}

TEST_F(RunJournalTest, AFailedWriteLeavesNoJournalThatCouldBeOffered) {
  {
    RunJournal journal = OpenFor(kTimerDat);
    ASSERT_TRUE(journal.Write(Sample()).ok());
    DiskCalls calls;
    // The earlier journal of three timers is already on disk at this point. If it stayed after the
    // failed write, the next start would offer timers that no longer run.
    calls.full = true;
    const ScopedSystemCalls installed(calls);
    Journal now = Sample();
    now.entries.resize(1);
    const SaveResult saved = journal.Write(now);
    EXPECT_EQ(saved.outcome, SaveOutcome::Failed);
    EXPECT_THAT(saved.reason, ::testing::HasSubstr(journal.Path().string()));
  }  // killed before the disk had room again
  EXPECT_EQ(OpenFor(kTimerDat).Read(kNow).outcome, RunJournal::ReadOutcome::None);
  // No half-written file has landed beside the state folder either.
  EXPECT_TRUE(temp.Names() == std::vector<std::string>{"state"});
}

// What may be at the journal's place, at the lock's, or instead of the folder, and what the
// program makes of it: nothing it writes ever lands outside the folder.
enum class Hostile {
  LinkAtTheJournal,
  LinkAtTheLock,
  FolderIsALink,
  FolderOfAnotherUser,
  FolderOpenToAll,
  JournalOfAnotherUser,
};

struct HostileCase {
  const char* name;
  Hostile state;
  bool opens;  // the program may keep a journal there
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// Puts the journal's folder directly in the temporary one, so that a test can prepare it before
// RunJournal sees it. The file outside stands for anything of the user's that a link might lead
// to.
class HostileFolderTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  std::filesystem::path Folder() const { return temp / "tavrin"; }
  std::filesystem::path Outside() const { return temp / "thesis.txt"; }
  TempFolder temp;
};

TEST_P(HostileFolderTest, NothingOutsideTheFolderChangesAndNothingForeignIsRead) {
  const HostileCase& c = GetParam();
  const bool needsRoot =
      c.state == Hostile::FolderOfAnotherUser || c.state == Hostile::JournalOfAnotherUser;
  if (needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to play another user";
  namespace fs = std::filesystem;
  constexpr char kThesis[] = "my thesis\n";
  WriteBytes(Outside(), kThesis);
  // The file names carry a key made from the path of timer.dat, so a probe in another folder
  // supplies it. The first 25 characters are "running-", 16 characters of key and a dash; with
  // "0.journal" or "0.lock" added they name the files of place 0.
  const std::string key = [&] {
    std::optional<RunJournal> probe = RunJournal::Open(kTimerDat, temp / "probe");
    return probe->Path().filename().string().substr(0, 25);  // "running-KEY-"
  }();
  fs::create_directory(Folder());
  // Set outright because the mode of a new folder depends on the umask. Each case then differs
  // from a good folder only in what the switch changes.
  fs::permissions(Folder(), static_cast<fs::perms>(0700));
  switch (c.state) {
    case Hostile::LinkAtTheJournal:
      fs::create_symlink(Outside(), Folder() / (key + "0.journal"));
      break;
    case Hostile::LinkAtTheLock:
      fs::create_symlink(Outside(), Folder() / (key + "0.lock"));
      break;
    // The link leads to a good folder of the same user, so the link alone is the reason to refuse
    // it.
    case Hostile::FolderIsALink: {
      const fs::path real = temp / "real";
      fs::create_directory(real);
      fs::remove(Folder());
      fs::create_directory_symlink(real, Folder());
      break;
    }
    case Hostile::FolderOfAnotherUser:
      testing_files::ChownToUnprivilegedUser(Folder());
      fs::permissions(Folder(), static_cast<fs::perms>(0700));
      break;
    case Hostile::FolderOpenToAll:
      fs::permissions(Folder(), static_cast<fs::perms>(0777));
      break;
    case Hostile::JournalOfAnotherUser: {
      const fs::path planted = Folder() / (key + "0.journal");
      // A whole journal for the right timer.dat. Only its owner is wrong, so that has to be enough
      // to keep it from being read.
      WriteBytes(planted, FormatJournal(Sample(), kTimerDat));
      testing_files::ChownToUnprivilegedUser(planted);
      break;
    }
  }
  std::string reason;
  std::optional<RunJournal> journal = RunJournal::Open(kTimerDat, Folder(), &reason);
  ASSERT_EQ(journal.has_value(), c.opens) << reason;
  if (!journal) {
    EXPECT_FALSE(reason.empty());
  } else {
    const RunJournal::ReadResult read = journal->Read(kNow);
    // Not a fixed outcome, because the cases differ: a planted journal has to be set aside, while
    // with a link at the lock there may be no journal to find.
    EXPECT_NE(read.outcome, RunJournal::ReadOutcome::Read);
    EXPECT_TRUE(read.journal.entries.empty());
    // After the hostile file is dealt with, the place must work as usual. Had the write gone
    // through a link, the check of the outside file below would show it.
    ASSERT_TRUE(journal->Write(Sample()).ok());
    EXPECT_EQ(journal->Read(kNow).journal, Sample());
    ASSERT_TRUE(journal->Remove().ok());
  }
  EXPECT_EQ(ReadBytes(Outside()), kThesis);
  // Listed in alphabetical order, so "real" goes in second. Any further name would mean that
  // something was written beside the folder.
  std::vector<std::string> names = {"probe", "tavrin", "thesis.txt"};
  if (c.state == Hostile::FolderIsALink) names.insert(names.begin() + 1, "real");
  EXPECT_EQ(temp.Names(), names);
}

// What is wrong with the folder itself makes opening fail, while a bad file inside a good folder
// does not.
INSTANTIATE_TEST_SUITE_P(
    States, HostileFolderTest,
    ::testing::Values(HostileCase{"LinkAtTheJournal", Hostile::LinkAtTheJournal, true},
                      HostileCase{"LinkAtTheLock", Hostile::LinkAtTheLock, true},
                      HostileCase{"FolderIsALink", Hostile::FolderIsALink, false},
                      HostileCase{"FolderOfAnotherUser", Hostile::FolderOfAnotherUser, false},
                      HostileCase{"FolderOpenToAll", Hostile::FolderOpenToAll, false},
                      HostileCase{"JournalOfAnotherUser", Hostile::JournalOfAnotherUser, true}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(RunJournalModes, AFolderOfTheUsersOwnThatTakesNoFileIsLeftAsItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to play another user";
  TempFolder temp;
  namespace fs = std::filesystem;
  const fs::path folder = temp / "tavrin";
  fs::create_directory(folder);
  const std::string key = [&] {
    std::optional<RunJournal> probe = RunJournal::Open(kTimerDat, temp / "probe");
    return probe->Path().filename().string().substr(0, 25);
  }();
  const fs::path rootsJournal = folder / (key + "0.journal");
  WriteBytes(rootsJournal, FormatJournal(Sample(), kTimerDat));
  temp.GiveToUnprivilegedUser();
  testing_files::ChownToUnprivilegedUser(folder);
  // The owner may read and enter the folder but not add a file. Root is not bound by these bits,
  // which is why the opening runs as the unprivileged user.
  fs::permissions(folder, static_cast<fs::perms>(0500));
  // The child reports through its exit status: 1 when the folder was accepted, 2 when it was
  // refused without a reason and 0 when all is as expected.
  const int status = testing_files::RunUnprivileged([&] {
    std::string reason;
    if (RunJournal::Open(kTimerDat, folder, &reason)) return 1;  // it takes no lock
    return reason.empty() ? 2 : 0;
  });
  // Checked first, so that a child that could not change its user is not taken for a failure of
  // the journal.
  ASSERT_NE(status, testing_files::kCannotDropPrivileges);
  EXPECT_EQ(status, 0);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0500u);
  EXPECT_EQ(ReadBytes(rootsJournal), FormatJournal(Sample(), kTimerDat));
}

// A journal whose number of timers tells which state it is. The slots run from 0 to count - 1, so
// no timer appears twice, and the count must not pass fifty.
Journal WithSimpleTimers(int count) {
  Journal journal;
  for (int i = 0; i < count; ++i) {
    journal.entries.push_back({JournalPanel::Simple, i, TimerMode::Duration, Cp932Text(), 60, 0, i,
                               kNow + 60'000, 0, 60'000});
  }
  return journal;
}

TEST_F(RunJournalTest, TheWriterNeverMakesItsCallerWaitAndWritesTheNewestStateLast) {
  RunJournal journal = OpenFor(kTimerDat);
  HeldDisk disk;
  const ScopedSystemCalls installed(disk);
  {
    JournalWriter writer(journal);
    writer.Submit(WithSimpleTimers(1));
    // Needed for the count below: without the wait, the writer might not have begun yet and could
    // skip the first state as well.
    disk.WaitUntilHeld();  // the first state is on its way to the disk, which does not answer
    writer.Submit(WithSimpleTimers(2));
    writer.Submit(WithSimpleTimers(3));  // the caller went on both times
    // Must come before Flush, which waits for the writer and would never return while the disk is
    // held.
    disk.Release();
    writer.Flush();
    // States 1 and 3 reached the disk.
    EXPECT_EQ(writer.WriteCount(), 2u);  // the state of two timers was dropped for the newer
    EXPECT_EQ(journal.Read(kNow).journal, WithSimpleTimers(3));
    EXPECT_FALSE(writer.TakeFailure());
    // Not flushed on purpose: the end of the scope has to write it.
    writer.Submit(WithSimpleTimers(4));
  }  // what waits is written before the writer ends
  EXPECT_EQ(journal.Read(kNow).journal, WithSimpleTimers(4));
}

TEST_F(RunJournalTest, TheWritersFailureIsKeptForTheCallerOnce) {
  RunJournal journal = OpenFor(kTimerDat);
  DiskCalls calls;
  calls.full = true;
  const ScopedSystemCalls installed(calls);
  JournalWriter writer(journal);
  writer.Submit(WithSimpleTimers(1));
  // Makes sure the first state is really tried and fails before the second is handed in, which
  // could otherwise replace it.
  writer.Flush();
  writer.Submit(WithSimpleTimers(2));
  writer.Flush();
  const std::optional<std::string> failure = writer.TakeFailure();
  ASSERT_TRUE(failure);
  EXPECT_THAT(*failure, ::testing::HasSubstr(journal.Path().string()));
  // Two writes failed, but taking the failure clears it, so the caller has one message to show and
  // not one for each write.
  EXPECT_FALSE(writer.TakeFailure());
}

}  // namespace
}  // namespace tavrin
