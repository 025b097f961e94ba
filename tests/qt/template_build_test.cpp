// SPDX-License-Identifier: GPL-3.0-or-later
// Each of the program's four templates becomes a window with one widget per control, in template
// order, at the place the template gives, with the template's ids, texts and tab order.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <vector>

#include "platform/qt/control_builder.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/up_down.h"
#include "resources/dialogs.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// Runs one set of checks over each of the four templates: the fixture builds a window from the
// template given as parameter, shows it, and the tests compare its widgets with the template's
// control table. Controls with an id are looked up through the window; labels and frames without
// one are reached as children of the dialog, whose order then matters. A last test without a
// parameter builds two windows to check how an owned one relates to its owner.
struct NamedTemplate {
  const char* name;
  const DialogTemplate& (*get)();
};

// GoogleTest finds this overload by the parameter's type and uses it in its messages; without it,
// a failure would print the struct as raw bytes.
void PrintTo(const NamedTemplate& named, std::ostream* out) { *out << named.name; }

class TemplateBuildTest : public ::testing::TestWithParam<NamedTemplate> {
 protected:
  void SetUp() override {
    window_ = MakeWindow(Template(), events_);
    // The window must be active before the tab order test can move the keyboard focus in it.
    ShowAndActivate(*window_);
  }
  const DialogTemplate& Template() const { return GetParam().get(); }
  QDialog& Dialog() const { return *window_->Widget(); }

  // Declared before the window so that it is destroyed after it: the window holds on to its
  // receiver of events for as long as it lives.
  RecordingEvents events_;
  std::unique_ptr<QtWindow> window_;
};

// qobject_cast also accepts subclasses. Static and Icon are both labels, so this check can't tell
// one from the other; the text test separates them by their pixmap.
bool IsKind(const QWidget* widget, ControlKind kind) {
  switch (kind) {
    case ControlKind::Static:
      return qobject_cast<const QLabel*>(widget) != nullptr;
    case ControlKind::GroupBox:
      return qobject_cast<const QGroupBox*>(widget) != nullptr;
    case ControlKind::Icon:
      return qobject_cast<const QLabel*>(widget) != nullptr;
    case ControlKind::Edit:
      return qobject_cast<const QLineEdit*>(widget) != nullptr;
    case ControlKind::PushButton:
      return qobject_cast<const QPushButton*>(widget) != nullptr;
    case ControlKind::RadioButton:
      return qobject_cast<const QRadioButton*>(widget) != nullptr;
    case ControlKind::UpDown:
      return qobject_cast<const UpDownControl*>(widget) != nullptr;
    case ControlKind::Progress:
      return qobject_cast<const QProgressBar*>(widget) != nullptr;
    case ControlKind::ListBox:
      return qobject_cast<const QListWidget*>(widget) != nullptr;
  }
  return false;
}

TEST_P(TemplateBuildTest, MakesOneWidgetOfTheRightKindPerControl) {
  int controlWidgets = 0;
  for (QObject* child : Dialog().children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // children() also holds objects that aren't widgets, and may hold windows owned by the dialog;
    // neither stands for a control.
    if (widget != nullptr && !widget->isWindow()) ++controlWidgets;
  }
  EXPECT_EQ(controlWidgets, static_cast<int>(Template().controls.size()));
  for (const ControlTemplate& control : Template().controls) {
    // A control without an id can't be looked up, so only the count above covers it.
    if (control.id == platform::kNoControlId) continue;
    QWidget* widget = window_->Control(control.id);
    ASSERT_NE(widget, nullptr) << "control " << control.id;
    EXPECT_TRUE(IsKind(widget, control.kind)) << "control " << control.id;
  }
}

