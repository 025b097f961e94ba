// SPDX-License-Identifier: GPL-3.0-or-later
// Enter, Escape, the close button and the system menu, routed as the dialog framework expects:
// Enter presses the focused push button or else the default one, Escape and the close button give
// the cancel command, the system menu sends system commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "platform/qt/qt_text.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::Notification;

// Builds dialogs from templates, sends Qt key, close and context menu events to them, and compares
// what RecordingEvents collected with the expected notifications and system commands. KeyboardTest
// owns the recorder and the window; window_ is null until Open runs, so a test calls Open before
// PressOn. SystemMenuTest opens the window in its SetUp and adds a separator and an item to the
// system menu. The radio tests at the end build their own windows from the program's real
// templates and check which button has the focus after Tab or an arrow key.
class KeyboardTest : public ::testing::Test {
 protected:
  // Waits for activation, because setFocus in an inactive window takes effect only once that
  // window becomes active.
  void Open(const platform::DialogTemplate& tmpl = ProbeTemplate()) {
    window_ = MakeWindow(tmpl, events_);
    ShowAndActivate(*window_);
  }
  // The focus moves first, as it decides what Enter presses. keyClick delivers the key before it
  // returns, so a test can read events_ straight afterwards.
  void PressOn(int id, Qt::Key key) {
    QWidget* target = window_->Control(id);
    target->setFocus();
    QTest::keyClick(target, key);
  }
  // Gives the whole expected list, so that a comparison with events_.notified also fails on an
  // extra, missing or reordered notification.
  std::vector<std::pair<Notification, int>> Clicks(std::initializer_list<int> ids) const {
    std::vector<std::pair<Notification, int>> clicks;
    for (int id : ids) clicks.emplace_back(Notification::Clicked, id);
    return clicks;
  }

  // Declared before window_ and so destroyed after it, since the window reports to this object.
  RecordingEvents events_;
  std::unique_ptr<QtWindow> window_;
};

TEST_F(KeyboardTest, EnterPressesTheDefaultButtonFromAnyOtherControl) {
  Open();
  // Two edit fields, a radio button and a list box: none is a push button, so each Return goes to
  // kApply. The keypad key below makes the fifth click.
  for (int id : {probe::kTitle, probe::kNumber, probe::kA1, probe::kList}) {
    PressOn(id, Qt::Key_Return);
  }
  PressOn(probe::kTitle, Qt::Key_Enter);  // the keypad's Enter too
  EXPECT_EQ(events_.notified,
            Clicks({probe::kApply, probe::kApply, probe::kApply, probe::kApply, probe::kApply}));
}

TEST_F(KeyboardTest, EnterPressesTheFocusedPushButton) {
  Open();
  // Neither kOther nor IDCANCEL is the template's default button, so these clicks can come only
  // from the focus.
  PressOn(probe::kOther, Qt::Key_Return);
  PressOn(platform::IDCANCEL, Qt::Key_Return);
  PressOn(probe::kApply, Qt::Key_Return);
  EXPECT_EQ(events_.notified, Clicks({probe::kOther, IDCANCEL, probe::kApply}));
}

TEST_F(KeyboardTest, EnterDoesNothingWhileTheDefaultButtonIsDisabled) {
  Open();
  // The template also has an enabled OK button. Enter must not fall back to it when the default
  // button exists but is disabled.
  window_->Enable(probe::kApply, false);
  PressOn(probe::kTitle, Qt::Key_Return);
  EXPECT_TRUE(events_.notified.empty());
}

TEST_F(KeyboardTest, EnterGivesOkInADialogWithoutDefaultButton) {
  // This template still has an OK button, but only as an ordinary one, so the IDOK click comes
  // from the fallback and not from a default style.
  Open(ProbeTemplateWithoutDefault());
  PressOn(probe::kTitle, Qt::Key_Return);
  EXPECT_EQ(events_.notified, Clicks({IDOK}));
}

TEST_F(KeyboardTest, EscapeGivesCancelFromAnyControl) {
  Open();
  // kOther is a push button, yet Escape must not press it. The recorder does not end the dialog on
  // IDCANCEL, so one window takes all four keys.
  for (int id : {probe::kTitle, probe::kOther, probe::kA2, probe::kList}) {
    PressOn(id, Qt::Key_Escape);
  }
  EXPECT_EQ(events_.notified, Clicks({IDCANCEL, IDCANCEL, IDCANCEL, IDCANCEL}));
}

