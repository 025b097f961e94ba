// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: caption, plain text, the Japanese buttons of each type, the warning icon, the
// answer of each button and of Escape, and the window they block.
#include "platform/qt/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <ostream>
#include <string>

#include "platform/qt/qt_text.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using platform::MB_ICONEXCLAMATION;
using platform::MB_OK;
using platform::MB_YESNO;
using platform::MB_YESNOCANCEL;

// Opens message boxes through Platform().MessageBox and checks what they show, what they block and
// what they return. That call blocks until the box is answered, so a test first arms
// WhenModalOpens, whose action then runs inside the box's event loop, looks at the box and presses
// a button. SeenBox carries the properties read at that moment out to the checks made after the
// call has returned. AnswerBox joins these steps for the tests that need no more than a type, a
// button and an answer.
struct SeenBox {
  QString caption;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  std::vector<std::string> buttons;
  QWidget* parent = nullptr;
  Qt::WindowModality modality = Qt::NonModal;
};

// Copies everything but the parent, which stays a bare pointer and is good for comparison only.
// The buttons keep whatever order buttons() gives.
SeenBox Look(QMessageBox& box) {
  SeenBox seen;
  seen.caption = box.windowTitle();
  seen.text = box.text();
  seen.format = box.textFormat();
  seen.icon = box.icon();
  for (QAbstractButton* button : box.buttons()) seen.buttons.push_back(ToUtf8(button->text()));
  seen.parent = box.parentWidget();
  seen.modality = box.windowModality();
  return seen;
}

// Opens a box of this type, looks at it and answers by pressing the button with that text (or
// Escape when pressText is null), then returns the box's answer.
int AnswerBox(unsigned type, const char* pressText, SeenBox* seen = nullptr,
              platform::Window* owner = nullptr, const char* text = "本文") {
  // Armed before MessageBox, which does not return until the box is answered. The lambda copies
  // the pointers and not what they point to, but seen and pressText outlive it because the call
  // below is still waiting.
  WhenModalOpens([=](QWidget* widget) {
    QMessageBox* box = AsBox(widget);
    ASSERT_NE(box, nullptr);
    if (seen != nullptr) *seen = Look(*box);
    if (pressText == nullptr) {
      QTest::keyClick(box, Qt::Key_Escape);
      // A box that ignores Escape is then answered with its last button.
      if (box->isVisible()) box->buttons().back()->click();
    } else {
      // The text must match in full, mnemonic included, since BoxButton gives null when no button
      // has it.
      BoxButton(box, QString::fromUtf8(pressText))->click();
    }
  });
  return Platform().MessageBox(owner, text, "tavrin", type);
}

TEST(MessageBoxTest, ShowsCaptionPlainTextAndTheButtonsOfItsType) {
  struct Case {
    unsigned type;
    std::vector<std::string> buttons;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {MB_OK, {"OK"}, QMessageBox::NoIcon},
      {MB_OK | MB_ICONEXCLAMATION, {"OK"}, QMessageBox::Warning},
      {MB_YESNO | MB_ICONEXCLAMATION, {"はい(&Y)", "いいえ(&N)"}, QMessageBox::Warning},
      {MB_YESNOCANCEL | MB_ICONEXCLAMATION,
       {"はい(&Y)", "いいえ(&N)", "キャンセル"},
       QMessageBox::Warning},
  };
  for (const Case& c : cases) {
    SeenBox seen;
    // The text looks like HTML and has a line break. text() would return the same string for rich
    // text too, so the format is checked separately below.
    AnswerBox(c.type, c.buttons.front().c_str(), &seen, nullptr, "<b>題名</b>\n2行目");
    EXPECT_EQ(ToUtf8(seen.caption), "tavrin");
    EXPECT_EQ(ToUtf8(seen.text), "<b>題名</b>\n2行目");
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, c.icon) << c.type;
    std::vector<std::string> sorted = seen.buttons;
    std::vector<std::string> expected = c.buttons;
    // QMessageBox arranges its buttons by the platform's layout, so both lists are sorted and only
    // the set of texts counts.
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << c.type;
  }
}

