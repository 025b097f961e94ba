// SPDX-License-Identifier: GPL-3.0-or-later
// The four dialogs as a screen reader sees them through Qt's accessibility: every control's role
// and name (and the row buttons' descriptions), no control a user works with left unnamed, the
// number fields as spin buttons with their value and range and a text that tools may edit as
// typing does, the arrows hidden, the editor's strip a separator, and descriptions the program
// sets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/qt/qt_text.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

namespace main = ids::main;
namespace edit = ids::edit;

// One accessible child of a dialog as a screen reader reads it.
struct Spoken {
  QAccessible::Role role;
  std::string name;
  std::string description;
  // Compares the same three fields as equality does, so two lists with the same entries sort into
  // the same sequence, however often an entry repeats.
  friend bool operator<(const Spoken& a, const Spoken& b) {
    return std::tie(a.role, a.name, a.description) < std::tie(b.role, b.name, b.description);
  }
  friend bool operator==(const Spoken&, const Spoken&) = default;
};

// GoogleTest finds this by its name and argument type and uses it to print entries when a
// comparison fails. The role is written in hexadecimal, and the stream is set back to decimal
// afterwards.
void PrintTo(const Spoken& s, std::ostream* os) {
  *os << "{role 0x" << std::hex << s.role << std::dec << ", \"" << s.name << "\", \""
      << s.description << "\"}";
}

constexpr QAccessible::Role kButton = QAccessible::PushButton;
constexpr QAccessible::Role kRadio = QAccessible::RadioButton;
constexpr QAccessible::Role kText = QAccessible::EditableText;
constexpr QAccessible::Role kLabel = QAccessible::StaticText;
constexpr QAccessible::Role kBar = QAccessible::ProgressBar;
constexpr QAccessible::Role kSpin = QAccessible::SpinBox;
constexpr QAccessible::Role kGroup = QAccessible::Grouping;
constexpr QAccessible::Role kPicture = QAccessible::Graphic;

// Labels, groupings, pictures and separators are left out, so they may go without a name. Progress
// bars count although nobody operates them, since their value means little without one.
bool IsInteractive(QAccessible::Role role) {
  return role == kButton || role == kRadio || role == kText || role == kBar || role == kSpin ||
         role == QAccessible::List;
}

class AccessibilityTest : public ::testing::Test {
 protected:
  // Opening a second template replaces the first window, so interfaces taken from the earlier one
  // must not be used afterwards. The interfaces belong to Qt and are not deleted here.
  QAccessibleInterface* Open(const platform::DialogTemplate& tmpl) {
    window_ = MakeWindow(tmpl, events_);
    ShowAndActivate(*window_);
    return QAccessible::queryAccessibleInterface(window_->Widget());
  }
  // Needs an open window: window_ is null until Open has run.
  QAccessibleInterface* Of(int id) const {
    return QAccessible::queryAccessibleInterface(window_->Control(id));
  }
  // The change notifications of the simple timer's hours field so far.
  int Changes() const {
    return events_.Count(platform::Notification::EditChange, main::kEntryHours);
  }
  // The dialog's children in a stable order.
  static std::vector<Spoken> Children(QAccessibleInterface* dialog) {
    std::vector<Spoken> children;
    for (int i = 0; i < dialog->childCount(); ++i) {
      QAccessibleInterface* child = dialog->child(i);
      children.push_back({child->role(), ToUtf8(child->text(QAccessible::Name)),
                          ToUtf8(child->text(QAccessible::Description))});
    }
    std::sort(children.begin(), children.end());
    return children;
  }
  static std::vector<Spoken> Sorted(std::vector<Spoken> spoken) {
    std::sort(spoken.begin(), spoken.end());
    return spoken;
  }

  // Declared before window_, so it is destroyed after the window that reports to it.
  RecordingEvents events_;
  std::unique_ptr<QtWindow> window_;
};

