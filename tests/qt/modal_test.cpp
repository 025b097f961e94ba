// SPDX-License-Identifier: GPL-3.0-or-later
// The modal loop: a dialog set up (and maybe ended) before it shows, shown with the focus on its
// first tab stop, ending only through EndModal; windows under it take no input; and the dialog
// framework's own routing (message map, OnOK, OnCancel) on top of the Qt backend.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "resources/dialogs.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

using platform::IDCANCEL;
using platform::IDOK;

// Runs dialogs through RunModal and DoModal, which block until the dialog ends, so a test sets up
// beforehand what is to happen inside: an onInit hook, a zero timer or ProbeDialog::onShown. The
// RunModalTest cases use bare windows with recorded events and check the result, the focus and the
// blocked window below. The DialogOnQtTest cases use ProbeDialog, whose handlers write to a log,
// so the log shows which handlers a key or a close request reached and in what order.
TEST(RunModalTest, EndedDuringItsSetUpItIsNeverShown) {
  RecordingEvents events;
  auto window = MakeWindow(ProbeTemplate(), events);
  EventCounter shows(QEvent::Show);
  shows.Watch(window->Widget());
  events.onInit = [&] {
    window->EndModal(7);
    return true;
  };
  EXPECT_EQ(window->RunModal(), 7);
  EXPECT_EQ(shows.count, 0);
}

TEST(RunModalTest, ShowsWithTheFocusOnTheFirstTabStopAndReturnsEndModalsResult) {
  RecordingEvents events;
  auto window = MakeWindow(ProbeTemplate(), events);
  QWidget* focused = nullptr;
  bool shown = false;
  // The timer cannot fire before RunModal processes events, so its body finds the dialog already
  // on the screen.
  QTimer::singleShot(0, [&] {
    shown = window->Widget()->isVisible();
    // The focus arrives with the window's activation, which may take a few more events.
    SpinUntil([] { return QApplication::focusWidget() != nullptr; });
    focused = QApplication::focusWidget();
    window->EndModal(42);
  });
  EXPECT_EQ(window->RunModal(), 42);
  EXPECT_TRUE(shown);
  EXPECT_EQ(focused, window->Control(probe::kTitle));
  EXPECT_FALSE(window->Widget()->isVisible());
}

TEST(RunModalTest, KeepsTheFocusTheDialogChoseItself) {
  RecordingEvents events;
  auto window = MakeWindow(ProbeTemplate(), events);
  events.onInit = [&] {
    window->SetFocus(probe::kOther);
    // Returning false says that the focus is already set. Otherwise the first tab stop, kTitle,
    // would take it.
    return false;
  };
  QWidget* focused = nullptr;
  QTimer::singleShot(0, [&] {
    SpinUntil([] { return QApplication::focusWidget() != nullptr; });
    focused = QApplication::focusWidget();
    window->EndModal(IDOK);
  });
  window->RunModal();
  EXPECT_EQ(focused, window->Control(probe::kOther));
}

TEST(RunModalTest, WindowUnderAnOpenDialogTakesNoInput) {
  RecordingEvents mainEvents, editEvents;
  auto main = MakeWindow(resources::MainDialogTemplate(), mainEvents);
  ShowAndActivate(*main);
  auto editor = MakeWindow(resources::StandardEditDialogTemplate(), editEvents, main.get());
  bool blocked = false;
  QTimer::singleShot(0, [&] {
    blocked = QApplication::activeModalWidget() == editor->Widget();
    // A click on the main window's quit button goes nowhere while the editor is open.
    ClickAsUser(main->Control(platform::IDCANCEL));
    editor->EndModal(IDCANCEL);
  });
  EXPECT_EQ(editor->RunModal(), IDCANCEL);
  EXPECT_TRUE(blocked);
  EXPECT_TRUE(mainEvents.notified.empty());
  // Once the editor has gone, the main window works again.
  ClickAsUser(main->Control(platform::IDCANCEL));
  // Exactly one entry also shows that the earlier click was dropped and not just held back, which
  // would make two.
  EXPECT_EQ(mainEvents.notified.size(), 1u);
}

// --- the dialog framework on the Qt backend -----------------------------------------------------

TEST(DialogOnQtTest, EscapeReachesOnCancelAndEndsTheDialog) {
  ProbeDialog dialog;
  dialog.onShown = [&] {
    QWidget* title = dialog.Window().Control(probe::kTitle);
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Escape);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.log, std::vector<std::string>{"cancel"});
}

TEST(DialogOnQtTest, EnterReachesTheMappedDefaultButton) {
  ProbeDialog dialog;
  dialog.onShown = [&] {
    QWidget* number = dialog.Window().Control(probe::kNumber);
    number->setFocus();
    QTest::keyClick(number, Qt::Key_Return);
    // The apply handler does not end the dialog, so Escape follows to let DoModal return.
    QTest::keyClick(number, Qt::Key_Escape);
  };
  dialog.DoModal();
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"apply", "cancel"}));
}

TEST(DialogOnQtTest, EnterWithoutDefaultButtonReachesOnOK) {
  ProbeDialog dialog(ProbeTemplateWithoutDefault());
  dialog.onShown = [&] {
    QWidget* title = dialog.Window().Control(probe::kTitle);
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Return);
  };
  // OnOK ends the dialog itself, so one key is enough.
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.log, std::vector<std::string>{"ok"});
}

TEST(DialogOnQtTest, CloseButtonGoesThroughTheSystemCommandToOnCancel) {
  ProbeDialog dialog;
  dialog.onShown = [&] { dialog.Window().Widget()->close(); };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The order shows the route: SC_CLOSE reaches OnSysCommand first, and its call of Default leads
  // on to OnCancel.
  const std::vector<std::string> expected{"syscommand " + std::to_string(platform::SC_CLOSE),
                                          "cancel"};
  EXPECT_EQ(dialog.log, expected);
}

TEST(DialogOnQtTest, TypingInAMappedFieldReachesItsHandler) {
  ProbeDialog dialog;
  dialog.onShown = [&] {
    QWidget* title = dialog.Window().Control(probe::kTitle);
    title->setFocus();
    // Each character typed changes the field once, so two characters give two entries.
    QTest::keyClicks(title, "ab");
    // EndDialog does not pass through OnOK, so no "ok" appears in the log.
    dialog.EndDialog(IDOK);
  };
  dialog.DoModal();
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"title changed", "title changed"}));
}

}  // namespace
}  // namespace tavrin::qt::test