TEST(MessageBoxTest, AnswersWithTheButtonPressed) {
  struct Case {
    unsigned type;
    const char* press;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, "OK", IDOK},
      {MB_YESNO, "はい(&Y)", IDYES},
      {MB_YESNO, "いいえ(&N)", IDNO},
      {MB_YESNOCANCEL, "はい(&Y)", IDYES},
      {MB_YESNOCANCEL, "いいえ(&N)", IDNO},
      {MB_YESNOCANCEL, "キャンセル", IDCANCEL},
  };
  for (const Case& c : cases) {
    // The icon flag is added to each type, so the buttons and answers must depend on the rest of
    // the flags alone.
    EXPECT_EQ(AnswerBox(c.type | MB_ICONEXCLAMATION, c.press), c.answer) << c.press;
  }
}

TEST(MessageBoxTest, EscapeAnswersOkOrCancelAndIsIgnoredByAYesNoBox) {
  EXPECT_EQ(AnswerBox(MB_OK, nullptr), IDOK);
  EXPECT_EQ(AnswerBox(MB_YESNOCANCEL | MB_ICONEXCLAMATION, nullptr), IDCANCEL);
  // The Yes/No box stays open after Escape; the helper then presses its last button, No.
  EXPECT_EQ(AnswerBox(MB_YESNO | MB_ICONEXCLAMATION, nullptr), IDNO);
}

TEST(MessageBoxTest, YesNoBoxCannotBeClosedButOnlyAnswered) {
  WhenModalOpens([](QWidget* widget) {
    // close() sends the same close event as the title bar's button. Neither Yes nor No can stand
    // for it, so the box has to refuse it and wait.
    widget->close();
    EXPECT_TRUE(widget->isVisible());
    BoxButton(widget, QString::fromUtf8(kYesButtonText))->click();
  });
  EXPECT_EQ(Platform().MessageBox(nullptr, "保存しますか?", "tavrin", MB_YESNO), IDYES);
}

TEST(MessageBoxTest, LetterKeysPressTheYesAndNoButtons) {
  // A plain N without Alt, sent to the box itself. The type has a cancel button too, so IDNO means
  // that the key chose No and did not merely close the box.
  WhenModalOpens([](QWidget* box) { QTest::keyClick(box, Qt::Key_N); });
  EXPECT_EQ(Platform().MessageBox(nullptr, "?", "tavrin", MB_YESNOCANCEL), IDNO);
}

TEST(MessageBoxTest, StaysAboveItsOwnerAndBlocksIt) {
  RecordingEvents events;
  auto owner = MakeWindow(ProbeTemplate(), events);
  ShowAndActivate(*owner);
  SeenBox seen;
  bool ownerBlocked = false;
  WhenModalOpens([&](QWidget* box) {
    seen = Look(*AsBox(box));
    // The click goes through the owner's native window, where Qt holds back input for a blocked
    // window. Sent straight to the button widget it would get past that check.
    ClickAsUser(owner->Control(probe::kApply));
    // Read before OK is pressed, while the box still blocks the owner.
    ownerBlocked = events.notified.empty();
    BoxButton(box, "OK")->click();
  });
  EXPECT_EQ(Platform().MessageBox(owner.get(), "x", "tavrin", MB_OK), IDOK);
  EXPECT_EQ(seen.parent, owner->Widget());
  EXPECT_EQ(seen.modality, Qt::WindowModal);
  EXPECT_TRUE(ownerBlocked);
}

TEST(MessageBoxTest, ABoxOverTheMainWindowBlocksTheDialogOpenAboveIt) {
  RecordingEvents mainEvents, dialogEvents;
  auto main = MakeWindow(ProbeTemplate(), mainEvents);
  ShowAndActivate(*main);
  auto dialog = MakeWindow(ProbeTemplate(), dialogEvents, main.get());
  QWidget* parent = nullptr;
  // RunModal below blocks, so the box is opened from a timer that fires inside the dialog's loop.
  // WhenModalOpens then finds the dialog already open and waits for a modal other than that one.
  QTimer::singleShot(0, [&] {
    WhenModalOpens([&](QWidget* box) {
      parent = box->parentWidget();
      BoxButton(box, "OK")->click();
    });
    // The owner given is the main window, although the dialog lies above it. The box must take the
    // dialog as its parent, or the dialog would not be blocked.
    Platform().MessageBox(main.get(), "整数を入力してください。", "tavrin", MB_OK);
    // Reached only after the box has been answered, and lets RunModal return.
    dialog->EndModal(IDOK);
  });
  dialog->RunModal();
  EXPECT_EQ(parent, dialog->Widget());
}

