// SPDX-License-Identifier: GPL-3.0-or-later
// Running timers survive the end of the program: every way it can end (a quit, a crash, a power
// cut between two journal writes) against timers of both panels and both modes, restarted after
// gaps shorter than, equal to and longer than what they had left; the question, what comes back,
// the alerts that fell into the gap, and いいえ.
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

#include "simple_support.h"
#include "standard_support.h"
#include "storage/run_journal.h"
#include "tests/storage/held_disk.h"

namespace tavrin::test {
namespace {

using standard_ui::MainRow;
using standard_ui::StandardAlert;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

enum class End { Escape, QuitButton, Crash, PowerCut };

struct EndCase {
  const char* name;
  End end;
  std::int64_t gapMs;  // from the end at 06:01:00 until the next start
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

// Started at 06:00:00 and ended at 06:01:00: お茶 (a simple 0:5:0) is due at 06:05, 煮物 (No.1, a
// 時間 of ten minutes) at 06:10, 会議 (a simple 時刻 06:30:00) at 06:30 and 起床 (No.2, a 時刻
// 07:00:00) at 07:00.
struct Timer {
  std::string alert;
  std::int32_t dueSecondOfDay;
};

const Timer kTimers[] = {
    {SimpleAlert(TimerMode::Duration, "お茶", 0, 5, 0), 6 * 3600 + 5 * 60},
    {StandardAlert(TimerMode::Duration, "煮物", 0, 10, 0), 6 * 3600 + 10 * 60},
    {SimpleAlert(TimerMode::ClockTime, "会議", 6, 30, 0), 6 * 3600 + 30 * 60},
    {StandardAlert(TimerMode::ClockTime, "起床", 7, 0, 0), 7 * 3600},
};

const EndCase kEndCases[] = {
    {"EscapeThenTwoMinutes", End::Escape, 2 * kMinuteMs},
    {"EscapeThenJustWhenTheFirstIsDue", End::Escape, 4 * kMinuteMs},
    {"EscapeThenHalfAnHour", End::Escape, 30 * kMinuteMs},
    {"QuitButtonThenTwoMinutes", End::QuitButton, 2 * kMinuteMs},
    {"QuitButtonThenHalfAnHour", End::QuitButton, 30 * kMinuteMs},
    {"CrashThenTwoMinutes", End::Crash, 2 * kMinuteMs},
    {"CrashThenJustWhenTheFirstIsDue", End::Crash, 4 * kMinuteMs},
    {"CrashThenHalfAnHour", End::Crash, 30 * kMinuteMs},
    {"PowerCutThenTwoMinutes", End::PowerCut, 2 * kMinuteMs},
    {"PowerCutThenHalfAnHour", End::PowerCut, 30 * kMinuteMs},
};

class JournalTest : public SimpleTest {
 protected:
  void SetUp() override {
    StandardTimers records;
    records[0] = InUse(TimerMode::Duration, 600, "煮物");
    records[1] = InUse(TimerMode::ClockTime, 7 * 3600, "起床");
    WriteTimers(records);
    sim.SetLocalTime(6, 0, 0);
    sim.SetFallbackStep([this](SimModal& m) {
      if (m.IsBox() && m.Text().rfind("***", 0) == 0) {
        alerts.push_back({m.Text(), sim.LocalSecondsOfDay(), sim.NowMs()});
      }
      m.Press(IDOK);
    });
  }

  // The journal files of the test's state folder, by name.
  std::map<std::string, std::string> Journals() {
    FlushJournal();
    std::map<std::string, std::string> files;
    const fs::path folder = state.Path() / "tavrin";
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".journal") {
        files[entry.path().filename().string()] = ReadFileBytes(entry.path());
      }
    }
    return files;
  }