TEST_F(AccessibilityTest, MainWindowNamesEveryControl) {
  QAccessibleInterface* dialog = Open(resources::MainDialogTemplate());
  EXPECT_EQ(dialog->role(), QAccessible::Dialog);
  EXPECT_EQ(ToUtf8(dialog->text(QAccessible::Name)), "Tavrin");
  // The radio buttons show just "時刻" or "時間", so their description carries the group they belong
  // to. The picture is expected without a name, as it is not something to operate.
  std::vector<Spoken> expected{
      {kButton, "一括スタート", ""},
      {kButton, "一括ストップ", ""},
      {kButton, "編集", ""},
      {kGroup, "標準タイマー", ""},
      {kPicture, "", ""},
      {kGroup, "追加型簡易タイマー", ""},
      {kText, "簡易タイマー タイトル", ""},
      {kRadio, "時刻", "簡易タイマー 種類"},
      {kRadio, "時間", "簡易タイマー 種類"},
      {kSpin, "簡易タイマー 時", ""},
      {kSpin, "簡易タイマー 分", ""},
      {kSpin, "簡易タイマー 秒", ""},
      {kButton, "スタート", ""},
      {kButton, "停止", ""},
      {kButton, "編集/一時停止", ""},
      {kButton, "終了", ""},
      {kLabel, "タイトル", ""},
      {kLabel, "：", ""},
      {kLabel, "：", ""},
      {kText, "状態", ""},
      {kLabel, "次のメッセージまでの時間", ""},
      {kText, "次のメッセージまで 時", ""},
      {kLabel, "：", ""},
      {kText, "次のメッセージまで 分", ""},
      {kLabel, "：", ""},
      {kText, "次のメッセージまで 秒", ""},
  };
  // Each row adds nine entries, 45 in all, to the 26 above, for 71 children. The five row buttons
  // share the name "スタート", and their description is what tells the rows apart.
  for (int n = 1; n <= 5; ++n) {
    const std::string timer = "標準タイマー" + std::to_string(n);
    for (Spoken s : std::vector<Spoken>{{kButton, "スタート", timer},
                                        {kText, timer + " タイトル", ""},
                                        {kText, timer + " 種類", ""},
                                        {kText, timer + " 時", ""},
                                        {kLabel, "：", ""},
                                        {kText, timer + " 分", ""},
                                        {kLabel, "：", ""},
                                        {kText, timer + " 秒", ""},
                                        {kBar, timer + " 進み具合", ""}}) {
      expected.push_back(s);
    }
  }
  // Compares whole lists, so an extra child fails as surely as a missing one. The fourteen "："
  // labels, four above and two in each row, must match in number too.
  EXPECT_EQ(Children(dialog), Sorted(expected));
}

TEST_F(AccessibilityTest, EditorNamesEveryControlAndShowsTheStripAsASeparator) {
  QAccessibleInterface* dialog = Open(resources::StandardEditDialogTemplate());
  EXPECT_EQ(ToUtf8(dialog->text(QAccessible::Name)), "標準タイマーの編集");
  std::vector<Spoken> expected{
      {kButton, "OK", ""},
      {kButton, "ｷｬﾝｾﾙ", ""},
      {kLabel, "タイトル", ""},
      {kLabel, "タイマーの設定", ""},
      {QAccessible::Separator, "", ""},
  };
  // Ten entries for each row and five fixed ones make 55. Both radio pairs repeat in each row, so
  // the description names the row and the setting.
  for (int n = 1; n <= 5; ++n) {
    const std::string timer = "標準タイマー" + std::to_string(n);
    for (Spoken s : std::vector<Spoken>{{kText, timer + " タイトル", ""},
                                        {kRadio, "時刻", timer + " 種類"},
                                        {kRadio, "時間", timer + " 種類"},
                                        {kSpin, timer + " 時", ""},
                                        {kSpin, timer + " 分", ""},
                                        {kSpin, timer + " 秒", ""},
                                        {kRadio, "する", timer + " タイマーの設定"},
                                        {kRadio, "しない", timer + " タイマーの設定"},
                                        {kLabel, "：", ""},
                                        {kLabel, "：", ""}}) {
      expected.push_back(s);
    }
  }
  EXPECT_EQ(Children(dialog), Sorted(expected));
  // The list comparison shows that one separator exists; this ties it to the strip's id.
  EXPECT_EQ(Of(edit::kStrip)->role(), QAccessible::Separator);
}