TEST_F(KeyboardTest, FocusedPushButtonTakesTheDefaultLook) {
  Open();
  auto* apply = qobject_cast<QPushButton*>(window_->Control(probe::kApply));
  auto* other = qobject_cast<QPushButton*>(window_->Control(probe::kOther));
  // Only the focus moves here, no key is sent. The default mark follows it to kOther and returns
  // to kApply as soon as an edit field has the focus.
  other->setFocus();
  EXPECT_TRUE(other->isDefault());
  EXPECT_FALSE(apply->isDefault());
  window_->Control(probe::kTitle)->setFocus();
  EXPECT_TRUE(apply->isDefault());
  EXPECT_FALSE(other->isDefault());
}

TEST_F(KeyboardTest, CloseButtonSendsTheCloseCommandAndItsDefaultIsCancel) {
  Open();
  // The recorder alone would only note the command. Handing it to DefaultSysCommand is what turns
  // SC_CLOSE into the IDCANCEL click.
  events_.onSysCommand = [this](unsigned command) { window_->DefaultSysCommand(command); };
  window_->Widget()->close();
  EXPECT_EQ(events_.sysCommands, std::vector<unsigned>{platform::SC_CLOSE});
  EXPECT_EQ(events_.notified, Clicks({IDCANCEL}));
  EXPECT_TRUE(window_->Widget()->isVisible()) << "only the program ends the dialog";
}

TEST_F(KeyboardTest, QtsOwnWaysToEndADialogDoNothing) {
  Open();
  // Each of these three calls would hide a plain QDialog at once. Here they must also stay silent,
  // or the program would see a cancel or OK that nobody gave.
  window_->Widget()->reject();
  window_->Widget()->accept();
  window_->Widget()->done(QDialog::Accepted);
  EXPECT_TRUE(window_->Widget()->isVisible());
  EXPECT_TRUE(events_.notified.empty());
}

// --- the system menu -----------------------------------------------------------------------------

class SystemMenuTest : public KeyboardTest {
 protected:
  // The separator appended here follows the one the menu already has, hence the two dashes in a
  // row in the first test below.
  void SetUp() override {
    Open();
    window_->AppendSystemMenuSeparator();
    window_->AppendSystemMenuItem(kAbout, "Tavrin のﾊﾞｰｼﾞｮﾝ情報(&A)...");
  }
  QMenu& Menu() const { return *window_->SystemMenu(); }
  // Finds an item by the command number in its data. Separators are skipped because their empty
  // data would read as 0. The result is null for a command the menu lacks, so callers ask only for
  // commands it has.
  QAction* Item(unsigned command) const {
    for (QAction* action : Menu().actions()) {
      if (!action->isSeparator() && action->data().toUInt() == command) return action;
    }
    return nullptr;
  }
  // Compares with this window's own menu, so another open popup does not count.
  bool MenuIsOpen() const { return QApplication::activePopupWidget() == &Menu(); }

  // Must differ from SC_MINIMIZE and SC_CLOSE, as Item tells the actions apart by this number
  // alone.
  static constexpr unsigned kAbout = 16;
};

TEST_F(SystemMenuTest, ListsMinimizeCloseASeparatorAndTheAppendedItems) {
  std::vector<std::string> items;
  for (QAction* action : Menu().actions()) {
    // The text is compared with its mnemonic mark, so "(&A)" has to arrive in the menu unchanged.
    items.push_back(action->isSeparator() ? "-" : ToUtf8(action->text()));
  }
  const std::vector<std::string> expected{"最小化", "閉じる", "-", "-",
                                          "Tavrin のﾊﾞｰｼﾞｮﾝ情報(&A)..."};
  EXPECT_EQ(items, expected);
}

TEST_F(SystemMenuTest, ItemsSendTheirSystemCommandsAfterTheMenuCloses) {
  // trigger() works without opening the menu. All three run before the event loop does, so the
  // commands queue up and must come out in the same order.
  for (unsigned command : {kAbout, platform::SC_MINIMIZE, platform::SC_CLOSE}) {
    Item(command)->trigger();
  }
  EXPECT_TRUE(events_.sysCommands.empty()) << "posted, as the menu is still closing";
  ASSERT_TRUE(SpinUntil([this] { return events_.sysCommands.size() == 3; }));
  const std::vector<unsigned> expected{kAbout, platform::SC_MINIMIZE, platform::SC_CLOSE};
  EXPECT_EQ(events_.sysCommands, expected);
}

TEST_F(SystemMenuTest, AltSpaceOpensIt) {
  window_->Control(probe::kTitle)->setFocus();
  QTest::keyClick(window_->Control(probe::kTitle), Qt::Key_Space, Qt::AltModifier);
  ASSERT_TRUE(SpinUntil([this] { return MenuIsOpen(); }));
  EXPECT_EQ(window_->GetText(probe::kTitle), "") << "the key does not type a space";
  Menu().close();
}