  // The first run: all four started at 06:00:00, ended at 06:01:00 as the case says.
  void FirstRun(End end) {
    RunMain([&](SimWindow& w) {
      Start(w, {TimerMode::Duration, 0, 5, 0, "お茶"});
      w.Click(mainids::kStartAll);
      Start(w, {TimerMode::ClockTime, 6, 30, 0, "会議"});
      sim.Advance(kMinuteMs);
      const std::map<std::string, std::string> written = Journals();
      ASSERT_EQ(written.size(), 1u);
      switch (end) {
        case End::Escape:
          w.PressEscape();
          break;
        case End::QuitButton:
          w.Click(mainids::kQuit);
          break;
        case End::Crash:
          w.EndModal(IDCANCEL);  // the process is gone: nothing of the program runs any more
          break;
        case End::PowerCut:
          // The disk holds the last whole write: a later start's write never landed.
          Start(w, {TimerMode::Duration, 0, 1, 0, "余分"});
          w.EndModal(IDCANCEL);
          for (const auto& [name, bytes] : written) {
            WriteFileBytes(state.Path() / "tavrin" / name, bytes);
          }
          break;
      }
    });
  }

  struct Alert {
    std::string text;
    std::int32_t secondOfDay;
    std::int64_t atMs;
  };
  std::vector<Alert> alerts;
};

class JournalEndTest : public JournalTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(JournalEndTest, BringsBackEveryTimerWithItsOwnDueTimeAndRaisesThoseThatFellDue) {
  const EndCase& c = GetParam();
  FirstRun(c.end);
  ASSERT_TRUE(alerts.empty());
  sim.Advance(c.gapMs);  // no program runs
  const std::int32_t restartSecond = sim.LocalSecondsOfDay();