TEST_F(AccessibilityTest, ListAndAboutBox) {
  const std::vector<Spoken> list{
      {QAccessible::List, "簡易タイマーの一覧", ""},
      {kLabel, "現在\n\n｢追加型簡易タイマー｣\n\nは停止しています。", ""},
      {kButton, "削除", ""},
      {kButton, "OK", ""},
      {kButton, "キャンセル", ""},
  };
  // Children has returned copies before the next line opens the about box and replaces this
  // window.
  EXPECT_EQ(Children(Open(resources::SimpleListDialogTemplate())), Sorted(list));
  const std::vector<Spoken> about = Children(Open(resources::AboutDialogTemplate()));
  // Checked more loosely than the other dialogs: names must be present on interactive controls and
  // there must be two buttons, but the wording of its texts is left free.
  for (const Spoken& s : about) {
    if (IsInteractive(s.role)) {
      EXPECT_FALSE(s.name.empty()) << s.role;
    }
  }
  EXPECT_EQ(
      std::count_if(about.begin(), about.end(), [](const Spoken& s) { return s.role == kButton; }),
      2);
}

TEST_F(AccessibilityTest, NoControlAUserWorksWithIsUnnamedAndTheArrowsAreHidden) {
  for (const platform::DialogTemplate* tmpl :
       {&resources::MainDialogTemplate(), &resources::StandardEditDialogTemplate(),
        &resources::SimpleListDialogTemplate(), &resources::AboutDialogTemplate()}) {
    QAccessibleInterface* dialog = Open(*tmpl);
    int upDowns = 0;
    for (const platform::ControlTemplate& c : tmpl->controls) {
      if (c.kind == platform::ControlKind::UpDown) ++upDowns;
    }
    // Up-down controls have no child of their own, because the spin button of the field stands for
    // them. A template with three of them must show three children fewer than it has controls.
    EXPECT_EQ(dialog->childCount(), static_cast<int>(tmpl->controls.size()) - upDowns);
    for (int i = 0; i < dialog->childCount(); ++i) {
      QAccessibleInterface* child = dialog->child(i);
      // Client is the role Qt gives a plain widget that says nothing about itself, so meeting it
      // means that a helper widget has leaked into what is read out.
      EXPECT_NE(child->role(), QAccessible::Client) << "an unnamed filler in " << tmpl->id;
      if (IsInteractive(child->role())) {
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty()) << tmpl->id << " child " << i;
      }
      // The two lookups must be inverses. If one skipped the hidden arrows and the other counted
      // them, a screen reader moving between siblings would land on the wrong control.
      EXPECT_EQ(dialog->indexOfChild(child), i);
    }
  }
}

