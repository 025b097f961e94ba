// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, quit and the save question of the main window.
#include "ui/timer_app.h"
#include "ui_fixture.h"

namespace tavrin::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds the bytes of a file whose records are all untouched, using the program's own formatter.
// The tests compare whole files against it, and the short-file test cuts it down to get a file
// that is valid up to the cut.
std::string DefaultFileBytes() { return FormatTimerFile(StandardTimers{}); }

using MainWindowTest = UiTest;

TEST_F(MainWindowTest, StartsWithoutAFileByWritingTheDefaultsAndShowingTheInitialState) {
  const int status = RunMain([&](SimWindow& w) {
    EXPECT_EQ(w.Focus(), mainids::kMainRows[0].startStop);
    EXPECT_EQ(w.GetCheck(mainids::kClockTimeRadio), BST_CHECKED);
    EXPECT_EQ(w.GetCheck(mainids::kDurationRadio), BST_UNCHECKED);
    for (int entry : {mainids::kEntryHours, mainids::kEntryMinutes, mainids::kEntrySeconds}) {
      EXPECT_EQ(w.GetText(entry), "0") << entry;
    }
    // No standard timer runs and no simple timer exists yet, so the commands that stop or edit
    // running timers must be off, while those that start or set one up are on.
    for (int off : {mainids::kStop, mainids::kEditPause, mainids::kStopAll}) {
      EXPECT_FALSE(w.IsEnabled(off)) << off;
    }
    for (int on : {mainids::kStartAll, mainids::kEditStandard, mainids::kStart}) {
      EXPECT_TRUE(w.IsEnabled(on)) << on;
    }
    for (const auto& row : mainids::kMainRows) EXPECT_EQ(w.GetText(row.title), "");
    EXPECT_EQ(w.UpDownRange(mainids::kHoursSpin), std::make_pair(0, 23));
    EXPECT_EQ(w.UpDownRange(mainids::kMinutesSpin), std::make_pair(0, 59));
    EXPECT_EQ(w.UpDownRange(mainids::kSecondsSpin), std::make_pair(0, 59));
    EXPECT_EQ(w.TimerPeriod(kTickTimer), 1000);
    EXPECT_EQ(w.Icon(true).resourceId, ids::kAppIcon);
    EXPECT_EQ(w.Icon(false).resourceId, ids::kAppIcon);
    // ASSERT stops the body here if the menu is shorter, because the next two checks index into
    // it.
    ASSERT_EQ(w.SystemMenu().size(), 2u);
    EXPECT_EQ(w.SystemMenu()[0].first, 0u);  // the separator
    EXPECT_EQ(w.SystemMenu()[1],
              std::make_pair(ids::kAboutCommand, std::string("Tavrin のﾊﾞｰｼﾞｮﾝ情報(&A)...")));

    CTimerDlgTestAccess s = State();
    EXPECT_EQ(s.SimpleCount(), 0);
    EXPECT_EQ(s.EntryComplete(), 1);
    EXPECT_EQ(s.Modified(), 0);
    EXPECT_EQ(s.DataFilePath(), (cwd.Path() / kTimerFileName).string());
    for (const StandardTimer& t : s.Standard()) {
      EXPECT_EQ(t.inUse, 0);
      EXPECT_EQ(t.mode, TimerMode::ClockTime);
      EXPECT_EQ(t.setting, 0);
      EXPECT_TRUE(t.title.empty());
    }
    // Modified is still 0, so Escape closes without the save question. The empty box list below
    // confirms that.
    w.PressEscape();
  });
  EXPECT_EQ(status, 0);
  EXPECT_THAT(sim.BoxTexts(), ::testing::IsEmpty());
  EXPECT_EQ(ReadFileBytes(cwd.Path() / kTimerFileName), DefaultFileBytes());
}