  RunMain([&](SimWindow& w) {
    sim.ExpectModal([&](SimModal& box) {
      const bool quit = c.end == End::Escape || c.end == End::QuitButton;
      EXPECT_EQ(box.Text().rfind("前回は正常に終了しませんでした。\n", 0) == 0, !quit);
      EXPECT_THAT(box.Text(),
                  HasSubstr("前回の終了時に動いていたタイマーが4個あります。\n再開しますか？"));
      for (const char* name : {"No.1 煮物", "No.2 起床", "お茶", "会議"}) {
        EXPECT_THAT(box.Text(), HasSubstr(name));
      }
      EXPECT_THAT(box.Text(), Not(HasSubstr("余分")));
      EXPECT_THAT(box.Text(), HasSubstr("No.2 起床   時刻 7 ： 0 ： 0   12/20 07:00:00まで"));
      EXPECT_EQ(box.Type(), MB_YESNO | MB_ICONEXCLAMATION);
      box.Press(IDYES);
    });
    const std::int64_t restartMs = sim.NowMs();
    sim.Advance(5);  // the window is shown; what fell into the gap runs out at once
    EXPECT_EQ(sim.PendingSteps(), 0u);

    std::vector<const Timer*> ahead;
    std::size_t due = 0;
    for (const Timer& t : kTimers) {
      if (t.dueSecondOfDay > restartSecond) {
        ahead.push_back(&t);
        continue;
      }
      ASSERT_LT(due, alerts.size());
      EXPECT_EQ(alerts[due].text, t.alert);  // one each, in due order, at once
      EXPECT_LE(alerts[due].atMs, restartMs + 3);
      ++due;
    }
    EXPECT_EQ(alerts.size(), due);

    // What is left runs as if it had been started that way.
    EXPECT_EQ(State().Standard()[1].running, 1);
    EXPECT_EQ(w.GetText(MainRow(1).startStop), texts::kStopLabel);
    EXPECT_EQ(w.ProgressRange(MainRow(1).bar), std::make_pair(0, 3600));
    EXPECT_FALSE(w.IsEnabled(mainids::kEditStandard));
    EXPECT_TRUE(w.IsEnabled(mainids::kStopAll));
    const bool teaLeft = kTimers[0].dueSecondOfDay > restartSecond;
    const bool meetingLeft = kTimers[2].dueSecondOfDay > restartSecond;
    EXPECT_EQ(State().SimpleCount(), (teaLeft ? 1 : 0) + (meetingLeft ? 1 : 0));
    EXPECT_EQ(SimpleCommandsEnabled(w), teaLeft || meetingLeft);
    if (teaLeft) {
      EXPECT_THAT(ListOrders(), ElementsAre(0, 1));  // お茶 first, as it was started first
      EXPECT_EQ(State().Simple()[0].remaining, kTimers[0].dueSecondOfDay - sim.LocalSecondsOfDay());
      const HoursMinutesSeconds next = SplitSeconds(State().Simple()[0].remaining);
      EXPECT_THAT(NextDisplay(w),
                  ElementsAre(std::to_string(next.hours), std::to_string(next.minutes),
                              std::to_string(next.seconds)));
    }
    if (kTimers[1].dueSecondOfDay > restartSecond) {
      // 煮物 goes on with what is left of its ten minutes.
      EXPECT_EQ(w.ProgressRange(MainRow(0).bar), std::make_pair(0, 600));
      EXPECT_EQ(w.ProgressPos(MainRow(0).bar),
                600 - (kTimers[1].dueSecondOfDay - sim.LocalSecondsOfDay()));
      // Every timer in use runs; only a simple timer's expiry enables it again.
      EXPECT_EQ(w.IsEnabled(mainids::kStartAll), due > 0);
    }

    sim.Advance(2 * kHourMs);
    ASSERT_EQ(alerts.size(), std::size(kTimers));
    for (std::size_t i = due; i < alerts.size(); ++i) {
      EXPECT_EQ(alerts[i].text, ahead[i - due]->alert);
      EXPECT_EQ(alerts[i].secondOfDay, ahead[i - due]->dueSecondOfDay);  // its own time
    }
    EXPECT_TRUE(Journals().empty());  // nothing runs: no journal
    w.PressEscape();
  });
  EXPECT_TRUE(Journals().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalEndTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalTest, NoDiscardsTheJournalAndNothingRuns) {
  FirstRun(End::Escape);
  RunMain([&](SimWindow& w) {
    sim.AnswerNextBox(IDNO);
    sim.Advance(0);
    EXPECT_TRUE(Journals().empty());
    EXPECT_EQ(State().SimpleCount(), 0);
    EXPECT_EQ(State().Standard()[0].running, 0);
    EXPECT_FALSE(w.IsEnabled(mainids::kStopAll));
    sim.Advance(2 * kHourMs);
    EXPECT_TRUE(alerts.empty());
    w.PressEscape();
  });
  RunMain([&](SimWindow& w) {
    sim.Advance(0);  // no question
    EXPECT_EQ(sim.PendingSteps(), 0u);
    w.PressEscape();
  });
}

// An alert that fell due while no program ran rings like any other, and stops with the last box.
TEST_F(JournalTest, AlertsThatFellDueWhileNoProgramRanRingAsAnyOther) {
  FirstRun(End::Crash);
  sim.Advance(30 * kMinuteMs);  // お茶, 煮物 and 会議 fall due meanwhile
  std::vector<bool> ringing;
  sim.SetFallbackStep([&](SimModal& m) {
    if (m.IsBox() && m.Text().rfind("***", 0) == 0) ringing.push_back(sim.IsRinging());
    m.Press(IDOK);
  });
  RunMain([&](SimWindow& w) {
    sim.ExpectModal([&](SimModal& box) { box.Press(IDYES); });
    sim.Advance(5);
    EXPECT_FALSE(sim.IsRinging());
    w.PressEscape();
  });
  EXPECT_EQ(ringing, std::vector<bool>(3, true));
}

// A signal or the session's end while the question is open quits; the journal is kept whole for
// the next start, which asks again.
TEST_F(JournalTest, AQuitWhileTheQuestionIsOpenKeepsTheJournalForTheNextStart) {
  FirstRun(End::Crash);
  const std::map<std::string, std::string> before = Journals();
  RunMain([&](SimWindow&) {
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_EQ(RequestQuit(), QuitRequestResult::Ending);
      box.Press(IDNO);
    });
    sim.Advance(0);
  });
  EXPECT_EQ(Journals(), before);
  RunMain([&](SimWindow& w) {
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_THAT(box.Text(), HasSubstr("タイマーが4個あります。"));
      box.Press(IDNO);
    });
    sim.Advance(0);
    EXPECT_TRUE(Journals().empty());
    w.PressEscape();
  });
}

