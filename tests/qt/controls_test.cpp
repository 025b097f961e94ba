// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of an open window, addressed by id: change notifications of edits, clicks, radio
// groups, the up-down control and its buddy, progress bars and list boxes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <limits>

#include "platform/qt/up_down.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

using platform::BST_CHECKED;
using platform::BST_UNCHECKED;
using platform::Notification;

// Gives each test a fresh window built from the probe template. Tests act on it either with
// QTest's mouse and key events, as a user would, or through the window's calls by id, as the
// program would. They then compare the texts, checks and positions with the notifications gathered
// in events_.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = MakeWindow(ProbeTemplate(), events_);
    ShowAndActivate(*window_);
  }
  template <class W>
  W* Widget(int id) const {
    // Null when the control is of another class. Tests use the result unchecked, so W must match
    // the template.
    return qobject_cast<W*>(window_->Control(id));
  }
  // A running total since the window was made, not since the last call, so tests compare against
  // growing counts or take a baseline first.
  int Changes(int id) const { return events_.Count(Notification::EditChange, id); }

  RecordingEvents events_;
  // Declared after events_ and so destroyed before it: the window was built with events_ and must
  // not outlive it.
  std::unique_ptr<QtWindow> window_;
};

TEST_F(ControlsTest, EditNotifiesEachChangeTypedOrWritten) {
  QLineEdit* title = Widget<QLineEdit>(probe::kTitle);
  title->setFocus();
  // keyClicks sends one key at a time, so two letters make two changes. A text written in one
  // call, as below, makes one, however long it is.
  QTest::keyClicks(title, "ab");
  EXPECT_EQ(Changes(probe::kTitle), 2);
  EXPECT_EQ(window_->GetText(probe::kTitle), "ab");

  window_->SetText(probe::kTitle, "タイマー");
  EXPECT_EQ(Changes(probe::kTitle), 3);
  EXPECT_EQ(window_->GetText(probe::kTitle), "タイマー");

  QTest::keyClick(title, Qt::Key_Backspace);
  EXPECT_EQ(Changes(probe::kTitle), 4);
}

TEST_F(ControlsTest, EditDoesNotNotifyWhenTheTextStaysTheSame) {
  window_->SetText(probe::kNumber, "0");
  ASSERT_EQ(Changes(probe::kNumber), 1);
  window_->SetText(probe::kNumber, "0");
  EXPECT_EQ(Changes(probe::kNumber), 1);
  // Typing over the selection with the same text changes nothing either.
  QLineEdit* number = Widget<QLineEdit>(probe::kNumber);
  number->selectAll();
  QTest::keyClicks(number, "0");
  EXPECT_EQ(Changes(probe::kNumber), 1);
  // The whole record is counted too: that single change is the only notification of any kind.
  EXPECT_EQ(events_.notified.size(), 1u);
}

TEST_F(ControlsTest, ReadOnlyFieldNotifiesWhatTheProgramWrites) {
  window_->SetText(probe::kStatus, "スタートしました。");
  // Clearing the field is a change like any other, so two writes give two notifications.
  window_->SetText(probe::kStatus, "");
  EXPECT_EQ(Changes(probe::kStatus), 2);
  EXPECT_TRUE(Widget<QLineEdit>(probe::kStatus)->isReadOnly());
}

TEST_F(ControlsTest, ButtonsNotifyClicksWithTheirIds) {
  QTest::mouseClick(window_->Control(probe::kApply), Qt::LeftButton);
  QTest::mouseClick(window_->Control(probe::kA2), Qt::LeftButton);
  QTest::mouseClick(window_->Control(platform::IDOK), Qt::LeftButton);
  const std::vector<std::pair<Notification, int>> expected{{Notification::Clicked, probe::kApply},
                                                           {Notification::Clicked, probe::kA2},
                                                           {Notification::Clicked, platform::IDOK}};
  // Compares the full list, so a notification too many or out of order fails as well as a missing
  // one.
  EXPECT_EQ(events_.notified, expected);
}

TEST_F(ControlsTest, DisabledButtonTakesNoClick) {
  window_->Enable(probe::kApply, false);
  EXPECT_FALSE(window_->IsEnabled(probe::kApply));
  QTest::mouseClick(window_->Control(probe::kApply), Qt::LeftButton);
  EXPECT_TRUE(events_.notified.empty());
  window_->Enable(probe::kApply, true);
  EXPECT_TRUE(window_->IsEnabled(probe::kApply));
}

TEST_F(ControlsTest, RadioGroupsRunFromOneGroupStartToTheNext) {
  QTest::mouseClick(window_->Control(probe::kA1), Qt::LeftButton);
  QTest::mouseClick(window_->Control(probe::kB2), Qt::LeftButton);
  EXPECT_EQ(window_->GetCheck(probe::kA1), BST_CHECKED);
  EXPECT_EQ(window_->GetCheck(probe::kB2), BST_CHECKED);

  QTest::mouseClick(window_->Control(probe::kA2), Qt::LeftButton);
  EXPECT_EQ(window_->GetCheck(probe::kA1), BST_UNCHECKED);
  EXPECT_EQ(window_->GetCheck(probe::kA2), BST_CHECKED);
  // Only A1 was cleared by the click on A2. B2 keeps its check because it lies past the next
  // group's start.
  EXPECT_EQ(window_->GetCheck(probe::kB2), BST_CHECKED) << "the other group is left alone";
}