TEST_P(TemplateBuildTest, ShowsTheTemplatesTexts) {
  EXPECT_EQ(ToUtf8(Dialog().windowTitle()), Template().caption);
  for (const ControlTemplate& control : Template().controls) {
    if (control.id == platform::kNoControlId) continue;
    EXPECT_EQ(window_->GetText(control.id), control.text) << "control " << control.id;
    // A button keeps the template's text unchanged, any '&' included, because Qt marks a mnemonic
    // with the same character.
    if (auto* button = qobject_cast<QAbstractButton*>(window_->Control(control.id))) {
      EXPECT_EQ(ToUtf8(button->text()), control.text);
    }
  }
  // Labels and frames have no ids; their widgets come in template order all the same.
  std::vector<QString> labels;
  for (QObject* child : Dialog().children()) {
    // A label with a pixmap is an icon and has no text to compare.
    if (auto* label = qobject_cast<QLabel*>(child); label != nullptr && label->pixmap().isNull()) {
      labels.push_back(label->text());
      // With Qt's automatic format, a text that looks like markup would be shown as rich text.
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
  }
  std::vector<QString> expected;
  for (const ControlTemplate& control : Template().controls) {
    if (control.kind == ControlKind::Static) {
      const bool literal = (control.styles & platform::kNoPrefix) != 0;
      expected.push_back(
          StaticDisplayText(control.text, literal ? Ampersands::Literal : Ampersands::Mnemonic));
    }
  }
  // Comparing the whole lists checks the number of labels, their texts and their order at once.
  EXPECT_EQ(labels, expected);
}

// The order in which Tab visits the controls is the template's order of tab stops.
TEST_P(TemplateBuildTest, TabVisitsTheTabStopsInTemplateOrder) {
  std::vector<int> tabStops;
  for (const ControlTemplate& control : Template().controls) {
    if ((control.styles & platform::kTabStop) != 0) tabStops.push_back(control.id);
  }
  ASSERT_FALSE(tabStops.empty());
  window_->SetFocus(tabStops.front());
  // Focus may arrive only once the event loop turns, and the loop below needs a focused widget to
  // send its first key to.
  ASSERT_TRUE(SpinUntil([&] { return QApplication::focusWidget() != nullptr; }));
  std::vector<int> visited;
  for (std::size_t i = 0; i < tabStops.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    // Stays without an id when the focus is on a widget that is none of the template's controls,
    // which makes the comparison below fail.
    int id = platform::kNoControlId;
    for (const ControlTemplate& control : Template().controls) {
      if (window_->Control(control.id) == focus) id = control.id;
    }
    visited.push_back(id);
    // Tab is pressed after each visit, the last one included. With three stops, the visits are
    // first, second, third, and the third Tab brings the focus back to the first, as checked at
    // the end.
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  EXPECT_EQ(visited, tabStops);
  // And round again to the first.
  EXPECT_EQ(QApplication::focusWidget(), window_->Control(tabStops.front()));
}

TEST_P(TemplateBuildTest, PlacesControlsInsideAFixedSizeWindow) {
  const QRect client = Dialog().rect();
  // Equal minimum and maximum sizes are what keeps the user from resizing the window.
  EXPECT_EQ(Dialog().minimumSize(), Dialog().maximumSize());
  for (QObject* child : Dialog().children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget->isWindow()) continue;
    EXPECT_TRUE(client.contains(widget->geometry())) << widget->metaObject()->className();
  }
}

TEST_P(TemplateBuildTest, PutsEachUpDownAgainstTheRightEdgeOfItsBuddy) {
  for (const ControlTemplate& control : Template().controls) {
    if (control.kind != ControlKind::UpDown) continue;
    auto* upDown = qobject_cast<UpDownControl*>(window_->Control(control.id));
    ASSERT_NE(upDown, nullptr);
    ASSERT_NE(upDown->Buddy(), nullptr) << "up-down " << control.id;
    const QRect buddy = upDown->Buddy()->geometry();
    // QRect::right() is the last column inside the rectangle, left + width - 1. A buddy at 10 with
    // a width of 40 has right() 49, so the up-down must start at 50, with neither gap nor overlap.
    EXPECT_EQ(upDown->geometry().left(), buddy.right() + 1) << "up-down " << control.id;
    EXPECT_EQ(upDown->geometry().top(), buddy.top());
    EXPECT_EQ(upDown->geometry().height(), buddy.height());
  }
}

// A label, a button or a radio button that cannot show its whole text would cut Japanese words in
// half. Labels may wrap onto further lines, as statics do, as long as the lines fit the height.
TEST_P(TemplateBuildTest, GivesEveryTextRoomEnough) {
  for (QObject* child : Dialog().children()) {
    if (auto* label = qobject_cast<QLabel*>(child); label != nullptr && label->pixmap().isNull()) {
      // heightForWidth gives the height the text needs when wrapped at the label's present width,
      // so extra lines are fine until they outgrow the label.
      EXPECT_LE(label->heightForWidth(label->width()), label->height()) << ToUtf8(label->text());
    }
    if (auto* radio = qobject_cast<QRadioButton*>(child)) {
      QStyleOptionButton option;
      option.initFrom(radio);
      option.text = radio->text();
      // The style's contents rectangle leaves out the round indicator, so the text is measured
      // against the room beside it and not against the whole widget.
      const QRect label =
          radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
      EXPECT_LE(radio->fontMetrics().horizontalAdvance(radio->text()), label.width())
          << ToUtf8(radio->text());
    }
    if (auto* button = qobject_cast<QPushButton*>(child)) {
      // Strictly less, since the button's frame needs some room too. A '&' in the text is measured
      // as well, which can only make the check stricter.
      EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width())
          << ToUtf8(button->text());
    }
  }
}