TEST_F(AccessibilityTest, SpinButtonHasTheFieldsValueTheRangeAndTheArrowsAsActions) {
  Open(resources::MainDialogTemplate());
  // The range is set on the arrows, yet it is read back below through the field, whose spin button
  // takes its minimum and maximum from them.
  window_->SetUpDownRange(main::kHoursSpin, 0, 23);
  window_->SetText(main::kEntryHours, "0");
  QAccessibleInterface* spin = Of(main::kEntryHours);
  ASSERT_EQ(spin->role(), QAccessible::SpinBox);
  QAccessibleValueInterface* value = spin->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 23);
  EXPECT_EQ(value->currentValue().toInt(), 0);

  QAccessibleActionInterface* actions = spin->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
  actions->doAction(QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(value->currentValue().toInt(), 1);
  EXPECT_EQ(window_->GetText(main::kEntryHours), "1");
  // From 1, the first decrease gives 0 and the second passes the lower end and gives 23.
  actions->doAction(QAccessibleActionInterface::decreaseAction());
  actions->doAction(QAccessibleActionInterface::decreaseAction());
  EXPECT_EQ(value->currentValue().toInt(), 23) << "the arrows wrap";
  // The four are the initial "0" written into the empty field, the step to 1, the step back to 0
  // and the wrap to 23. Actions by a tool are thus reported to the program like any other change.
  EXPECT_EQ(events_.Count(platform::Notification::EditChange, main::kEntryHours), 4);

  // The value follows the arrow keys and typing, and a value set outright stays in the range.
  QWidget* entry = window_->Control(main::kEntryHours);
  entry->setFocus();
  // The field still holds 23, so one step up wraps to 0.
  QTest::keyClick(entry, Qt::Key_Up);
  EXPECT_EQ(value->currentValue().toInt(), 0);
  window_->SetText(main::kEntryHours, "7");
  EXPECT_EQ(value->currentValue().toInt(), 7);
  EXPECT_EQ(ToUtf8(spin->text(QAccessible::Value)), "7");
  // A value set as a number is brought into the range, so 40 becomes 23. Text put in by a tool is
  // treated differently and may exceed the range, as the next test shows.
  value->setCurrentValue(40);
  EXPECT_EQ(window_->GetText(main::kEntryHours), "23");

  // The field's text stays readable as text.
  QAccessibleTextInterface* text = spin->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 2);
  EXPECT_EQ(ToUtf8(text->text(0, 2)), "23");
}

// A tool that fills fields (an on-screen keyboard, voice control, automation) edits a spin
// button's text as typing does: what the field takes sets the value and is heard as a change;
// what typing could not put there (a sign, a letter) is refused and leaves the field as it was. A
// number beyond the range is taken as typed; the window's own check speaks of it when it is used.
TEST_F(AccessibilityTest, SpinButtonTextIsEditedAsTyped) {
  Open(resources::MainDialogTemplate());
  window_->SetUpDownRange(main::kHoursSpin, 0, 23);
  window_->SetText(main::kEntryHours, "0");
  QAccessibleInterface* spin = Of(main::kEntryHours);
  QAccessibleEditableTextInterface* editable = spin->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  // The starting count is taken here, after the "0" has been written, so that write is not part of
  // the totals below.
  const auto changes = [this, before = Changes()] { return Changes() - before; };
  const auto replaceAll = [&](const char* text) {
    // The pointer text is captured by value because the parameter is gone once replaceAll returns.
    // The length is asked for when the step runs and not when the table is built, since earlier
    // steps change it.
    return [&, text] { editable->replaceText(0, spin->textInterface()->characterCount(), text); };
  };
  // The steps build on one another: each starts from the text the one before left, and changes is
  // a running total, so a step that raises nothing repeats the previous number.
  struct Step {
    const char* name;
    std::function<void()> edit;
    std::string text;  // the field's text after it
    int changes;       // change notifications heard so far
  };
  // Refusal is of the whole edit: "-1" leaves 12 and does not become 1. Adding 3 at position 2
  // makes 123, beyond the range but accepted, and deleting the first character makes 23. Position
  // 99 in the emptied field is taken as its end, giving 7.
  const Step steps[] = {
      {"a number in the range", replaceAll("12"), "12", 1},
      {"a number below the range, with its sign", replaceAll("-1"), "12", 1},
      {"letters", replaceAll("1a"), "12", 1},
      {"a digit added", [&] { editable->insertText(2, "3"); }, "123", 2},
      {"a digit taken away", [&] { editable->deleteText(0, 1); }, "23", 3},
      {"a letter added", [&] { editable->insertText(1, "x"); }, "23", 3},
      {"the same text again", replaceAll("23"), "23", 3},
      {"emptied", replaceAll(""), "", 4},
      {"past the end", [&] { editable->insertText(99, "7"); }, "7", 5},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.edit();
    EXPECT_EQ(window_->GetText(main::kEntryHours), step.text);
    EXPECT_EQ(changes(), step.changes);
  }
  EXPECT_EQ(spin->valueInterface()->currentValue().toInt(), 7);
  // The arrows go on from the number the tool put there.
  spin->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(window_->GetText(main::kEntryHours), "8");

  window_->Enable(main::kEntryHours, false);
  // replaceAll just builds the edit; the second pair of parentheses carries it out.
  replaceAll("5")();
  EXPECT_EQ(window_->GetText(main::kEntryHours), "8") << "a disabled field takes nothing";
}