TEST_F(ControlsTest, ProgramChecksAndClearsRadioButtonsWithoutNotifying) {
  window_->SetCheck(probe::kA1, BST_CHECKED);
  EXPECT_EQ(window_->GetCheck(probe::kA1), BST_CHECKED);
  window_->SetCheck(probe::kA2, BST_CHECKED);
  // Exclusivity holds for the program's writes too: checking A2 clears A1 without a call for it.
  EXPECT_EQ(window_->GetCheck(probe::kA1), BST_UNCHECKED);
  // Even the checked button of a group can be cleared, leaving none checked.
  window_->SetCheck(probe::kA2, BST_UNCHECKED);
  EXPECT_EQ(window_->GetCheck(probe::kA2), BST_UNCHECKED);
  EXPECT_EQ(window_->GetCheck(probe::kA1), BST_UNCHECKED);
  EXPECT_TRUE(events_.notified.empty());
  // And the group is still exclusive afterwards.
  QTest::mouseClick(window_->Control(probe::kA1), Qt::LeftButton);
  // A Qt button in an exclusive group cannot simply be unchecked. Clearing one has to get round
  // that, and this second click shows that the group still clears A1 afterwards.
  QTest::mouseClick(window_->Control(probe::kA2), Qt::LeftButton);
  EXPECT_EQ(window_->GetCheck(probe::kA1), BST_UNCHECKED);
}

// --- the up-down control -------------------------------------------------------------------------

class UpDownTest : public ControlsTest {
 protected:
  void SetUp() override {
    // The base must run first, since it creates the window whose range is set here. With 0 to 3,
    // both ends are a few clicks away.
    ControlsTest::SetUp();
    window_->SetUpDownRange(probe::kSpin, 0, 3);
  }
  UpDownControl& Spin() const { return *Widget<UpDownControl>(probe::kSpin); }
  void ClickArrow(int direction) const {
    const QRect area = Spin().rect();
    // Aims two pixels inside the top edge for a step up, or inside the bottom edge for a step
    // down, so the click lands on the right arrow whatever the control's height.
    const QPoint at(area.center().x(), direction > 0 ? area.top() + 2 : area.bottom() - 2);
    QTest::mouseClick(&Spin(), Qt::LeftButton, Qt::NoModifier, at);
  }
};

TEST_F(UpDownTest, WritesItsPositionIntoTheBuddyAndWrapsAtBothEnds) {
  struct Case {
    const char* before;
    int direction;
    const char* after;
  };
  const Case cases[] = {
      {"0", +1, "1"}, {"2", +1, "3"}, {"3", +1, "0"},  // over the top to the bottom
      {"1", -1, "0"}, {"0", -1, "3"},                  // under the bottom to the top
  };
  for (const Case& c : cases) {
    // The start is written as text, so each case also relies on the control reading its buddy
    // before it steps: "3" and up gives "0".
    window_->SetText(probe::kNumber, c.before);
    ClickArrow(c.direction);
    EXPECT_EQ(window_->GetText(probe::kNumber), c.after) << c.before << " " << c.direction;
  }
}

TEST_F(UpDownTest, StepsFromItsOwnPositionWhenTheBuddyHoldsNoNumberInRange) {
  window_->SetText(probe::kNumber, "2");
  ClickArrow(+1);
  ASSERT_EQ(window_->GetText(probe::kNumber), "3");
  // None of these is a number from 0 to 3, so the step down starts from the control's own
  // position, 3, and writes "2".
  for (const char* text : {"", "9", "x"}) {
    window_->SetText(probe::kNumber, text);
    ClickArrow(-1);
    EXPECT_EQ(window_->GetText(probe::kNumber), "2") << '"' << text << '"';
    // Brings the position back to 3 for the next text. The control must take this up as it is
    // written, with no click between, or the next step would go from 2 to 1.
    window_->SetText(probe::kNumber, "3");
  }
}

TEST_F(UpDownTest, EachStepNotifiesTheBuddyOnce) {
  window_->SetText(probe::kNumber, "1");
  // Writing "1" was itself a change, so the step is counted from here.
  const int before = Changes(probe::kNumber);
  ClickArrow(+1);
  EXPECT_EQ(Changes(probe::kNumber), before + 1);
}

TEST_F(UpDownTest, ArrowKeysInTheBuddyStepIt) {
  QLineEdit* number = Widget<QLineEdit>(probe::kNumber);
  window_->SetText(probe::kNumber, "3");
  number->setFocus();
  // Up wraps from 3 to 0. The two Down keys then go to 3, by wrapping back, and to 2.
  QTest::keyClick(number, Qt::Key_Up);
  EXPECT_EQ(window_->GetText(probe::kNumber), "0");
  QTest::keyClick(number, Qt::Key_Down);
  QTest::keyClick(number, Qt::Key_Down);
  EXPECT_EQ(window_->GetText(probe::kNumber), "2");
}