class ShortFileTest : public UiTest {
 protected:
  // Puts the given bytes in place, then runs a start that must end on its own. The message box has
  // to be expected before RunMain, since it opens during start-up. The last check shows that a
  // file that is too short is left as found and not replaced by the defaults.
  void ExpectEndsBeforeShowing(const std::string& bytes) {
    WriteFileBytes(cwd.Path() / kTimerFileName, bytes);
    ExpectBox(kTimerFileNotFoundMessage);
    bool shown = false;
    EXPECT_EQ(RunMain([&](SimWindow&) { shown = true; }), 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(sim.PendingSteps(), 1u);  // the window's own step never ran
    EXPECT_EQ(ReadFileBytes(cwd.Path() / kTimerFileName), bytes);
  }
};

TEST_F(ShortFileTest, TwentyOneLinesEndTheProgramBeforeTheWindowIsShown) {
  std::string bytes = DefaultFileBytes();
  // Ed is the in-use flag of the fifth record, as Bd is that of the second. Cutting there keeps
  // the lines before it whole, so the length is the only thing wrong with the file.
  bytes.resize(bytes.rfind("Ed=FALSE"));
  ExpectEndsBeforeShowing(bytes);
}

TEST_F(ShortFileTest, AnEmptyFileEndsTheProgramBeforeTheWindowIsShown) {
  ExpectEndsBeforeShowing("");
}

TEST_F(MainWindowTest, AFolderThatCannotHoldTheFileEndsTheProgramWithThePathMessage) {
  std::filesystem::remove_all(cwd.Path());  // the current folder is gone
  ExpectBox(kTimerFilePathFailedMessage);
  bool shown = false;
  EXPECT_EQ(RunMain([&](SimWindow&) { shown = true; }), 0);
  EXPECT_FALSE(shown);
}

// Runs the four ways to close the window through one table. Each pass writes the file anew and
// starts a fresh window.
TEST_F(MainWindowTest, QuitWithoutEditsClosesAtOnceAndWritesNothing) {
  struct Case {
    const char* name;
    std::function<void(SimWindow&)> quit;
  };
  const Case cases[] = {
      {"終了", [](SimWindow& w) { w.Click(mainids::kQuit); }},
      {"Escape", [](SimWindow& w) { w.PressEscape(); }},
      {"close box", [](SimWindow& w) { w.CloseBox(); }},
      {"system menu", [](SimWindow& w) { w.ChooseSystemMenuItem(SC_CLOSE); }},
  };
  for (const Case& c : cases) {
    StandardTimers records;
    // One record in use makes the file differ from the defaults, so a start or quit that wrote the
    // defaults over it would show in the byte comparison.
    records[2] = InUse(TimerMode::Duration, 90, "tea");
    WriteTimers(records);
    const std::string before = ReadFileBytes(cwd.Path() / kTimerFileName);
    RunMain([&](SimWindow& w) { c.quit(w); });
    EXPECT_THAT(sim.BoxTexts(), ::testing::IsEmpty()) << c.name;
    EXPECT_EQ(ReadFileBytes(cwd.Path() / kTimerFileName), before) << c.name;
  }
}

class SaveQuestionTest : public UiTest {
 protected:
  // The records as the editor would leave them after OK.
  void Edit() {
    State().Standard()[1] = InUse(TimerMode::Duration, 180, "abc");
    // The record is written straight into the window's state without the editor, so the flag that
    // marks unsaved edits has to be set by hand as well.
    State().Modified() = 1;
  }
  // Built from the test's own folder and not from the process's current one, so it still names the
  // original file after a test has changed folder.
  std::filesystem::path File() const { return cwd.Path() / kTimerFileName; }
};

TEST_F(SaveQuestionTest, YesWritesTheFileThenCloses) {
  RunMain([&](SimWindow& w) {
    Edit();
    ExpectBox(texts::kSaveQuestion, IDYES);
    w.Click(mainids::kQuit);
  });
  StandardTimers expected;
  expected[1] = InUse(TimerMode::Duration, 180, "abc");
  EXPECT_EQ(ReadFileBytes(File()), FormatTimerFile(expected));
  // The comparison above uses the program's formatter on both sides. This literal pins the format
  // itself: title abc, the mode value for a duration, 180 seconds, in use.
  EXPECT_THAT(ReadFileBytes(File()), HasSubstr("Ba=abc\r\nBb=222\r\nBc=180\r\nBd=TRUE\r\n"));
}

TEST_F(SaveQuestionTest, NoClosesAndKeepsTheOldFile) {
  RunMain([&](SimWindow& w) {
    Edit();
    ExpectBox(texts::kSaveQuestion, IDNO);
    w.Click(mainids::kQuit);
  });
  // No file existed before this start, so the old file is the defaults that start-up wrote.
  EXPECT_EQ(ReadFileBytes(File()), DefaultFileBytes());
}

TEST_F(SaveQuestionTest, CancelKeepsTheWindowAndTheNextQuitAsksAgain) {
  RunMain([&](SimWindow& w) {
    Edit();
    sim.ExpectModal([](SimModal& box) { box.PressEscape(); });  // Escape in the box is Cancel
    w.PressEscape();
    EXPECT_TRUE(w.IsShown());
    // The edits stay marked as unsaved after a cancel, which is why the second quit asks again.
    EXPECT_EQ(State().Modified(), 1);
    ExpectBox(texts::kSaveQuestion, IDNO);
    w.Click(mainids::kQuit);
  });
  EXPECT_EQ(sim.BoxTexts().size(), 2u);
}

TEST_F(SaveQuestionTest, SavesToThePathFoundAtStartUpAfterTheFolderChanged) {
  const std::filesystem::path elsewhere = cwd.Path() / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  RunMain([&](SimWindow& w) {
    Edit();
    std::filesystem::current_path(elsewhere);  // the current folder changes after start-up
    ExpectBox(texts::kSaveQuestion, IDYES);
    w.Click(mainids::kQuit);
  });
  EXPECT_THAT(ReadFileBytes(File()), HasSubstr("Ba=abc\r\n"));
  // A save that looked the bare file name up at quit would have landed in this folder.
  EXPECT_FALSE(std::filesystem::exists(elsewhere / kTimerFileName));
}

TEST_F(SaveQuestionTest, AFailedSaveSaysWhyKeepsTheWindowAndTheEdits) {
  RunMain([&](SimWindow& w) {
    Edit();
    // The folder "gone" is never created, so the file cannot be written there.
    const std::string unreachable = (cwd.Path() / "gone" / kTimerFileName).string();
    State().DataFilePath() = unreachable;
    // Two boxes follow one click: the question, answered with Yes, and then the failure message.
    // They are expected in that order.
    ExpectBox(texts::kSaveQuestion, IDYES);
    sim.ExpectModal([&](SimModal& box) {
      EXPECT_THAT(box.Text(), ::testing::StartsWith(std::string(texts::kSaveFailed) + "\n" +
                                                    unreachable + "\n"));
      // The 2 counts the line breaks after the message and after the path. A longer text means
      // that at least one character of a reason follows them.
      EXPECT_GT(box.Text().size(), texts::kSaveFailed.size() + unreachable.size() + 2);
      box.Press(IDOK);
    });
    w.Click(mainids::kQuit);
    EXPECT_TRUE(w.IsShown());
    EXPECT_EQ(State().Modified(), 1);
    ExpectBox(texts::kSaveQuestion, IDNO);  // the user may now leave knowingly
    w.Click(mainids::kQuit);
  });
  EXPECT_EQ(sim.BoxTexts().size(), 3u);
}

TEST_F(MainWindowTest, TheApplicationObjectRunsTheWindowAndEndsWithStatusZero) {
  CTimerApp app;
  bool shown = false;
  // The main window is itself a modal dialog, so without RunMain it is met like a box and
  // recognised by its dialog id.
  sim.ExpectModal([&](SimModal& m) {
    shown = m.DialogId() == ids::kMainDialog;
    m.Window().Click(mainids::kQuit);
  });
  EXPECT_EQ(RunApplication(app), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(MainWindowTest, AMinimizedWindowPaintsItsIconCentred) {
  RunMain([&](SimWindow& w) {
    w.Minimize();
    w.Events().PaintEvent();
    w.Minimize(false);
    w.Events().PaintEvent();  // a window that is not minimized paints nothing of its own
    w.PressEscape();
  });
  // A 160 × 31 client area and a 32 × 32 icon: ((160 − 32 + 1) / 2, (31 − 32 + 1) / 2).
  EXPECT_THAT(sim.Calls(), Contains("DrawIcon 128 64 0"));
  // The list holds the calls of both paints. The check above would pass even if the second paint
  // drew too, so exactly one DrawIcon has to be counted.
  EXPECT_EQ(std::count_if(sim.Calls().begin(), sim.Calls().end(),
                          [](const std::string& c) { return c.rfind("DrawIcon", 0) == 0; }),
            1);
}

}  // namespace
}  // namespace tavrin::test