TEST_F(AccessibilityTest, DescriptionsAndTheStatusLineFollowTheProgram) {
  Open(resources::MainDialogTemplate());
  // Replaces the description the button has on opening, which names just the row.
  window_->SetAccessibleDescription(main::kMainRows[0].startStop,
                                    "標準タイマー1: お茶, 時間 0時間3分0秒");
  EXPECT_EQ(ToUtf8(Of(main::kMainRows[0].startStop)->text(QAccessible::Description)),
            "標準タイマー1: お茶, 時間 0時間3分0秒");
  // A button's name is its caption, so it must change along with the text or a screen reader would
  // go on offering to start a running timer.
  window_->SetText(main::kMainRows[0].startStop, "ストップ");
  EXPECT_EQ(ToUtf8(Of(main::kMainRows[0].startStop)->text(QAccessible::Name)), "ストップ");

  QAccessibleInterface* status = Of(main::kStatusLine);
  window_->SetText(main::kStatusLine, "スタートしました。");
  // Unlike a button, the status line keeps a fixed name, and its changing text is read as the
  // value.
  EXPECT_EQ(ToUtf8(status->text(QAccessible::Name)), "状態");
  EXPECT_EQ(ToUtf8(status->text(QAccessible::Value)), "スタートしました。");
}

// --- with assistive technology listening (tests/qt/with_atspi.sh; skipped elsewhere) -----------

std::vector<std::pair<QAccessible::Event, std::string>>* heard = nullptr;

// Qt takes a plain function pointer here, with no room for a context, so the events go through the
// global heard. An event may have no interface, hence the null check. The name is read at once, so
// later changes to the control do not alter the record.
void Hear(QAccessibleEvent* event) {
  QAccessibleInterface* source = event->accessibleInterface();
  if (heard != nullptr && source != nullptr) {
    heard->emplace_back(event->type(), ToUtf8(source->text(QAccessible::Name)));
  }
}

class ListeningTest : public AccessibilityTest {
 protected:
  void SetUp() override {
    // Skipping leaves SetUp at once, so neither the list nor the handler is installed. TearDown
    // still runs and copes with that, as it just sets both back to null.
    if (qEnvironmentVariableIsEmpty("TAVRIN_ATSPI")) GTEST_SKIP() << "no accessibility bus";
    // Activation arrives over D-Bus and needs the event loop to run, so it is waited for. Controls
    // made before it would not be tested as a screen reader meets them.
    ASSERT_TRUE(SpinUntil([] { return QAccessible::isActive(); }, 5s))
        << "Qt's accessibility did not become active";
    heard = &events;
    QAccessible::installUpdateHandler(&Hear);
  }
  // The handler goes first and then the pointer to the list. The window is destroyed later, with
  // the fixture, and events raised then no longer reach a list that is about to vanish.
  void TearDown() override {
    QAccessible::installUpdateHandler(nullptr);
    heard = nullptr;
  }
  // Needs both the type and the exact name, but says nothing about which control it was if several
  // share that name, or how often the event came.
  bool Heard(QAccessible::Event type, const std::string& name) const {
    return std::find(events.begin(), events.end(), std::pair{type, name}) != events.end();
  }
  std::vector<std::pair<QAccessible::Event, std::string>> events;
};