TEST_F(UpDownTest, ClickPutsTheFocusIntoTheBuddy) {
  // Puts the focus elsewhere first, so the check below cannot pass on a focus the buddy already
  // had.
  window_->Control(probe::kApply)->setFocus();
  ClickArrow(+1);
  EXPECT_TRUE(window_->Control(probe::kNumber)->hasFocus());
}

// --- progress bars and list boxes --------------------------------------------------------------

TEST_F(ControlsTest, ProgressBarTakesThirtyTwoBitRangesAndClampsItsPosition) {
  QProgressBar* bar = Widget<QProgressBar>(probe::kBar);
  EXPECT_FALSE(bar->isTextVisible());
  EXPECT_EQ(bar->orientation(), Qt::Horizontal);
  EXPECT_EQ(Widget<QProgressBar>(probe::kVerticalBar)->orientation(), Qt::Vertical);

  window_->SetProgressRange(probe::kBar, 0, 86400000);
  window_->SetProgressPos(probe::kBar, 43200000);
  EXPECT_EQ(bar->maximum(), 86400000);
  EXPECT_EQ(bar->value(), 43200000);
  // QProgressBar ignores a value outside its range, so without clamping the bar would stay at
  // 43200000 here.
  window_->SetProgressPos(probe::kBar, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(bar->value(), 86400000);
  window_->SetProgressPos(probe::kBar, -5);
  EXPECT_EQ(bar->value(), 0);
  // A new range keeps the position inside it.
  window_->SetProgressPos(probe::kBar, 500);
  // QProgressBar resets itself when a new range leaves its value outside. The position has to be
  // carried over, and 500 becomes 100.
  window_->SetProgressRange(probe::kBar, 0, 100);
  EXPECT_EQ(bar->value(), 100);
}

TEST_F(ControlsTest, EmptyProgressRangeShowsAnEmptyBarNotABusyOne) {
  QProgressBar* bar = Widget<QProgressBar>(probe::kBar);
  // Qt draws a bar with minimum and maximum both 0 as a busy indicator, so the widget must be
  // given a range that is not empty, with its value at the bottom.
  window_->SetProgressRange(probe::kBar, 0, 0);
  EXPECT_LT(bar->minimum(), bar->maximum());
  EXPECT_EQ(bar->value(), bar->minimum());
}

TEST_F(ControlsTest, ListBoxInsertsWhereToldAndNeverSorts) {
  QListWidget* list = Widget<QListWidget>(probe::kList);
  EXPECT_EQ(window_->ListInsert(probe::kList, -1, "c"), 0);
  EXPECT_EQ(window_->ListInsert(probe::kList, -1, "a"), 1);
  // Index -1 appends, while 1 goes before the line now there and pushes "a" down to 2. Index 7
  // lies past the end of three lines and is refused.
  EXPECT_EQ(window_->ListInsert(probe::kList, 1, "b"), 1);
  EXPECT_EQ(window_->ListInsert(probe::kList, 7, "x"), platform::LB_ERR);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "c");
  EXPECT_EQ(list->item(1)->text(), "b");
  EXPECT_EQ(list->item(2)->text(), "a");
}

TEST_F(ControlsTest, ListBoxSelectionFollowsInsertsAndDeletes) {
  QListWidget* list = Widget<QListWidget>(probe::kList);
  for (const char* line : {"a", "b", "c"}) window_->ListInsert(probe::kList, -1, line);
  EXPECT_EQ(window_->ListGetCurSel(probe::kList), platform::LB_ERR);

  // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and not
  // to the list itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(window_->ListGetCurSel(probe::kList), 1);
  window_->ListDelete(probe::kList, 0);
  EXPECT_EQ(window_->ListGetCurSel(probe::kList), 0) << "b moved up";
  // Takes out "b", the selected line. "c" moves up to index 0 but must not inherit the selection.
  window_->ListDelete(probe::kList, 0);
  EXPECT_EQ(window_->ListGetCurSel(probe::kList), platform::LB_ERR) << "the selected line went";
  window_->ListDelete(probe::kList, 5);  // nothing there
  EXPECT_EQ(list->count(), 1);
  window_->ListReset(probe::kList);
  EXPECT_EQ(list->count(), 0);
}

TEST_F(ControlsTest, UnknownIdIsReportedAndChangesNothing) {
  // No control has this id. Writes are dropped, and reads give an empty text or false.
  window_->SetText(4711, "x");
  EXPECT_EQ(window_->GetText(4711), "");
  EXPECT_FALSE(window_->IsEnabled(4711));
  EXPECT_EQ(window_->ListGetCurSel(probe::kTitle), platform::LB_ERR) << "not a list box";
  EXPECT_TRUE(events_.notified.empty());
}

}  // namespace
}  // namespace tavrin::qt::test