// A simple timer's title has no length limit: a pasted text gives 32,767 characters.
struct LongTextCase {
  const char* name;
  std::string title;
};

void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.name; }

class LongTextBoxTest : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(LongTextBoxTest, TheBoxFitsTheScreenWithItsWholeTextAndItsButtonInView) {
  // The long title stands between a heading and a last line, so a text cut short to fit the screen
  // would lose its end and fail the comparison.
  const std::string text =
      "***時間のタイマー***\n\n" + GetParam().title + "\n0 ： 0 ： 3 が終了しました。";
  RecordingEvents events;
  auto owner = MakeWindow(ProbeTemplate(), events);
  ShowAndActivate(*owner);
  QRect area, box, button;
  QString shown;
  bool buttonVisible = false, scrolls = false, atTop = false;
  WhenModalOpens([&](QWidget* widget) {
    // Measured while the box is open, and in screen coordinates throughout, so that the rectangles
    // can be tested against each other.
    area = widget->screen()->availableGeometry();
    box = widget->frameGeometry();
    QAbstractButton* ok = BoxButton(widget, "OK");
    // A widget's own position is relative to its parent, hence the mapping.
    button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    buttonVisible = ok->isVisible();
    // What the user can read: the box's label, or the view that scrolls a text too big for it.
    auto* view = widget->findChild<QTextEdit*>(QString::fromLatin1(kLongTextViewName));
    shown = view != nullptr && view->isVisible() ? view->toPlainText() : AsBox(widget)->text();
    scrolls = view != nullptr && view->isVisible();
    atTop = scrolls && view->verticalScrollBar()->value() == 0;
    // Return still answers, as it did when the button lay off the screen.
    QTest::keyClick(widget, Qt::Key_Return);
  });
  EXPECT_EQ(Platform().MessageBox(owner.get(), text, "tavrin", MB_OK), IDOK);
  EXPECT_TRUE(area.contains(box)) << "box " << box.x() << "," << box.y() << " " << box.width()
                                  << "x" << box.height() << " on " << area.width() << "x"
                                  << area.height();
  EXPECT_TRUE(buttonVisible);
  EXPECT_TRUE(box.contains(button));
  EXPECT_EQ(ToUtf8(shown), text);
  // Each of the three texts is far too long for a label on the screen, so the scrolling view is
  // expected every time.
  EXPECT_TRUE(scrolls);
  EXPECT_TRUE(atTop);  // the heading first
}

// The texts differ in where a line may break: nowhere in one_word, at the spaces in words, and
// between the characters in japanese.
INSTANTIATE_TEST_SUITE_P(Titles, LongTextBoxTest,
                         ::testing::Values(LongTextCase{"one_word", std::string(32767, 'x')},
                                           LongTextCase{"words",
                                                        [] {
                                                          std::string words;
                                                          // Adds nine characters a round and stops at the
                                                          // first length of 32,767 or more: 3,641 rounds give
                                                          // 32,769.
                                                          while (words.size() < 32767)
                                                            words += "tea time ";
                                                          return words;
                                                        }()},
                                           LongTextCase{"japanese",
                                                        [] {
                                                          std::string kana;
                                                          // The character takes three bytes in UTF-8, so
                                                          // 10,922 of them make 32,766 bytes, just under
                                                          // 32,767.
                                                          for (int i = 0; i < 10922; ++i)
                                                            kana += "お";
                                                          return kana;
                                                        }()}),
                         [](const ::testing::TestParamInfo<LongTextCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavrin::qt::test
