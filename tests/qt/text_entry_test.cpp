// SPDX-License-Identifier: GPL-3.0-or-later
// What the fields let the user enter: title fields only characters code page 932 can hold,
// number fields only digits, whether typed, committed by an input method or pasted. And every text
// is shown as plain text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/timer_records.h"
#include "platform/qt/control_builder.h"
#include "platform/qt/entry_validator.h"
#include "platform/qt/qt_text.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

class TextEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = MakeWindow(ProbeTemplate(), events_);
    ShowAndActivate(*window_);
  }
  QLineEdit& Field(int id) const { return *qobject_cast<QLineEdit*>(window_->Control(id)); }
  // As an input method hands over what the user composed.
  void Commit(int id, const char* text) const {
    QLineEdit& field = Field(id);
    field.setFocus();
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8(text));
    QApplication::sendEvent(&field, &event);
  }
  void Paste(int id, const char* text) const {
    QApplication::clipboard()->setText(QString::fromUtf8(text));
    Field(id).setFocus();
    Field(id).end(false);
    Field(id).paste();
  }

  RecordingEvents events_;
  std::unique_ptr<QtWindow> window_;
};

struct EntryCase {
  int field;
  const char* entered;
  bool accepted;
};

const EntryCase kEntryCases[] = {
    {probe::kTitle, "会議 Meeting", true},
    {probe::kTitle, "ｶﾀｶﾅ①", true},  // half-width katakana and a NEC extension
    {probe::kTitle, "한", false},    // Hangul has no code page 932 form
    {probe::kTitle, "😀", false},     // nor has an emoji outside the BMP
    {probe::kTitle, "ok😀", false},   // one bad character refuses the whole paste
    {probe::kTitle, "a\nb", false},  // a line break would end the title's line in the file
    {probe::kNumber, "0123", true},
    {probe::kNumber, "12a", false},
    {probe::kNumber, "-1", false},
    {probe::kNumber, "１２", false},  // full-width digits are not digits here
};

TEST_F(TextEntryTest, PasteAddsOnlyWhatTheFieldAccepts) {
  for (const EntryCase& c : kEntryCases) {
    window_->SetText(c.field, "");
    Paste(c.field, c.entered);
    EXPECT_EQ(window_->GetText(c.field), c.accepted ? c.entered : "") << c.entered;
  }
}

TEST_F(TextEntryTest, InputMethodCommitAddsOnlyWhatTheFieldAccepts) {
  for (const EntryCase& c : kEntryCases) {
    window_->SetText(c.field, "");
    Commit(c.field, c.entered);
    EXPECT_EQ(window_->GetText(c.field), c.accepted ? c.entered : "") << c.entered;
  }
}

// One limit for every title: the longest the journal of running timers keeps, in code page 932
// bytes (a kanji takes two).
TEST_F(TextEntryTest, ATitleFieldTakesNoMoreThanTheLongestTitle) {
  QString kanji;
  for (std::size_t i = 0; i < kLongestTitleBytes / 2; ++i) kanji += QChar(0x4F1A);  // 会
  const struct {
    QString entered;
    bool accepted;
  } cases[] = {
      {QString(static_cast<qsizetype>(kLongestTitleBytes), u'a'), true},
      {QString(static_cast<qsizetype>(kLongestTitleBytes) + 1, u'a'), false},
      {kanji, true},
      {kanji + u'a', false},
      {QString(32767, u'a'), false},
  };
  for (const auto& c : cases) {
    window_->SetText(probe::kTitle, "");
    Paste(probe::kTitle, c.entered.toUtf8().constData());
    EXPECT_EQ(Field(probe::kTitle).text().size(), c.accepted ? c.entered.size() : 0)
        << c.entered.size();
  }
  // At the limit, one more typed character is refused and taking one away is not.
  window_->SetText(probe::kTitle, "");
  Paste(probe::kTitle, kanji.toUtf8().constData());
  QTest::keyClick(&Field(probe::kTitle), Qt::Key_B);
  EXPECT_EQ(Field(probe::kTitle).text(), kanji);
  QTest::keyClick(&Field(probe::kTitle), Qt::Key_Backspace);
  EXPECT_EQ(Field(probe::kTitle).text().size(), kanji.size() - 1);
}