TEST_F(JournalTest, ARowWhoseSettingsChangedSinceIsLeftOutAndTheBoxSaysSo) {
  FirstRun(End::Crash);
  StandardTimers records;
  records[0] = InUse(TimerMode::Duration, 900, "煮物");  // another program saved fifteen minutes
  records[1] = InUse(TimerMode::ClockTime, 7 * 3600, "起床");
  WriteTimers(records);
  RunMain([&](SimWindow& w) {
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_THAT(box.Text(), HasSubstr("タイマーが3個あります。"));
      EXPECT_THAT(box.Text(),
                  HasSubstr("次のタイマーはtimer.datの設定が変わったため再開しません:\nNo.1 煮物"));
      box.Press(IDYES);
    });
    sim.Advance(0);
    EXPECT_EQ(State().Standard()[0].running, 0);
    EXPECT_EQ(State().Standard()[1].running, 1);
    EXPECT_EQ(State().SimpleCount(), 2);
    w.PressEscape();
  });
}

TEST_F(JournalTest, AnUnreadableJournalIsSetAsideWithAMessageAndTheStartGoesOn) {
  FirstRun(End::Crash);
  const fs::path folder = state.Path() / "tavrin";
  const std::string name = Journals().begin()->first;
  WriteFileBytes(folder / name, "tavrin running timers 1\nfile 2f\n");
  RunMain([&](SimWindow& w) {
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_THAT(box.Text(), HasSubstr("前回動いていたタイマーの記録を読めませんでした。"));
      EXPECT_THAT(box.Text(), HasSubstr((folder / (name + ".unreadable")).string()));
      box.Press(IDOK);
    });
    sim.Advance(0);
    EXPECT_EQ(State().SimpleCount(), 0);
    Start(w, {TimerMode::Duration, 0, 1, 0, "次"});  // the program works as ever
    sim.Advance(0);                                  // written at the next turn of the loop
    EXPECT_EQ(Journals().size(), 1u);
    w.PressEscape();
  });
  EXPECT_TRUE(fs::exists(folder / (name + ".unreadable")));
}

// A 30-minute timer, a crash a minute in, and a restart with the wall clock set 20 minutes ahead:
// within the same boot the clock that counts suspend knows exactly what is left; after another
// boot the wall clock is all there is.
struct BootCase {
  const char* name;
  bool sameBoot;
  std::int32_t leftSeconds;  // what the timer has left once restored
};

void PrintTo(const BootCase& c, std::ostream* out) { *out << c.name; }

class JournalBootTest : public JournalTest, public ::testing::WithParamInterface<BootCase> {};

TEST_P(JournalBootTest, ARestoredDurationKeepsItsTimeAsTheBootClockOrTheWallClockSays) {
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 30, 0, "洗濯"});
    sim.Advance(kMinuteMs);
    w.EndModal(IDCANCEL);  // killed
  });
  if (!GetParam().sameBoot) {
    for (const auto& [name, bytes] : Journals()) {
      std::string other = bytes;
      const std::size_t boot = other.find("\nboot ") + 6;
      other.replace(boot, other.find('\n', boot) - boot, "00000000-0000-0000-0000-000000000000");
      WriteFileBytes(state.Path() / "tavrin" / name, other);
    }
  }
  sim.SetLocalTime(6, 21, 0);  // the wall clock 20 minutes ahead of what ran
  RunMain([&](SimWindow& w) {
    sim.ExpectModal([](SimModal& box) { box.Press(IDYES); });
    sim.Advance(0);
    EXPECT_EQ(State().Simple()[0].remaining, GetParam().leftSeconds);
    w.PressEscape();
  });
}

