// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_dialog.h"

namespace tavrin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using DialogTest = SimTest;

// The map holds two entries for kAction, and the single "action" line shows that the search stops
// at the first. "first changed to 0" comes before the clicks, from the data exchange that fills
// the fields on opening.
TEST_F(DialogTest, MessageMapRunsTheFirstMatchingEntryOnly) {
  TestDialog dialog;
  Run(dialog, [](sim::SimModal& m) {
    m.Window().Click(kAction);
    m.Window().Click(IDCANCEL);
  });
  EXPECT_THAT(dialog.log, ElementsAre("first changed to 0", "action", "cancel"));
}

// IDOK has no map entry and IDCANCEL reaches the OnCancel override, so these results come from the
// base class handling. Escape and the close box both end as IDCANCEL.
TEST_F(DialogTest, UnmappedOkAndCancelEndTheDialog) {
  TestDialog ok, cancel, escape, closeBox;
  EXPECT_EQ(Run(ok, [](sim::SimModal& m) { m.Window().Click(IDOK); }), IDOK);
  EXPECT_EQ(Run(cancel, [](sim::SimModal& m) { m.Window().Click(IDCANCEL); }), IDCANCEL);
  EXPECT_EQ(Run(escape, [](sim::SimModal& m) { m.Window().PressEscape(); }), IDCANCEL);
  // The close box is a system command; the mapped handler passes it on to the default handling,
  // which turns it into the cancel command.
  EXPECT_EQ(Run(closeBox, [](sim::SimModal& m) { m.Window().CloseBox(); }), IDCANCEL);
  // The order matters: the system command is logged before the handler calls Default(), and the
  // cancel that follows from it is logged after.
  EXPECT_THAT(closeBox.log, ElementsAre("first changed to 0",
                                        "syscommand " + std::to_string(SC_CLOSE), "cancel"));
}