TEST_F(TextEntryTest, NumberFieldRefusesTypedLetters) {
  QLineEdit& number = Field(probe::kNumber);
  number.setFocus();
  QTest::keyClicks(&number, "1x2");
  EXPECT_EQ(window_->GetText(probe::kNumber), "12");
  EXPECT_EQ(events_.Count(platform::Notification::EditChange, probe::kNumber), 2);
}

// The program may write what the user could not type (a title whose bytes did not decode shows
// U+FFFD); the field must go on refusing bad input and taking good input after that.
TEST_F(TextEntryTest, TextWrittenByTheProgramDoesNotUnlockOrLockTheField) {
  window_->SetText(probe::kTitle, "壊れ\uFFFD");
  Commit(probe::kTitle, "한");
  EXPECT_EQ(window_->GetText(probe::kTitle), "壊れ\uFFFD");
  Commit(probe::kTitle, "字");
  EXPECT_EQ(window_->GetText(probe::kTitle), "壊れ\uFFFD字");
  QTest::keyClick(&Field(probe::kTitle), Qt::Key_Home);
  QTest::keyClick(&Field(probe::kTitle), Qt::Key_Delete);
  EXPECT_EQ(window_->GetText(probe::kTitle), "れ\uFFFD字") << "deleting is always allowed";

  window_->SetText(probe::kNumber, "-1");
  QTest::keyClick(&Field(probe::kNumber), Qt::Key_End);
  QTest::keyClicks(&Field(probe::kNumber), "a5");
  EXPECT_EQ(window_->GetText(probe::kNumber), "-15");
}

TEST_F(TextEntryTest, LabelsShowTextsAsTypedNotAsMarkup) {
  const char* markup = "<b>太字</b> <img src=x>";
  window_->SetText(probe::kLabel, markup);
  auto* label = qobject_cast<QLabel*>(window_->Control(probe::kLabel));
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(ToUtf8(label->text()), markup);
  window_->SetText(probe::kTitle, markup);
  EXPECT_EQ(window_->GetText(probe::kTitle), markup);
}

TEST_F(TextEntryTest, AmpersandMarksAMnemonicUnlessTheStaticSaysOtherwise) {
  auto* label = qobject_cast<QLabel*>(window_->Control(probe::kLabel));
  auto* literal = qobject_cast<QLabel*>(window_->Control(probe::kLiteral));
  EXPECT_EQ(label->text(), "AB&C");
  EXPECT_EQ(literal->text(), "A&B&&C");
  EXPECT_EQ(window_->GetText(probe::kLabel), "A&B&&C") << "the program reads what it wrote";
}

TEST(StaticDisplayTextTest, ReadsAmpersandsAsWindowsStaticsDo) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"plain", "plain"}, {"&File", "File"}, {"a&&b", "a&b"}, {"&&&x", "&x"}, {"end&", "end"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(StaticDisplayText(c.text, Ampersands::Mnemonic)), c.shown) << c.text;
    EXPECT_EQ(ToUtf8(StaticDisplayText(c.text, Ampersands::Literal)), c.text);
  }
}

TEST(AddedPartTest, FindsWhatAnEditInserted) {
  struct Case {
    const char* before;
    const char* after;
    const char* added;
  };
  const Case cases[] = {
      {"", "abc", "abc"}, {"ac", "abc", "b"}, {"abc", "ab", ""}, {"abc", "axc", "x"},
      {"aa", "aaa", "a"}, {"x😀", "x😀😀", "😀"}, {"😀", "😁", "😁"},  // the pairs share their first half;
                                                                // it is never split off
  };
  for (const Case& c : cases) {
    const QString before = QString::fromUtf8(c.before);
    const QString after = QString::fromUtf8(c.after);
    EXPECT_EQ(ToUtf8(AddedPart(before, after).toString()), c.added) << c.before << " " << c.after;
  }
}

}  // namespace
}  // namespace tavrin::qt::test
