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
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::Notification;

class KeyboardTest : public ::testing::Test {
 protected:
  void Open(const platform::DialogTemplate& tmpl = ProbeTemplate()) {
    window_ = MakeWindow(tmpl, events_);
    ShowAndActivate(*window_);
  }
  void PressOn(int id, Qt::Key key) {
    QWidget* target = window_->Control(id);
    target->setFocus();
    QTest::keyClick(target, key);
  }
  std::vector<std::pair<Notification, int>> Clicks(std::initializer_list<int> ids) const {
    std::vector<std::pair<Notification, int>> clicks;
    for (int id : ids) clicks.emplace_back(Notification::Clicked, id);
    return clicks;
  }

  RecordingEvents events_;
  std::unique_ptr<QtWindow> window_;
};

TEST_F(KeyboardTest, EnterPressesTheDefaultButtonFromAnyOtherControl) {
  Open();
  for (int id : {probe::kTitle, probe::kNumber, probe::kA1, probe::kList}) {
    PressOn(id, Qt::Key_Return);
  }
  PressOn(probe::kTitle, Qt::Key_Enter);  // the keypad's Enter too
  EXPECT_EQ(events_.notified,
            Clicks({probe::kApply, probe::kApply, probe::kApply, probe::kApply, probe::kApply}));
}

TEST_F(KeyboardTest, EnterPressesTheFocusedPushButton) {
  Open();
  PressOn(probe::kOther, Qt::Key_Return);
  PressOn(platform::IDCANCEL, Qt::Key_Return);
  PressOn(probe::kApply, Qt::Key_Return);
  EXPECT_EQ(events_.notified, Clicks({probe::kOther, IDCANCEL, probe::kApply}));
}

TEST_F(KeyboardTest, EnterDoesNothingWhileTheDefaultButtonIsDisabled) {
  Open();
  window_->Enable(probe::kApply, false);
  PressOn(probe::kTitle, Qt::Key_Return);
  EXPECT_TRUE(events_.notified.empty());
}

TEST_F(KeyboardTest, EnterGivesOkInADialogWithoutDefaultButton) {
  Open(ProbeTemplateWithoutDefault());
  PressOn(probe::kTitle, Qt::Key_Return);
  EXPECT_EQ(events_.notified, Clicks({IDOK}));
}

TEST_F(KeyboardTest, EscapeGivesCancelFromAnyControl) {
  Open();
  for (int id : {probe::kTitle, probe::kOther, probe::kA2, probe::kList}) {
    PressOn(id, Qt::Key_Escape);
  }
  EXPECT_EQ(events_.notified, Clicks({IDCANCEL, IDCANCEL, IDCANCEL, IDCANCEL}));
}

TEST_F(KeyboardTest, FocusedPushButtonTakesTheDefaultLook) {
  Open();
  auto* apply = qobject_cast<QPushButton*>(window_->Control(probe::kApply));
  auto* other = qobject_cast<QPushButton*>(window_->Control(probe::kOther));
  other->setFocus();
  EXPECT_TRUE(other->isDefault());
  EXPECT_FALSE(apply->isDefault());
  window_->Control(probe::kTitle)->setFocus();
  EXPECT_TRUE(apply->isDefault());
  EXPECT_FALSE(other->isDefault());
}

TEST_F(KeyboardTest, CloseButtonSendsTheCloseCommandAndItsDefaultIsCancel) {
  Open();
  events_.onSysCommand = [this](unsigned command) { window_->DefaultSysCommand(command); };
  window_->Widget()->close();
  EXPECT_EQ(events_.sysCommands, std::vector<unsigned>{platform::SC_CLOSE});
  EXPECT_EQ(events_.notified, Clicks({IDCANCEL}));
  EXPECT_TRUE(window_->Widget()->isVisible()) << "only the program ends the dialog";
}

TEST_F(KeyboardTest, QtsOwnWaysToEndADialogDoNothing) {
  Open();
  window_->Widget()->reject();
  window_->Widget()->accept();
  window_->Widget()->done(QDialog::Accepted);
  EXPECT_TRUE(window_->Widget()->isVisible());
  EXPECT_TRUE(events_.notified.empty());
}

// --- the system menu -----------------------------------------------------------------------------

class SystemMenuTest : public KeyboardTest {
 protected:
  void SetUp() override {
    Open();
    window_->AppendSystemMenuSeparator();
    window_->AppendSystemMenuItem(kAbout, "Tavrin のﾊﾞｰｼﾞｮﾝ情報(&A)...");
  }
  QMenu& Menu() const { return *window_->SystemMenu(); }
  QAction* Item(unsigned command) const {
    for (QAction* action : Menu().actions()) {
      if (!action->isSeparator() && action->data().toUInt() == command) return action;
    }
    return nullptr;
  }
  bool MenuIsOpen() const { return QApplication::activePopupWidget() == &Menu(); }

  static constexpr unsigned kAbout = 16;
};

TEST_F(SystemMenuTest, ListsMinimizeCloseASeparatorAndTheAppendedItems) {
  std::vector<std::string> items;
  for (QAction* action : Menu().actions()) {
    items.push_back(action->isSeparator() ? "-" : ToUtf8(action->text()));
  }
  const std::vector<std::string> expected{"最小化", "閉じる", "-", "-",
                                          "Tavrin のﾊﾞｰｼﾞｮﾝ情報(&A)..."};
  EXPECT_EQ(items, expected);
}

TEST_F(SystemMenuTest, ItemsSendTheirSystemCommandsAfterTheMenuCloses) {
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

TEST_F(SystemMenuTest, RightClickOnTheBackgroundOpensItButNotOnAControl) {
  QWidget* dialog = window_->Widget();
  QWidget* button = window_->Control(probe::kApply);
  const QPoint onButton = button->rect().center();
  QContextMenuEvent onControl(QContextMenuEvent::Mouse, onButton, button->mapToGlobal(onButton));
  QApplication::sendEvent(window_->Control(probe::kApply), &onControl);
  EXPECT_FALSE(MenuIsOpen());

  // The label lets the click through to the background beneath it.
  const QPoint onLabel = window_->Control(probe::kLabel)->geometry().center();
  QContextMenuEvent onBackground(QContextMenuEvent::Mouse, onLabel, dialog->mapToGlobal(onLabel));
  QApplication::sendEvent(dialog, &onBackground);
  ASSERT_TRUE(SpinUntil([this] { return MenuIsOpen(); }));
  Menu().close();
}

TEST_F(SystemMenuTest, DefaultMinimizeMinimizesTheWindow) {
  EXPECT_FALSE(window_->IsIconic());
  window_->DefaultSysCommand(platform::SC_MINIMIZE);
  EXPECT_TRUE(window_->IsIconic());
  window_->Widget()->showNormal();
}

TEST(SystemMenuWithoutMinimizeTest, GreysMinimizeOutWhereTheWindowHasNoMinimizeButton) {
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
  ASSERT_FALSE(window->SystemMenu()->actions().isEmpty());
  EXPECT_FALSE(window->SystemMenu()->actions().front()->isEnabled());
}

}  // namespace
}  // namespace tavrin::qt::test
