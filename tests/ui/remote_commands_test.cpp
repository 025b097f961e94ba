// SPDX-License-Identifier: GPL-3.0-or-later
// Commands from outside the window, as the command line and scripts give them: a simple timer
// started through the panel's checks with what the user typed left as it is, the panel's
// refusals returned to the caller with nothing opened in the window, standard timers started and
// stopped as their buttons do, 一括ストップ, the list of running timers, and the news of starts,
// stops and expiries.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/remote_control.h"
#include "simple_support.h"

namespace tavrin::test {
namespace {

using namespace mainids;
using platform::CommandOutcome;
using platform::RemoteCommands;
using platform::TimerNews;

// The backend's side, as the session bus would be: it keeps what the window serves and hears
// the news.
class RecordingRemoteControl final : public platform::RemoteControl {
 public:
  // Keeps the last pair it was given. The tests read three states from it: both set while commands
  // are served, only the window set while an editor is open, and both null after the window has
  // ended.
  void Serve(RemoteCommands* served, platform::Window* window) override {
    commands = served;
    servedWindow = window;
  }
  // Turns each piece of news into one line such as "started simple 0 お茶", so a test can compare
  // the whole history in order. Standard timers are numbered from 1, and simple ones carry 0 in
  // the tests below. The title is copied into the line, because a view need not outlive the call.
  void Announce(TimerNews what, TimerKind kind, int number, std::string_view title) override {
    const char* word = what == TimerNews::Started   ? "started"
                       : what == TimerNews::Stopped ? "stopped"
                                                    : "expired";
    news.push_back(std::string(word) + (kind == TimerKind::Standard ? " standard " : " simple ") +
                   std::to_string(number) + " " + std::string(title));
  }

  RemoteCommands* commands = nullptr;
  platform::Window* servedWindow = nullptr;
  std::vector<std::string> news;
};

// Installs the recording backend for the life of the fixture, so it is in place before RunMain
// opens a window. The destructor's body runs before the member is destroyed, so the installed
// pointer is taken back while the object still exists.
class RemoteCommandsTest : public SimpleTest {
 protected:
  RemoteCommandsTest() { platform::InstallRemoteControl(&remote); }
  ~RemoteCommandsTest() override { platform::InstallRemoteControl(nullptr); }

  // The window's commands once start-up is over.
  RemoteCommands& Commands() {
    // Lets the start-up steps that are already due run without moving the clock. Before them the
    // window has not yet handed over its commands.
    sim.Advance(0);
    EXPECT_NE(remote.commands, nullptr);
    return *remote.commands;
  }