INSTANTIATE_TEST_SUITE_P(Boots, JournalBootTest,
                         ::testing::Values(BootCase{"SameBoot", true, 29 * 60},
                                           BootCase{"AnotherBoot", false, 9 * 60}),
                         [](const ::testing::TestParamInfo<BootCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(JournalTest, AVeryLongTitleIsListedShortened) {
  const std::string title(200, 'x');
  RunMain([&](SimWindow& w) {
    Start(w, {TimerMode::Duration, 0, 5, 0, title});
    sim.Advance(kMinuteMs);
    w.EndModal(IDCANCEL);
  });
  RunMain([&](SimWindow& w) {
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_THAT(box.Text(), HasSubstr(std::string(40, 'x') + "…   時間 0 ： 5 ： 0"));
      EXPECT_THAT(box.Text(), Not(HasSubstr(std::string(41, 'x'))));
      box.Press(IDNO);
    });
    sim.Advance(0);
    w.PressEscape();
  });
}

// Two programs ran on one timer.dat and both were killed: the next start offers both journals in
// one question, the other program's under its own heading, and answers for both.
TEST_F(JournalTest, TheJournalOfAPlaceNoProgramHoldsIsOfferedInTheSameQuestion) {
  FirstRun(End::Crash);
  const fs::path folder = state.Path() / "tavrin";
  {
    // The last window still holds place 0, as the other program held its place while it ran.
    std::optional<RunJournal> second = RunJournal::Open(State().DataFilePath(), folder);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->Place(), 1);
    Journal other;
    other.entries.push_back({JournalPanel::Simple, 0, TimerMode::Duration,
                             *Cp932Text::FromUtf8("散歩"), 40 * 60, 0, 0,
                             sim.Wall().utcMs + 40 * kMinuteMs, 0, 0});
    ASSERT_TRUE(second->Write(other).ok());
  }
  ASSERT_EQ(Journals().size(), 2u);
  RunMain([&](SimWindow& w) {
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_THAT(box.Text(), HasSubstr("タイマーが5個あります。"));
      EXPECT_THAT(
          box.Text(),
          HasSubstr("\n（同じタイマーファイルの別のプログラム）\n散歩   時間 0 ： 40 ： 0"));
      box.Press(IDYES);
    });
    sim.Advance(0);
    EXPECT_EQ(State().SimpleCount(), 3);  // お茶, 会議 and 散歩
    EXPECT_EQ(Journals().size(), 1u);     // this program's; the other's was answered for
    w.PressEscape();
  });
  RunMain([&](SimWindow& w) {  // and it is not offered again
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_THAT(box.Text(), HasSubstr("タイマーが5個あります。"));
      box.Press(IDNO);
    });
    sim.Advance(0);
    w.PressEscape();
  });
  EXPECT_TRUE(Journals().empty());
}

// With a disk that does not answer, starts, 一括スタート and an expiry go on as ever, and the
// alert opens when its timer runs out; the journal catches up once the disk answers.
TEST_F(JournalTest, TheWindowAndItsAlertsNeverWaitForTheDisk) {
  testing_files::HeldDisk disk;
  {
    const ScopedSystemCalls installed(disk);
    RunMain([&](SimWindow& w) {
      Start(w, {TimerMode::Duration, 0, 0, 5, "お茶"});
      w.Click(mainids::kStartAll);
      sim.Advance(0);
      disk.WaitUntilHeld();  // the journal's first write hangs on the disk from here on
      Start(w, {TimerMode::Duration, 0, 0, 7, "麦茶"});
      sim.Advance(6 * kSecondMs);
      EXPECT_EQ(alerts.size(), 1u);  // お茶, right on time with the disk still stuck
      disk.Release();
      w.PressEscape();
    });
  }
  const std::map<std::string, std::string> written = Journals();
  ASSERT_EQ(written.size(), 1u);  // the last state: 麦茶 and the two rows, marked as a quit
  EXPECT_THAT(written.begin()->second, HasSubstr("\nquit 1\n"));
  EXPECT_THAT(written.begin()->second, HasSubstr("end 3\n"));
}

