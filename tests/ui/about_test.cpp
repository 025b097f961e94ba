// SPDX-License-Identifier: GPL-3.0-or-later
// The system menu's about item and the about box.
#include "resources/dialogs.h"
#include "ui_fixture.h"

namespace tavrin::test {
namespace {

using ::testing::Contains;

// Drives the about box through a simulated main window: system commands go in, and the recorded
// calls, box texts and application state are checked afterwards. The box is modal, so a test first
// queues a handler with ExpectModal and then sends the command; the handler runs while that
// command is still being processed. OpensAbout wraps this sequence for a single command id.
class AboutTest : public UiTest {
 protected:
  // Sends system command id; returns whether the about box opened (it is closed with OK).
  bool OpensAbout(SimWindow& w, unsigned id) {
    bool opened = false;
    sim.ExpectModal([&](SimModal& m) {
      opened = m.DialogId() == ids::kAboutDialog;
      m.Window().Click(ids::about::kOk);
    });
    w.Events().SysCommandEvent(id, 0);
    return opened;
  }
};

// The range is the sixteen ids that share 0x10 once the low four bits are dropped: 0x10 to 0x1F.
TEST_F(AboutTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
  RunMain([&](SimWindow& w) {
    for (unsigned id = 16; id <= 31; ++id) EXPECT_TRUE(OpensAbout(w, id)) << id;
    w.PressEscape();
  });
}

TEST_F(AboutTest, OtherSystemCommandsGoToTheDefaultHandling) {
  RunMain([&](SimWindow& w) {
    // The neighbours just outside the range on either side.
    for (unsigned id : {15u, 32u}) {
      // Cleared on each pass so that ElementsAre sees the calls of this id alone.
      sim.ClearCalls();
      w.Events().SysCommandEvent(id, 0);
      EXPECT_THAT(sim.Calls(), ElementsAre("DefaultSysCommand " + std::to_string(id)));
    }
    w.ChooseSystemMenuItem(SC_MINIMIZE);
    EXPECT_TRUE(w.IsIconic());
    w.PressEscape();
  });
}

TEST_F(AboutTest, JumpOpensTheHomePageEachTimeAndReportsAFailure) {
  RunMain([&](SimWindow& w) {
    sim.ExpectModal([&](SimModal& about) {
      SimWindow& box = about.Window();
      box.Click(ids::about::kJump);
      box.Click(ids::about::kJump);
      // The first two clicks succeed; from here on opening fails. The message box must be expected
      // before the click, as it appears during it.
      sim.SetOpenUrlResult(false);
      ExpectBox(texts::kJumpFailed);
      box.Click(ids::about::kJump);
      EXPECT_TRUE(box.IsShown());  // the box stays open in every case
      box.PressEscape();
    });
    w.ChooseSystemMenuItem(ids::kAboutCommand);
    w.PressEscape();
  });
  const std::string open = std::string("OpenUrl ") + resources::kHomePageUrl;
  // Two successes and one failure make three, so a failed attempt is recorded too and none is
  // retried or skipped.
  EXPECT_EQ(std::count(sim.Calls().begin(), sim.Calls().end(), open), 3);
  EXPECT_THAT(sim.BoxTexts(), ElementsAre(std::string(texts::kJumpFailed)));
}

TEST_F(AboutTest, ClosingTheAboutBoxChangesNothing) {
  RunMain([&](SimWindow& w) {
    const auto before = State().Standard();
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // three have different types and the braced list cannot be deduced.
    for (auto close :
         {+[](SimWindow& b) { b.Click(ids::about::kOk); }, +[](SimWindow& b) { b.PressEscape(); },
          +[](SimWindow& b) { b.CloseBox(); }}) {
      sim.ExpectModal([&](SimModal& about) { close(about.Window()); });
      w.ChooseSystemMenuItem(ids::kAboutCommand);
      EXPECT_TRUE(w.IsShown());
    }
    EXPECT_EQ(State().Standard(), before);
    // Opening and closing the box must not mark the settings as changed either.
    EXPECT_EQ(State().Modified(), 0);
    w.PressEscape();
  });
}

}  // namespace
}  // namespace tavrin::test