// kAction carries kDefaultButton and its handler leaves the dialog open, so the script can go on
// to the second Enter. That one presses OK and not the default button, which is why "action"
// appears once.
TEST_F(DialogTest, EnterPressesTheFocusedButtonElseTheDefaultOne) {
  TestDialog dialog;
  const int result = Run(dialog, [](sim::SimModal& m) {
    sim::SimWindow& w = m.Window();
    w.Type(kFirstNumber, "5");
    w.PressEnter();    // focus in an edit: the default button
    w.SetFocus(IDOK);  // as Tab would
    w.PressEnter();    // focus on OK
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_THAT(dialog.log, ElementsAre("first changed to 0", "first changed to 5", "action"));
}

TEST_F(DialogTest, ChangeNotificationOnlyWhenTheTextDiffers) {
  TestDialog dialog;
  Run(dialog, [&](sim::SimModal& m) {
    // The initial exchange wrote "0" once.
    EXPECT_THAT(dialog.log, ElementsAre("first changed to 0"));
    dialog.log.clear();
    dialog.UpdateData(false);  // same values: nothing changes, nothing is raised
    // Typing the text already shown counts as no change, just like the exchange above.
    m.Window().Type(kFirstNumber, "0");
    EXPECT_THAT(dialog.log, IsEmpty());
    m.Window().Type(kFirstNumber, "42");
    dialog.first = 7;
    // The field shows 42 when 7 is written, so the program's own write raises a notification as
    // typing does.
    dialog.UpdateData(false);
    EXPECT_THAT(dialog.log, ElementsAre("first changed to 42", "first changed to 7"));
    m.Window().Click(IDCANCEL);
  });
}

// A and C carry kGroup, which splits the buttons into A-B and C-D. Clicking B therefore clears A
// but leaves D checked.
TEST_F(DialogTest, RadioButtonsClearOnlyTheirOwnGroup) {
  TestDialog dialog;
  Run(dialog, [](sim::SimModal& m) {
    sim::SimWindow& w = m.Window();
    w.Click(kRadioA);
    w.Click(kRadioD);
    EXPECT_EQ(w.GetCheck(kRadioA), BST_CHECKED);
    EXPECT_EQ(w.GetCheck(kRadioD), BST_CHECKED);
    w.Click(kRadioB);
    EXPECT_EQ(w.GetCheck(kRadioA), BST_UNCHECKED);
    EXPECT_EQ(w.GetCheck(kRadioB), BST_CHECKED);
    EXPECT_EQ(w.GetCheck(kRadioD), BST_CHECKED);
    w.Click(IDCANCEL);
  });
}

// The field starts at "0", so with the range 0 to 23 a step down wraps to 23 and a step up returns
// to 0.
TEST_F(DialogTest, UpDownWrapsAndWritesItsBuddy) {
  TestDialog dialog;
  Run(dialog, [](sim::SimModal& m) {
    sim::SimWindow& w = m.Window();
    w.SetUpDownRange(kSpin, 0, 23);
    w.StepUpDown(kSpin, -1);
    EXPECT_EQ(w.GetText(kFirstNumber), "23");
    w.StepUpDown(kSpin, +1);
    EXPECT_EQ(w.GetText(kFirstNumber), "0");
    w.Type(kFirstNumber, "7");
    w.StepUpDown(kSpin, +1);  // steps from what the buddy shows
    EXPECT_EQ(w.GetText(kFirstNumber), "8");
    w.Click(IDCANCEL);
  });
}

// Input is refused whole: "1a" leaves "0", not "1". The title takes half-width katakana, which
// code page 932 has, but not Hangul, which it lacks. Typing into a read-only field or clicking a
// disabled button is a script error, not a silent no-op.
TEST_F(DialogTest, FieldsRefuseWhatTheRealOnesRefuse) {
  TestDialog dialog;
  Run(dialog, [](sim::SimModal& m) {
    sim::SimWindow& w = m.Window();
    w.Type(kFirstNumber, "1a");
    EXPECT_EQ(w.GetText(kFirstNumber), "0");
    w.Type(kTitle, "한");
    EXPECT_EQ(w.GetText(kTitle), "");
    w.Type(kTitle, "ﾊﾞｰｼﾞｮﾝ");
    EXPECT_EQ(w.GetText(kTitle), "ﾊﾞｰｼﾞｮﾝ");
    EXPECT_THROW(w.Type(kReadOnly, "x"), sim::SimScriptError);
    w.Enable(kAction, false);
    EXPECT_THROW(w.Click(kAction), sim::SimScriptError);
    w.Click(IDCANCEL);
  });
}

TEST_F(DialogTest, ListInsertsWithoutSortingAndDeletesShiftTheSelection) {
  TestDialog dialog;
  Run(dialog, [&](sim::SimModal& m) {
    sim::SimWindow& w = m.Window();
    dialog.ListInsertString(kList, -1, "b");
    dialog.ListInsertString(kList, -1, "a");
    EXPECT_EQ(dialog.ListInsertString(kList, 1, "c"), 1);
    EXPECT_EQ(dialog.ListInsertString(kList, 4, "x"), LB_ERR);
    EXPECT_THAT(w.ListLines(kList), ElementsAre("b", "c", "a"));
    EXPECT_EQ(dialog.ListGetCurSel(kList), LB_ERR);
    w.SelectLine(kList, 2);
    dialog.ListDeleteString(kList, 0);
    EXPECT_EQ(dialog.ListGetCurSel(kList), 1);
    dialog.ListDeleteString(kList, 1);
    EXPECT_EQ(dialog.ListGetCurSel(kList), LB_ERR);
    EXPECT_THAT(w.ListLines(kList), ElementsAre("c"));
    w.Click(IDCANCEL);
  });
}

TEST_F(DialogTest, TheUserCannotReachAWindowUnderAModal) {
  TestDialog dialog;
  Run(dialog, [&](sim::SimModal& m) {
    sim::SimWindow& w = m.Window();
    // The step for the box must be queued before MessageBox is called, because that call runs it
    // and returns once the box is closed.
    sim.ExpectModal([&](sim::SimModal& box) {
      EXPECT_THROW(w.Click(kAction), sim::SimScriptError);
      box.Press(IDOK);
    });
    dialog.MessageBox("over the dialog");
    w.Click(IDCANCEL);
  });
  EXPECT_THAT(dialog.log, ElementsAre("first changed to 0", "cancel"));
}

// The first call uses up its step and fails because the step closes nothing. The second then finds
// the queue empty. In the third, an answer queued for a message box does not serve for a dialog.
TEST_F(DialogTest, AScriptThatLeavesAModalOpenOrIsMissingFailsLoudly) {
  TestDialog dialog;
  sim.ExpectModal([](sim::SimModal&) {});
  EXPECT_THROW(dialog.DoModal(), sim::SimScriptError);
  EXPECT_THROW(dialog.DoModal(), sim::SimScriptError);  // no step queued at all
  EXPECT_THROW(sim.AnswerNextBox(IDYES); dialog.DoModal(), sim::SimScriptError);
}

TEST_F(DialogTest, BoxesOfferOnlyTheirButtonsAndAnswerEscapeByType) {
  struct Case {
    unsigned type;
    int escapeResult;  // 0: Escape does nothing
  };
  for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_YESNOCANCEL | MB_ICONEXCLAMATION, IDCANCEL},
                        Case{MB_YESNO | MB_ICONWARNING, 0}}) {
    TestDialog dialog;
    int answer = -1;
    Run(dialog, [&](sim::SimModal& m) {
      sim.ExpectModal([&](sim::SimModal& box) {
        EXPECT_EQ(box.Caption(), "tavrin");
        box.PressEscape();
        // For MB_YESNO the box is still open here: it has no Cancel button, so pressing one is an
        // error and IDNO has to close it.
        if (!box.Closed()) {
          EXPECT_THROW(box.Press(IDCANCEL), sim::SimScriptError);
          box.Press(IDNO);
        }
      });
      answer = dialog.MessageBox("question", c.type);
      m.Window().Click(IDCANCEL);
    });
    EXPECT_EQ(answer, c.escapeResult == 0 ? IDNO : c.escapeResult) << "type " << c.type;
  }
}

}  // namespace
}  // namespace tavrin::test