// Whether the font file the font resolves to names family in its name table (in UTF-16, as the
// Windows entries hold it). The family Qt reports is fontconfig's name in the user's language
// ("IPA Pゴシック" in Japanese), the name table holds them all.
bool FileNamesFamily(const QFont& font, const QString& family) {
  const QByteArray table = QRawFont::fromFont(font).fontTable("name");
  QByteArray utf16;
  for (const QChar c : family) {
    // High byte first, the order used in the name table: 'I' (U+0049) becomes 00 49 and 'Ｍ'
    // (U+FF2D) becomes FF 2D.
    utf16.append(static_cast<char>(c.unicode() >> 8));
    utf16.append(static_cast<char>(c.unicode() & 0xff));
  }
  // A plain search for the bytes, without reading the table's records, so a longer name that
  // contains the family matches too. A font without a name table never does.
  return !table.isEmpty() && table.contains(utf16);
}

TEST_P(TemplateBuildTest, AsksForTheDialogFontOrItsMetricTwin) {
  const QFont font = Dialog().font();
  // Either name will do, as the twin stands in where the first font isn't installed. On failure
  // the message shows the family Qt chose.
  EXPECT_TRUE(FileNamesFamily(font, QString::fromUtf8("ＭＳ Ｐゴシック")) ||
              FileNamesFamily(font, QStringLiteral("IPAPGothic")))
      << ToUtf8(QFontInfo(font).family());
}

TEST_P(TemplateBuildTest, OffersMinimizeOnlyWhereTheTemplateDoes) {
  const Qt::WindowFlags flags = Dialog().windowFlags();
  // The minimize button must match the template both ways: present with the style, absent without
  // it. The other two buttons are the same for all four templates.
  const bool minimize = (Template().windowStyles & platform::kMinimizeBox) != 0;
  EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), minimize);
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
}

// The last argument names each case after its template, so a failure ends in /Main and not in an
// index. GoogleTest requires these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Templates, TemplateBuildTest,
    ::testing::Values(NamedTemplate{"About", &resources::AboutDialogTemplate},
                      NamedTemplate{"Main", &resources::MainDialogTemplate},
                      NamedTemplate{"StandardEdit", &resources::StandardEditDialogTemplate},
                      NamedTemplate{"SimpleList", &resources::SimpleListDialogTemplate}),
    [](const ::testing::TestParamInfo<NamedTemplate>& info) { return info.param.name; });

// Locals go in reverse order: the editor before the main window, which as its Qt parent would
// otherwise delete the editor's widget, and both windows before their event recorders.
TEST(MainWindowTest, IsAWindowOfItsOwnAndOwnsTheOthers) {
  RecordingEvents mainEvents, editEvents;
  auto main = MakeWindow(resources::MainDialogTemplate(), mainEvents);
  auto editor = MakeWindow(resources::StandardEditDialogTemplate(), editEvents, main.get());
  EXPECT_EQ(main->Widget()->windowType(), Qt::Window);
  EXPECT_EQ(main->Widget()->parentWidget(), nullptr);
  EXPECT_EQ(main->Widget()->windowModality(), Qt::NonModal);
  EXPECT_EQ(editor->Widget()->parentWidget(), main->Widget());
  // Window modal blocks the editor's owner while it is open, not every window of the application.
  EXPECT_EQ(editor->Widget()->windowModality(), Qt::WindowModal);
}

}  // namespace
}  // namespace tavrin::qt::test