TEST_F(ListeningTest, TheStatusLinesNewTextAndTheSpinValueAreAnnounced) {
  Open(resources::MainDialogTemplate());
  window_->SetUpDownRange(main::kHoursSpin, 0, 23);
  // Opening the window and filling it may raise events of their own; dropping them means that what
  // is found below came from the calls that follow.
  events.clear();
  window_->SetText(main::kStatusLine, "スタートしました。");
  // New text may be announced as an insertion or as an update of what was there; either lets a
  // screen reader speak it.
  EXPECT_TRUE(Heard(QAccessible::TextInserted, "状態") || Heard(QAccessible::TextUpdated, "状態"));
  window_->SetText(main::kEntryHours, "5");
  EXPECT_TRUE(Heard(QAccessible::ValueChanged, "簡易タイマー 時"));
  EXPECT_EQ(Of(main::kEntryHours)->role(), QAccessible::SpinBox) << "made while listening";
  EXPECT_EQ(Of(main::kEntryHours)->valueInterface()->currentValue().toInt(), 5);
  window_->SetAccessibleDescription(main::kMainRows[1].startStop, "標準タイマー2: 未設定");
  // The button of row 2 still shows "スタート", and events are recorded by name, so that is what to
  // look for here and not the new description.
  EXPECT_TRUE(Heard(QAccessible::DescriptionChanged, "スタート"));
}

// What a tool that fills fields does: from a connection of its own to the accessibility bus, it
// sets the text of the spin button through the bridge (org.a11y.atspi.EditableText), and waits
// for the answer while the program's loop runs.
bool SetTextOverAtSpi(QAccessibleInterface* target, const QString& text) {
  // The accessibility bus is separate from the session bus. Its address is asked for on the
  // session bus, the default for QDBusInterface.
  const QDBusReply<QString> address =
      QDBusInterface(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                     QStringLiteral("org.a11y.Bus"))
          .call(QStringLiteral("GetAddress"));
  if (!address.isValid()) return false;
  QDBusConnection tool = QDBusConnection::connectToBus(address.value(), QStringLiteral("tool"));
  // The bridge's own connection to that bus, which Qt names "a11y".
  const QString program = QDBusConnection(QStringLiteral("a11y")).baseService();
  // The bridge publishes each object under its unique id, so the path can be built from the
  // interface without walking the tree.
  const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                       QString::number(QAccessible::uniqueId(target));
  QDBusMessage call =
      QDBusMessage::createMethodCall(program, path, QStringLiteral("org.a11y.atspi.EditableText"),
                                     QStringLiteral("SetTextContents"));
  call << text;
  // Must not block: the program that has to answer runs in this same thread, so a blocking call
  // would hold up the very loop that serves it and end in a timeout.
  const QDBusPendingCall pending = tool.asyncCall(call);
  const bool answered = SpinUntil([&] { return pending.isFinished(); }, 5s);
  // True means that the call was answered without an error, not that the field took the text. The
  // refused "-3" in the test below also returns true, so callers must check the field.
  const bool done = answered && !pending.isError();
  // Connections are kept by name, so this one is released to let the next call open a new one as
  // "tool".
  QDBusConnection::disconnectFromBus(QStringLiteral("tool"));
  return done;
}

TEST_F(ListeningTest, ASpinButtonsTextSetThroughTheBridgeIsTakenAsTyped) {
  Open(resources::MainDialogTemplate());
  window_->SetUpDownRange(main::kHoursSpin, 0, 23);
  window_->SetText(main::kEntryHours, "0");
  QAccessibleInterface* spin = Of(main::kEntryHours);
  // Taken after the "0" is written, so the differences below count just what came through the
  // bridge.
  const int before = Changes();
  events.clear();
  ASSERT_TRUE(SetTextOverAtSpi(spin, QStringLiteral("9")));
  EXPECT_EQ(window_->GetText(main::kEntryHours), "9");
  EXPECT_EQ(spin->valueInterface()->currentValue().toInt(), 9);
  EXPECT_EQ(Changes() - before, 1);
  EXPECT_TRUE(Heard(QAccessible::ValueChanged, "簡易タイマー 時"));

  // The call itself succeeds; the refusal shows in the text staying "9" and the count staying at
  // 1.
  ASSERT_TRUE(SetTextOverAtSpi(spin, QStringLiteral("-3")));
  EXPECT_EQ(window_->GetText(main::kEntryHours), "9") << "refused as typing it would be";
  EXPECT_EQ(Changes() - before, 1);
}

}  // namespace
}  // namespace tavrin::qt::test