// A journal exactly as the program wrote it at 06:01:00, after the four starts of FirstRun and a
// quit, before the running timers became one TimerRun each: it must still be read, bring every
// timer back with its own due time, and be written again with the same timers (in today's form,
// which adds the boot's instants).
TEST_F(JournalTest, AJournalWrittenBeforeTheRunModelIsReadAndWrittenAgainTheSame) {
  constexpr char kWrittenEarlier[] =
      "tavrin running timers 1\n"
      "file @\n"
      "quit 1\n"
      "standard 0 222 600 600 1797714600000 0 8ecf95a8\n"
      "standard 1 111 25200 3600 1797717600000 1797750000000 8b4e8fb0\n"
      "simple 0 222 300 0 1797714300000 0 82a89283\n"
      "simple 1 111 23400 1 1797715800000 1797748200000 89ef8b63\n"
      "end 4\n";
  const std::string timerDat = (cwd.Path() / "timer.dat").string();
  std::string hexPath;
  for (const unsigned char c : timerDat) {
    constexpr char kDigits[] = "0123456789abcdef";
    hexPath += kDigits[c >> 4];
    hexPath += kDigits[c & 0xF];
  }
  std::string earlier = kWrittenEarlier;
  earlier.replace(earlier.find('@'), 1, hexPath);
  fs::path journalPath;
  {
    std::optional<RunJournal> place = RunJournal::Open(timerDat, state.Path() / "tavrin");
    ASSERT_TRUE(place);
    journalPath = place->Path();
  }
  WriteFileBytes(journalPath, earlier);
  sim.SetLocalTime(6, 3, 0);

  RunMain([&](SimWindow& w) {
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_THAT(box.Text(),
                  HasSubstr("前回の終了時に動いていたタイマーが4個あります。\n再開しますか？"));
      EXPECT_THAT(box.Text(), HasSubstr("No.2 起床   時刻 7 ： 0 ： 0   12/20 07:00:00まで"));
      box.Press(IDYES);
    });
    sim.Advance(5);  // the window is shown, the question asked and answered
    EXPECT_EQ(sim.PendingSteps(), 0u);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(State().Standard()[0].remaining, 7 * 60);   // 煮物 at 06:10
    EXPECT_EQ(State().Standard()[1].remaining, 57 * 60);  // 起床 at 07:00
    EXPECT_EQ(State().Simple()[0].remaining, 2 * 60);     // お茶 at 06:05
    EXPECT_EQ(State().Simple()[1].remaining, 27 * 60);    // 会議 at 06:30
    EXPECT_THAT(ListOrders(), ElementsAre(0, 1));
    EXPECT_EQ(State().DataFilePath(), timerDat);
    // Written again as it runs now: the same timers, but that this program has not quit.
    FlushJournal();
    const auto asWritten = [&](const std::string& bytes) {
      std::optional<Journal> journal = ParseJournal(bytes, timerDat, sim.Wall().utcMs, nullptr);
      EXPECT_TRUE(journal);
      if (!journal) return Journal{};
      journal->userQuit = false;
      journal->bootId.clear();
      for (JournalEntry& entry : journal->entries) entry.dueBootMs = 0;
      return *journal;
    };
    const std::string again = ReadFileBytes(journalPath);
    EXPECT_EQ(again.rfind("tavrin running timers 2\n", 0), 0u);
    EXPECT_THAT(again, HasSubstr("\nquit 0\n"));
    EXPECT_EQ(asWritten(again), asWritten(earlier));
    sim.Advance(kHourMs);
    ASSERT_EQ(alerts.size(), std::size(kTimers));
    for (std::size_t i = 0; i < alerts.size(); ++i) {
      EXPECT_EQ(alerts[i].text, kTimers[i].alert);
      EXPECT_EQ(alerts[i].secondOfDay, kTimers[i].dueSecondOfDay);
    }
    w.PressEscape();
  });
}

}  // namespace
}  // namespace tavrin::test