  RecordingRemoteControl remote;
};

// The panel uses this one text at both ends of the range: the refusal cases expect it for 0:0:0 as
// well as for 24:0:0.
const std::string kTooLong = "入力された値がおかしいです。\n入力できる最大時間は24時間です。";
const std::string kOutOfRange =
    "入力された値がおかしいです。\n1つの入力欄が23時間、59分、59秒を超えている可能性があります。";

TEST_F(RemoteCommandsTest, AddsASimpleTimerAndLeavesWhatTheUserTypedAsItIs) {
  RunMain([&](SimWindow& w) {
    // Types into the panel without starting anything. These values differ from the command's 0:5:0
    // and お茶, so a command that went through the entry fields would be noticed.
    Fill(w, {TimerMode::Duration, 1, 2, 3, "入力中"});
    // An empty result means the command was carried out. A refusal comes back as the message text.
    EXPECT_EQ(Commands().AddSimpleTimer(TimerMode::Duration, {0, 5, 0}, "お茶"), std::nullopt);
    EXPECT_THAT(ActiveSlots(), ElementsAre(0));
    EXPECT_EQ(State().Simple()[0].title.ToUtf8(), "お茶");
    EXPECT_EQ(State().Simple()[0].setting, 300);
    EXPECT_EQ(State().Simple()[0].mode, TimerMode::Duration);
    EXPECT_THAT(Entries(w), ElementsAre("入力中", "1", "2", "3"));
    EXPECT_EQ(w.GetText(kStatusLine), "スタートしました。");
    EXPECT_TRUE(SimpleCommandsEnabled(w));
    EXPECT_THAT(NextDisplay(w), ElementsAre("0", "5", "0"));
    EXPECT_TRUE(sim.BoxTexts().empty());
    EXPECT_THAT(remote.news, ElementsAre("started simple 0 お茶"));
    // The alert has to be expected before the clock moves, since it opens inside the Advance that
    // reaches the five minutes.
    sim.ExpectModal([&](SimModal& alert) {
      EXPECT_EQ(alert.Text(), SimpleAlert(TimerMode::Duration, "お茶", 0, 5, 0));
      alert.Press(IDOK);
    });
    sim.Advance(5 * kMinuteMs);
    EXPECT_THAT(remote.news, ElementsAre("started simple 0 お茶", "expired simple 0 お茶"));
    w.PressEscape();
  });
}

TEST_F(RemoteCommandsTest, AClockTimeKeepsTheTimeOfDayItWaitsFor) {
  RunMain([&](SimWindow&) {
    EXPECT_EQ(Commands().AddSimpleTimer(TimerMode::ClockTime, {7, 30, 0}, ""), std::nullopt);
    ASSERT_THAT(ActiveSlots(), ElementsAre(0));
    EXPECT_EQ(State().Simple()[0].mode, TimerMode::ClockTime);
    // The setting is the second of the day, 7 × 3600 + 30 × 60 = 27000, and not the time left
    // until then.
    EXPECT_EQ(State().Simple()[0].setting, 7 * 3600 + 30 * 60);
    // Ends the dialog directly while the timer still waits, without going through 停止 and its
    // message.
    State().Window().EndDialog(IDCANCEL);
  });
}

// One command that must be refused. The mode is optional so that a case can leave it out, and the
// title is a plain byte string so that it can hold text that is not valid UTF-8.
struct RefusalCase {
  const char* name;
  std::optional<TimerMode> mode;
  HoursMinutesSeconds entered;
  const char* title;
  std::string message;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RemoteRefusalTest : public RemoteCommandsTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

// The panel's own checks in the panel's order, and the title field's: the message goes back,
// no box opens (the simulation fails on one nobody expected) and nothing starts.
TEST_P(RemoteRefusalTest, SaysThePanelsMessageAndChangesNothing) {
  const RefusalCase& c = GetParam();
  RunMain([&](SimWindow& w) {
    // Another mode, time and title than the refused command's, so the checks below would show any
    // trace the command left in the panel.
    Fill(w, {TimerMode::ClockTime, 4, 5, 6, "入力中"});
    EXPECT_EQ(Commands().AddSimpleTimer(c.mode, c.entered, c.title), c.message);
    EXPECT_TRUE(ActiveSlots().empty());
    EXPECT_THAT(Entries(w), ElementsAre("入力中", "4", "5", "6"));
    EXPECT_EQ(w.GetText(kStatusLine), "");
    EXPECT_FALSE(SimpleCommandsEnabled(w));
    EXPECT_TRUE(remote.news.empty());
    w.PressEscape();
  });
}

// The total is checked before the single fields: 99:99:99 breaks both limits and gets the 24-hour
// message, while 0:99:0 is only 5940 seconds and gets the field message. 0:5:-1 adds up to a valid
// 299 seconds, so only the field check can refuse it. The title cases use a valid 0:5:0, which
// leaves the title as the sole reason: a control character, a character Shift_JIS does not have,
// and a byte that never occurs in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RemoteRefusalTest,
    ::testing::Values(
        RefusalCase{"NoMode", std::nullopt, {0, 5, 0}, "", "OnStartで異常が発生しました。"},
        RefusalCase{"Zero", TimerMode::Duration, {0, 0, 0}, "", kTooLong},
        RefusalCase{"ADay", TimerMode::Duration, {24, 0, 0}, "", kTooLong},
        RefusalCase{"NinetyNines", TimerMode::Duration, {99, 99, 99}, "", kTooLong},
        RefusalCase{"MinutesBeyond59", TimerMode::Duration, {0, 99, 0}, "", kOutOfRange},
        RefusalCase{"NegativeSeconds", TimerMode::Duration, {0, 5, -1}, "", kOutOfRange},
        RefusalCase{"TimeOfDayMinutesBeyond59", TimerMode::ClockTime, {7, 60, 0}, "", kOutOfRange},
        RefusalCase{"TitleWithATab",
                    TimerMode::Duration,
                    {0, 5, 0},
                    "a\tb",
                    "タイトルに入力できない文字が含まれています。"},
        RefusalCase{"TitleWithoutShiftJis",
                    TimerMode::Duration,
                    {0, 5, 0},
                    "😀",
                    "タイトルに入力できない文字が含まれています。"},
        RefusalCase{"TitleNotUtf8",
                    TimerMode::Duration,
                    {0, 5, 0},
                    "\xff",
                    "タイトルに入力できない文字が含まれています。"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(RemoteCommandsTest, TheFiftyFirstIsRefusedWithThePanelsMessage) {
  RunMain([&](SimWindow& w) {
    for (int i = 0; i < kSimpleTimerCount; ++i) {
      // No simulated time passes in this loop, so none of the ten-minute timers runs out and frees
      // a place before the limit is reached.
      ASSERT_EQ(Commands().AddSimpleTimer(TimerMode::Duration, {0, 10, 0}, ""), std::nullopt);
    }
    EXPECT_EQ(Commands().AddSimpleTimer(TimerMode::Duration, {0, 10, 0}, ""),
              "タイマーの総数の限界を超えています。\n追加型簡易タイマーは50個までしかできません。");
    // The refused command neither added a timer nor pushed out one of the fifty.
    EXPECT_EQ(ActiveSlots().size(), static_cast<std::size_t>(kSimpleTimerCount));
    EXPECT_TRUE(sim.BoxTexts().empty());
    AcceptBoxes(1);  // 停止's message
    w.Click(kStop);
    w.PressEscape();
  });
}

TEST_F(RemoteCommandsTest, StandardTimersStartAndStopAsTheirButtonsWithoutABox) {
  // Rows 1 and 3 are in use and row 2 is not, which gives the refusals below their case. The
  // commands count rows from 1, while Standard() is indexed from 0, so command 1 is checked at
  // index 0.
  WriteTimers({InUse(TimerMode::Duration, 600, "pan"), StandardTimer{},
               InUse(TimerMode::Duration, 60, "tea")});
  RunMain([&](SimWindow& w) {
    RemoteCommands& commands = Commands();
    EXPECT_EQ(commands.StartStandardTimer(1), std::nullopt);
    EXPECT_EQ(State().Standard()[0].running, 1);
    EXPECT_EQ(w.GetText(kMainRows[0].startStop), "ストップ");
    EXPECT_EQ(commands.StartStandardTimer(1), std::nullopt) << "a running timer keeps running";
    EXPECT_EQ(State().Standard()[0].running, 1);
    EXPECT_EQ(commands.StartStandardTimer(2), "タイマー情報が入力されておりません。");
    EXPECT_EQ(commands.StopStandardTimer(2), "タイマー情報が入力されておりません。");
    // 6 and 0 lie just outside the valid numbers on either side.
    EXPECT_EQ(commands.StartStandardTimer(6), "タイマーの番号は1から5です。");
    EXPECT_EQ(commands.StopStandardTimer(0), "タイマーの番号は1から5です。");
    EXPECT_EQ(commands.StopStandardTimer(3), std::nullopt) << "one that does not run stays so";
    EXPECT_EQ(State().Standard()[2].running, 0);
    EXPECT_EQ(commands.StopStandardTimer(1), std::nullopt);
    EXPECT_EQ(State().Standard()[0].running, 0);
    EXPECT_EQ(w.GetText(kMainRows[0].startStop), "スタート");
    EXPECT_TRUE(sim.BoxTexts().empty());
    // Only two of the eight commands changed anything. The repeated start, the four refusals and
    // the stop of an idle row must not be announced.
    EXPECT_THAT(remote.news, ElementsAre("started standard 1 pan", "stopped standard 1 pan"));
    w.PressEscape();
  });
}

TEST_F(RemoteCommandsTest, StopAllStopsEveryStandardTimerWithoutABox) {
  WriteTimers({InUse(TimerMode::Duration, 600, "pan"), StandardTimer{},
               InUse(TimerMode::Duration, 60, "tea")});
  RunMain([&](SimWindow& w) {
    RemoteCommands& commands = Commands();
    ASSERT_EQ(commands.StartStandardTimer(1), std::nullopt);
    ASSERT_EQ(commands.StartStandardTimer(3), std::nullopt);
    // A simple timer runs next to the two standard ones, to show how far the command reaches.
    ASSERT_EQ(commands.AddSimpleTimer(TimerMode::Duration, {0, 1, 0}, ""), std::nullopt);
    EXPECT_EQ(commands.StopAllStandardTimers(), std::nullopt);
    EXPECT_EQ(State().Standard()[0].running, 0);
    EXPECT_EQ(State().Standard()[2].running, 0);
    EXPECT_THAT(ActiveSlots(), ElementsAre(0)) << "一括ストップ leaves the simple timers";
    EXPECT_FALSE(w.IsEnabled(kStopAll));
    EXPECT_TRUE(sim.BoxTexts().empty());
    // The simple timer is still running, so 停止 is pressed before leaving, and its message has to
    // be expected before the click.
    AcceptBoxes(1);
    w.Click(kStop);
    w.PressEscape();
  });
}

TEST_F(RemoteCommandsTest, ListsTheRunningTimersStandardFirstThenSimpleInStartOrder) {
  WriteTimers({StandardTimer{}, InUse(TimerMode::Duration, 600, "pan")});
  RunMain([&](SimWindow& w) {
    RemoteCommands& commands = Commands();
    EXPECT_TRUE(commands.RunningTimers().empty());
    // The later a timer is started here, the sooner it is due. A list sorted by due time would
    // therefore put "second" before "first", and only start order gives the result expected below.
    ASSERT_EQ(commands.AddSimpleTimer(TimerMode::Duration, {0, 0, 30}, "first"), std::nullopt);
    ASSERT_EQ(commands.AddSimpleTimer(TimerMode::Duration, {0, 0, 20}, "second"), std::nullopt);
    ASSERT_EQ(commands.AddSimpleTimer(TimerMode::Duration, {0, 0, 10}, "third"), std::nullopt);
    sim.ExpectModal([](SimModal& alert) { alert.Press(IDOK); });
    sim.Advance(10 * kSecondMs);  // "third" runs out; "first" keeps slot 0
    ASSERT_EQ(commands.AddSimpleTimer(TimerMode::Duration, {0, 1, 0}, "fourth"), std::nullopt);
    ASSERT_EQ(commands.StartStandardTimer(2), std::nullopt);
    // Taken after the last Advance, so it is the very moment the list is made and each due time is
    // this plus the seconds left.
    const std::int64_t now = sim.WallTimeNow().utcMs;

    const std::vector<platform::RunningTimer> running = commands.RunningTimers();

    // ASSERT, because the checks below index up to the fourth entry.
    ASSERT_EQ(running.size(), 4u);
    // The standard timer comes first although it was started last, and its number is its row,
    // counted from 1.
    EXPECT_EQ(running[0],
              (platform::RunningTimer{TimerKind::Standard, 2, "pan", TimerMode::Duration, 600,
                                      now + 600 * kSecondMs}));
    EXPECT_EQ(running[1].title, "first");
    // 30 seconds at the start less the 10 that have passed.
    EXPECT_EQ(running[1].secondsLeft, 20);
    EXPECT_EQ(running[1].dueUtcMs, now + 20 * kSecondMs);
    EXPECT_EQ(running[2].title, "second");
    // A simple timer is listed with number 0 whichever slot it has: slot 0 still belongs to
    // "first" here.
    EXPECT_EQ(running[3], (platform::RunningTimer{TimerKind::Simple, 0, "fourth",
                                                  TimerMode::Duration, 60, now + 60 * kSecondMs}));
    AcceptBoxes(1);
    w.Click(kStop);
    w.PressEscape();
  });
}

TEST_F(RemoteCommandsTest, TheWindowServesOnceStartedAndNoLongerWhenItEnds) {
  RunMain([&](SimWindow& w) {
    EXPECT_EQ(remote.commands, nullptr) << "the start-up steps come first";
    sim.Advance(0);
    EXPECT_NE(remote.commands, nullptr);
    EXPECT_EQ(remote.servedWindow, &w);
    w.PressEscape();
  });
  // Checked after RunMain has returned: the backend must not keep pointers to a window that has
  // ended.
  EXPECT_EQ(remote.commands, nullptr);
  EXPECT_EQ(remote.servedWindow, nullptr);
}

// An editor works on copies of the timers and puts them back when it closes: a command carried
// out meanwhile would be lost or undone, so commands wait until it has closed.
TEST_F(RemoteCommandsTest, CommandsWaitWhileAnEditorIsOpen) {
  RunMain([&](SimWindow& w) {
    // The command that edits the simple timers is off while none runs, so one has to be started
    // before its editor can be opened.
    ASSERT_EQ(Commands().AddSimpleTimer(TimerMode::Duration, {0, 5, 0}, "tea"), std::nullopt);
    for (const int editor : {kEditPause, kEditStandard}) {
      SCOPED_TRACE(editor);
      // The click below returns only when the editor has closed. What holds while it is open can
      // therefore be checked only in this step, and the check after the click sees the commands
      // served again.
      sim.ExpectModal([&](SimModal& dialog) {
        EXPECT_EQ(remote.commands, nullptr);
        EXPECT_EQ(remote.servedWindow, &w) << "a second start still brings the window up";
        dialog.Window().PressEscape();
      });
      w.Click(editor);
      EXPECT_NE(remote.commands, nullptr);
    }
    // The five-minute timer was untouched by both editors and is stopped here before the window
    // closes.
    AcceptBoxes(1);
    w.Click(kStop);
    w.PressEscape();
  });
}

}  // namespace
}  // namespace tavrin::test