TEST_F(SystemMenuTest, MenuKeyAndShiftF10OpenItAtTheTopLeftAndItsLastItemOpensTheAboutBox) {
  // A key press has no pointer position, so the menu opens at the origin of the dialog's client
  // area, whichever control had the focus.
  const QPoint topLeft = window_->Widget()->mapToGlobal(QPoint(0, 0));
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
    for (int from : {probe::kOther, probe::kTitle, probe::kList}) {
      // Without this the wait for a command further down would end at once on the one left by the
      // round before.
      events_.sysCommands.clear();
      // The offscreen platform does not hand the activation back when the menu closes.
      window_->Widget()->activateWindow();
      ASSERT_TRUE(SpinUntil([this] { return QApplication::activeWindow() == window_->Widget(); }));
      window_->Control(from)->setFocus();
      QTest::keyClick(window_->Control(from), key, modifiers);
      ASSERT_TRUE(SpinUntil([this] { return MenuIsOpen(); })) << key << " from " << from;
      EXPECT_EQ(Menu().pos(), topLeft);
      QTest::keyClick(&Menu(), Qt::Key_Up);  // from the top round to the last item
      QTest::keyClick(&Menu(), Qt::Key_Return);
      // The command is posted, so it has to be awaited. Comparing the whole list then shows that
      // kAbout came alone.
      ASSERT_TRUE(SpinUntil([this] { return !events_.sysCommands.empty(); }));
      EXPECT_EQ(events_.sysCommands, std::vector<unsigned>{kAbout});
    }
  }
  EXPECT_EQ(window_->GetText(probe::kTitle), "");
}

TEST_F(SystemMenuTest, RightClickOnTheBackgroundOpensItButNotOnAControl) {
  QWidget* dialog = window_->Widget();
  QWidget* button = window_->Control(probe::kApply);
  const QPoint onButton = button->rect().center();
  // Qt passes a context menu event that a widget ignores on to its parent, so a click on the
  // button could still reach the dialog. The menu has to stay closed all the same.
  QContextMenuEvent onControl(QContextMenuEvent::Mouse, onButton, button->mapToGlobal(onButton));
  QApplication::sendEvent(window_->Control(probe::kApply), &onControl);
  EXPECT_FALSE(MenuIsOpen());

  // The label lets the click through to the background beneath it.
  const QPoint onLabel = window_->Control(probe::kLabel)->geometry().center();
  // geometry() is relative to the label's parent, so its centre serves as a position in the
  // dialog, which gets the event directly.
  QContextMenuEvent onBackground(QContextMenuEvent::Mouse, onLabel, dialog->mapToGlobal(onLabel));
  QApplication::sendEvent(dialog, &onBackground);
  ASSERT_TRUE(SpinUntil([this] { return MenuIsOpen(); }));
  Menu().close();
}

TEST_F(SystemMenuTest, DefaultMinimizeMinimizesTheWindow) {
  // Checked beforehand too, so that the later true value is the work of DefaultSysCommand.
  EXPECT_FALSE(window_->IsIconic());
  window_->DefaultSysCommand(platform::SC_MINIMIZE);
  EXPECT_TRUE(window_->IsIconic());
  window_->Widget()->showNormal();
}

TEST(SystemMenuWithoutMinimizeTest, GreysMinimizeOutWhereTheWindowHasNoMinimizeButton) {
  // Has a caption and a system menu but lacks kMinimizeBox, which the probe templates have. No
  // controls are needed, as only the menu is looked at.
  static constexpr platform::DialogTemplate kBox{
      902,
      "箱",
      {0, 0, 100, 50},
      "ＭＳ Ｐゴシック",
      9,
      platform::kCaption | platform::kSystemMenu | platform::kModalFrame,
      0,
      {}};
  RecordingEvents events;
  auto window = MakeWindow(kBox, events);
  // front() must not be called on an empty list. Minimize is the menu's first item, and it stays
  // listed but disabled.
  ASSERT_FALSE(window->SystemMenu()->actions().isEmpty());
  EXPECT_FALSE(window->SystemMenu()->actions().front()->isEnabled());
}

}  // namespace
}  // namespace tavrin::qt::test

namespace tavrin::qt::test {
namespace {

// --- radio groups ------------------------------------------------------------------------------

// Tab or Shift+Tab from a control next to a radio group, with one of its buttons checked.
struct RadioTabCase {
  const char* name;
  // The table stores the function and the test body calls it, so no template is fetched while the
  // table is initialised.
  const platform::DialogTemplate& (*dialog)();
  // Has the focus when the key is pressed, so it must be the group's neighbour in the tab order,
  // before it for Tab and after it for Shift+Tab.
  int from;
  bool backwards;  // Shift+Tab
  // The button the key must land on, whatever its place in the group.
  int checked;
  int other;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failure message would show the
// struct as raw bytes.
void PrintTo(const RadioTabCase& c, std::ostream* os) { *os << c.name; }

namespace mainids = ids::main;
namespace editids = ids::edit;

// The forward cases come in pairs with either button checked, so a Tab that went to a fixed button
// would fail one of each pair. From kEntryTitle, for example, it must reach kClockTimeRadio in the
// first case and kDurationRadio in the second.
const RadioTabCase kRadioTabCases[] = {
    {"MainClockChecked", resources::MainDialogTemplate, mainids::kEntryTitle, false,
     mainids::kClockTimeRadio, mainids::kDurationRadio},
    {"MainDurationChecked", resources::MainDialogTemplate, mainids::kEntryTitle, false,
     mainids::kDurationRadio, mainids::kClockTimeRadio},
    {"MainBackClock", resources::MainDialogTemplate, mainids::kEntryHours, true,
     mainids::kClockTimeRadio, mainids::kDurationRadio},
    {"MainBackDuration", resources::MainDialogTemplate, mainids::kEntryHours, true,
     mainids::kDurationRadio, mainids::kClockTimeRadio},
    {"EditorModeClock", resources::StandardEditDialogTemplate, editids::kEditRows[1].title, false,
     editids::kEditRows[1].clock, editids::kEditRows[1].duration},
    {"EditorModeDuration", resources::StandardEditDialogTemplate, editids::kEditRows[1].title,
     false, editids::kEditRows[1].duration, editids::kEditRows[1].clock},
    {"EditorUseYes", resources::StandardEditDialogTemplate, editids::kEditRows[1].seconds, false,
     editids::kEditRows[1].use, editids::kEditRows[1].notUse},
    {"EditorUseNo", resources::StandardEditDialogTemplate, editids::kEditRows[1].seconds, false,
     editids::kEditRows[1].notUse, editids::kEditRows[1].use},
    {"EditorBackUseNo", resources::StandardEditDialogTemplate, editids::kEditRows[2].title, true,
     editids::kEditRows[1].notUse, editids::kEditRows[1].use},
    {"EditorBackModeDuration", resources::StandardEditDialogTemplate, editids::kEditRows[1].hours,
     true, editids::kEditRows[1].duration, editids::kEditRows[1].clock},
    {"EditorLastRowBackUseNo", resources::StandardEditDialogTemplate, editids::kOk, true,
     editids::kEditRows[4].notUse, editids::kEditRows[4].use},
};

class RadioTabTest : public ::testing::TestWithParam<RadioTabCase> {
 protected:
  RecordingEvents events_;
};

TEST_P(RadioTabTest, LandsOnTheCheckedButton) {
  const RadioTabCase& c = GetParam();
  auto window = MakeWindow(c.dialog(), events_);
  // With only one SetCheck, a tab stop stuck on the first button ever checked would go unnoticed.
  window->SetCheck(c.other, platform::BST_CHECKED);  // the program changes its mind once
  window->SetCheck(c.checked, platform::BST_CHECKED);
  ShowAndActivate(*window);
  window->Control(c.from)->setFocus();
  // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the same pair is sent here.
  QTest::keyClick(window->Control(c.from), c.backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                  c.backwards ? Qt::ShiftModifier : Qt::NoModifier);
  EXPECT_EQ(QApplication::focusWidget(), window->Control(c.checked));
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Groups, RadioTabTest, ::testing::ValuesIn(kRadioTabCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RadioArrowTest, ArrowsMoveAndCheckWithinTheGroupAndTabFollows) {
  RecordingEvents events;
  auto window = MakeWindow(resources::MainDialogTemplate(), events);
  window->SetCheck(mainids::kClockTimeRadio, platform::BST_CHECKED);
  ShowAndActivate(*window);
  QWidget* clock = window->Control(mainids::kClockTimeRadio);
  clock->setFocus();
  // One arrow key has to move the focus, move the check and notify exactly once, as a click would.
  QTest::keyClick(clock, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), window->Control(mainids::kDurationRadio));
  EXPECT_EQ(window->GetCheck(mainids::kDurationRadio), platform::BST_CHECKED);
  EXPECT_EQ(window->GetCheck(mainids::kClockTimeRadio), platform::BST_UNCHECKED);
  EXPECT_EQ(events.Count(platform::Notification::Clicked, mainids::kDurationRadio), 1);
  // Out of the group and back: Tab comes back to the button now checked.
  QWidget* hours = window->Control(mainids::kEntryHours);
  hours->setFocus();
  // This time the check was moved by the arrow key and not by SetCheck, and the tab stop must have
  // followed it as well.
  QTest::keyClick(hours, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), window->Control(mainids::kDurationRadio));
}

}  // namespace
}  // namespace tavrin::qt::test
