// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/dialogs.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "resources/resource_ids.h"
#include "resources/version.h"

namespace tavrin::resources {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogRect;
using platform::DialogTemplate;
using platform::kNoControlId;

namespace main = ids::main;
namespace edit = ids::edit;
namespace list = ids::list;
namespace about = ids::about;

constexpr std::string_view kDialogFont = "ＭＳ Ｐゴシック";
constexpr int kDialogFontSize = 9;
constexpr std::string_view kColon = "：";
constexpr std::string_view kStartText = "スタート";
constexpr std::string_view kOkText = "OK";

constexpr std::uint32_t kModalWindow =
    platform::kCaption | platform::kSystemMenu | platform::kModalFrame;
constexpr std::uint32_t kMinimizableModalWindow = kModalWindow | platform::kMinimizeBox;

// Read-only display fields for numbers; the main window writes them, the user cannot.
constexpr std::uint32_t kNumberDisplay =
    platform::kReadOnly | platform::kRightAlign | platform::kDigitsOnly;
// Number entry fields, two digits at most by the ui's own check.
constexpr std::uint32_t kNumberEntry =
    platform::kBorder | platform::kDigitsOnly | platform::kRightAlign | platform::kTabStop;
constexpr std::uint32_t kSpinStyles = platform::kUpDownWrap | platform::kUpDownArrowKeys |
                                      platform::kUpDownSetBuddyInt | platform::kUpDownAlignRight |
                                      platform::kAutoBuddy | platform::kNoThousands;

// Collects a template's controls at compile time; a count that differs from N stops the build.
template <std::size_t N>
class ControlList {
 public:
  constexpr void Add(const ControlTemplate& control) { controls_.at(count_++) = control; }
  constexpr std::array<ControlTemplate, N> Done() const {
    if (count_ != N) throw "the template lists fewer controls than it declares";
    return controls_;
  }

 private:
  std::array<ControlTemplate, N> controls_{};
  std::size_t count_ = 0;
};

// ---- What a screen reader says ----
// A field, bar or list names itself after the label before it; these have none there (their
// labels stand elsewhere in the template, or they carry no label), so they are named here.

// A short text built at compile time, for names that differ only in the row's number.
class FixedText {
 public:
  constexpr FixedText& Add(std::string_view part) {
    for (char c : part) chars_.at(size_++) = c;
    return *this;
  }
  constexpr FixedText& Add(char c) {
    chars_.at(size_++) = c;
    return *this;
  }
  constexpr std::string_view View() const { return {chars_.data(), size_}; }

 private:
  std::array<char, 48> chars_{};
  std::size_t size_ = 0;
};

// The names of one standard timer's controls, "標準タイマー1 タイトル" and so on, and the row's own
// name "標準タイマー1". The mode and use names describe radio buttons, which say their own text.
struct RowNames {
  FixedText title, mode, hours, minutes, seconds, bar, use, row;
};

constexpr std::array<RowNames, 5> kRowNames = [] {
  std::array<RowNames, 5> rows{};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto named = [r](std::string_view what) {
      FixedText text;
      text.Add("標準タイマー").Add(static_cast<char>('1' + r));
      if (!what.empty()) text.Add(' ').Add(what);
      return text;
    };
    rows[r] = {named("タイトル"), named("種類"),           named("時"), named("分"), named("秒"),
               named("進み具合"), named("タイマーの設定"), named({})};
  }
  return rows;
}();

constexpr std::string_view kSimpleTitleName = "簡易タイマー タイトル";
constexpr std::string_view kSimpleModeName = "簡易タイマー 種類";
constexpr std::string_view kSimpleHoursName = "簡易タイマー 時";
constexpr std::string_view kSimpleMinutesName = "簡易タイマー 分";
constexpr std::string_view kSimpleSecondsName = "簡易タイマー 秒";
constexpr std::string_view kStatusLineName = "状態";
constexpr std::string_view kNextHoursName = "次のメッセージまで 時";
constexpr std::string_view kNextMinutesName = "次のメッセージまで 分";
constexpr std::string_view kNextSecondsName = "次のメッセージまで 秒";
constexpr std::string_view kTimerListName = "簡易タイマーの一覧";

// The same control with a name, or a description, for screen readers.
constexpr ControlTemplate Named(ControlTemplate control, std::string_view name) {
  control.accessibleName = name;
  return control;
}

constexpr ControlTemplate Described(ControlTemplate control, std::string_view description) {
  control.accessibleDescription = description;
  return control;
}

constexpr ControlTemplate Label(std::string_view text, DialogRect rect,
                                std::uint32_t styles = platform::kStyleNone) {
  return {kNoControlId, ControlKind::Static, text, rect, styles};
}

constexpr ControlTemplate Separator(int x, int y) {
  return Label(kColon, {x, y, 8, 10}, platform::kCentered);
}

constexpr ControlTemplate Group(std::string_view caption, DialogRect rect) {
  return {kNoControlId, ControlKind::GroupBox, caption, rect, platform::kCentered};
}

constexpr ControlTemplate AppIcon(DialogRect rect) {
  return {kNoControlId, ControlKind::Icon, {}, rect, platform::kStyleNone, ids::kAppIcon};
}

constexpr ControlTemplate Edit(int id, DialogRect rect, std::uint32_t styles) {
  return {id, ControlKind::Edit, {}, rect, styles};
}

constexpr ControlTemplate Button(int id, std::string_view text, DialogRect rect,
                                 std::uint32_t styles = platform::kTabStop) {
  return {id, ControlKind::PushButton, text, rect, styles};
}

constexpr ControlTemplate Radio(int id, std::string_view text, DialogRect rect,
                                std::uint32_t styles = platform::kStyleNone) {
  return {id, ControlKind::RadioButton, text, rect, styles};
}

// A number entry and its up-down, which hangs below the entry's right end and takes the entry
// created just before it as its buddy.
template <std::size_t N>
constexpr void AddSpinEntry(ControlList<N>& controls, int editId, int spinId, int x, int y,
                            int spinX, std::string_view name) {
  controls.Add(Named(Edit(editId, {x, y, 20, 15}, kNumberEntry), name));
  controls.Add({spinId, ControlKind::UpDown, {}, {spinX, y + 10, 9, 15}, kSpinStyles});
}

// ---- Dialog 102, the main window ----

// Vertical lines of each standard row: the title and button at the top, the numbers on their own
// line a little lower, the bar under the row.
struct MainRowLines {
  int top;
  int numbers;
  int bar;
};

constexpr std::array<MainRowLines, 5> kMainRowLines{{
    {15, 18, 35},
    {51, 53, 71},
    {85, 88, 105},
    {121, 123, 140},
    {155, 158, 175},
}};

using MainControls = ControlList<74>;

// The row's controls that take no focus; its Start/Stop button stands with the other push
// buttons at the head of the template.
constexpr void AddStandardRowDisplay(MainControls& controls, const main::MainRowIds& row,
                                     const MainRowLines& y, const RowNames& names) {
  controls.Add(Named(Edit(row.title, {10, y.top, 85, 15},
                          platform::kBorder | platform::kReadOnly | platform::kAutoHScroll),
                     names.title.View()));
  controls.Add(
      Named(Edit(row.modeWord, {101, y.numbers, 15, 15}, platform::kReadOnly), names.mode.View()));
  controls.Add(
      Named(Edit(row.hours, {115, y.numbers, 15, 15}, kNumberDisplay), names.hours.View()));
  controls.Add(Separator(130, y.numbers));
  controls.Add(
      Named(Edit(row.minutes, {134, y.numbers, 15, 15}, kNumberDisplay), names.minutes.View()));
  controls.Add(Separator(148, y.numbers));
  controls.Add(
      Named(Edit(row.seconds, {153, y.numbers, 15, 15}, kNumberDisplay), names.seconds.View()));
  controls.Add(Named({row.bar, ControlKind::Progress, {}, {10, y.bar, 210, 5}, platform::kSmooth},
                     names.bar.View()));
}

// The simple panel's controls that the user works with, in tab order.
constexpr void AddSimpleEntries(MainControls& controls) {
  controls.Add(Named(Edit(main::kEntryTitle, {235, 25, 85, 15},
                          platform::kBorder | platform::kAutoHScroll | platform::kTabStop),
                     kSimpleTitleName));
  controls.Add(Described(Radio(main::kClockTimeRadio, "時刻", {235, 45, 25, 10}, platform::kGroup),
                         kSimpleModeName));
  controls.Add(Described(Radio(main::kDurationRadio, "時間", {265, 45, 25, 10}, platform::kTabStop),
                         kSimpleModeName));
  AddSpinEntry(controls, main::kEntryHours, main::kHoursSpin, 241, 57, 256, kSimpleHoursName);
  AddSpinEntry(controls, main::kEntryMinutes, main::kMinutesSpin, 271, 57, 285, kSimpleMinutesName);
  AddSpinEntry(controls, main::kEntrySeconds, main::kSecondsSpin, 301, 57, 316, kSimpleSecondsName);
  controls.Add(Button(main::kStart, kStartText, {235, 105, 45, 15}));
  controls.Add(Button(main::kStop, "停止", {285, 105, 35, 15}));
  controls.Add(Button(main::kEditPause, "編集/一時停止", {250, 165, 55, 15}));
}

// The simple panel's labels, status line and time-to-next display, after 終了 so that the status
// line ends the tab order.
constexpr void AddSimpleDisplay(MainControls& controls) {
  controls.Add(Label("タイトル", {235, 15, 25, 10}));
  controls.Add(Separator(263, 59));
  controls.Add(Separator(293, 59));
  controls.Add(Named(Edit(main::kStatusLine, {240, 85, 75, 15},
                          platform::kBorder | platform::kReadOnly | platform::kTabStop),
                     kStatusLineName));
  controls.Add(Label("次のメッセージまでの時間", {235, 130, 80, 10}, platform::kCentered));
  constexpr std::uint32_t kNextDisplay = platform::kReadOnly | platform::kRightAlign;
  controls.Add(Named(Edit(main::kNextHours, {250, 141, 15, 15}, kNextDisplay), kNextHoursName));
  controls.Add(Separator(265, 141));
  controls.Add(Named(Edit(main::kNextMinutes, {270, 141, 15, 15}, kNextDisplay), kNextMinutesName));
  controls.Add(Separator(285, 141));
  controls.Add(Named(Edit(main::kNextSeconds, {290, 141, 15, 15}, kNextDisplay), kNextSecondsName));
}

constexpr auto kMainControls = [] {
  MainControls controls;
  // The eight push buttons of the standard panel come first: they begin the tab order.
  // Every Start/Stop button reads the same; its description says which row it starts (the
  // program adds the timer's title and setting).
  for (std::size_t r = 0; r < main::kMainRows.size(); ++r) {
    controls.Add(Described(
        Button(main::kMainRows[r].startStop, kStartText, {175, kMainRowLines[r].top, 45, 15}),
        kRowNames[r].row.View()));
  }
  controls.Add(Button(main::kStartAll, "一括スタート", {75, 190, 45, 15},
                      platform::kTabStop | platform::kDefaultButton));
  controls.Add(Button(main::kStopAll, "一括ストップ", {125, 190, 45, 15}));
  controls.Add(Button(main::kEditStandard, "編集", {175, 190, 45, 15}));
  controls.Add(Group("標準タイマー", {5, 5, 220, 205}));
  for (std::size_t r = 0; r < main::kMainRows.size(); ++r) {
    AddStandardRowDisplay(controls, main::kMainRows[r], kMainRowLines[r], kRowNames[r]);
  }
  controls.Add(AppIcon({10, 185, 20, 20}));
  controls.Add(Group("追加型簡易タイマー", {230, 5, 95, 180}));
  AddSimpleEntries(controls);
  controls.Add(Button(main::kQuit, "終了", {255, 195, 45, 14}));
  AddSimpleDisplay(controls);
  return controls.Done();
}();

constexpr DialogTemplate kMainDialog{
    ids::kMainDialog, "Tavrin",
    {0, 0, 334, 215}, kDialogFont,
    kDialogFontSize,  kMinimizableModalWindow | platform::kAppWindow | platform::kVisible,
    ids::kAppIcon,    kMainControls,
};

// ---- Dialog 129, the standard timer editor ----

constexpr int EditRowTop(std::size_t index) { return 15 + 30 * static_cast<int>(index); }

using EditControls = ControlList<70>;

constexpr void AddEditRow(EditControls& controls, const edit::EditRowIds& row, int y,
                          const RowNames& names) {
  controls.Add(Named(Edit(row.title, {5, y, 85, 15},
                          platform::kBorder | platform::kAutoHScroll | platform::kTabStop),
                     names.title.View()));
  controls.Add(Described(
      Radio(row.clock, "時刻", {100, y + 5, 25, 10}, platform::kGroup | platform::kTabStop),
      names.mode.View()));
  controls.Add(Described(Radio(row.duration, "時間", {130, y + 5, 25, 10}), names.mode.View()));
  AddSpinEntry(controls, row.hours, row.hoursSpin, 160, y, 175, names.hours.View());
  AddSpinEntry(controls, row.minutes, row.minutesSpin, 190, y, 204, names.minutes.View());
  AddSpinEntry(controls, row.seconds, row.secondsSpin, 220, y, 235, names.seconds.View());
  controls.Add(
      Described(Radio(row.use, "する", {255, y + 5, 25, 10}, platform::kGroup | platform::kTabStop),
                names.use.View()));
  controls.Add(Described(Radio(row.notUse, "しない", {285, y + 5, 30, 10}), names.use.View()));
}

constexpr auto kEditControls = [] {
  EditControls controls;
  for (std::size_t r = 0; r < edit::kEditRows.size(); ++r) {
    AddEditRow(controls, edit::kEditRows[r], EditRowTop(r), kRowNames[r]);
  }
  controls.Add(Button(edit::kOk, kOkText, {210, 165, 50, 14},
                      platform::kTabStop | platform::kDefaultButton));
  controls.Add(Button(edit::kCancel, "ｷｬﾝｾﾙ", {266, 165, 50, 14}));
  controls.Add(Label("タイトル", {5, 5, 25, 10}));
  controls.Add(Label("タイマーの設定", {260, 5, 45, 10}));
  for (std::size_t r = 0; r < edit::kEditRows.size(); ++r) {
    controls.Add(Separator(182, EditRowTop(r) + 2));
    controls.Add(Separator(212, EditRowTop(r) + 2));
  }
  // The strip only divides the columns: a screen reader is told it is a separator.
  ControlTemplate strip{edit::kStrip,
                        ControlKind::Progress,
                        {},
                        {245, 10, 6, 144},
                        platform::kBorder | platform::kVerticalBar};
  strip.accessibleRole = platform::AccessibleRole::Decoration;
  controls.Add(strip);
  return controls.Done();
}();

constexpr DialogTemplate kStandardEditDialog{
    ids::kStandardEditDialog,
    "標準タイマーの編集",
    {0, 0, 321, 185},
    kDialogFont,
    kDialogFontSize,
    kMinimizableModalWindow,
    0,
    kEditControls,
};

// ---- Dialog 130, the simple timer list ----

constexpr std::array<ControlTemplate, 5> kListControls{{
    Named({list::kTimerList,
           ControlKind::ListBox,
           {},
           {5, 5, 220, 195},
           platform::kBorder | platform::kVScrollAlways | platform::kListNotify |
               platform::kListSort | platform::kNoIntegralHeight | platform::kTabStop},
          kTimerListName),
    Label("現在\n\n｢追加型簡易タイマー｣\n\nは停止しています。", {230, 10, 50, 65},
          platform::kSunken),
    Button(list::kDelete, "削除", {230, 97, 50, 14}),
    Button(list::kOk, kOkText, {230, 165, 50, 14}, platform::kTabStop | platform::kDefaultButton),
    Button(list::kCancel, "キャンセル", {230, 185, 50, 14}),
}};

constexpr DialogTemplate kSimpleListDialog{
    ids::kSimpleListDialog,
    "追加型簡易タイマーの編集",
    {0, 0, 283, 209},
    kDialogFont,
    kDialogFontSize,
    kMinimizableModalWindow,
    0,
    kListControls,
};

// ---- Dialog 100, the about box ----

// Joins two string literals at compile time, keeping one terminating NUL.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> Join(const char (&a)[A], const char (&b)[B]) {
  std::array<char, A + B - 1> out{};
  for (std::size_t i = 0; i + 1 < A; ++i) out[i] = a[i];
  for (std::size_t i = 0; i < B; ++i) out[A - 1 + i] = b[i];
  return out;
}

template <std::size_t N>
constexpr std::string_view View(const std::array<char, N>& chars) {
  return {chars.data(), N - 1};
}

constexpr auto kVersionLine = Join("Tavrin Version ", kVersion);
constexpr auto kNameLine = Join("Name : ", kAuthorName);
constexpr auto kUrlLine = Join("URL : ", kHomePageUrl);
constexpr auto kEmailLine = Join("Email : ", kEmailAddress);

// OK leads the template so that it is the first tab stop and takes the focus when the box opens.
constexpr std::array<ControlTemplate, 8> kAboutControls{{
    Button(about::kOk, kOkText, {165, 120, 50, 14}, platform::kTabStop | platform::kDefaultButton),
    Label(View(kVersionLine), {40, 10, 65, 8}, platform::kNoPrefix),
    Label("お気軽にメール下さい", {40, 28, 70, 10}),
    AppIcon({10, 50, 20, 20}),
    Label(View(kNameLine), {40, 48, 70, 10}),
    Label(View(kUrlLine), {40, 68, 145, 10}),
    Button(about::kJump, "ジャンプ", {185, 65, 30, 15}),
    Label(View(kEmailLine), {40, 88, 95, 10}),
}};

constexpr DialogTemplate kAboutDialog{
    ids::kAboutDialog,
    "Tavrinのﾊﾞｰｼﾞｮﾝ情報",
    {0, 0, 219, 139},
    kDialogFont,
    kDialogFontSize,
    kModalWindow,
    0,
    kAboutControls,
};

constexpr std::array<const DialogTemplate*, 4> kAllDialogs{
    &kAboutDialog, &kMainDialog, &kStandardEditDialog, &kSimpleListDialog};

}  // namespace

const DialogTemplate& AboutDialogTemplate() { return kAboutDialog; }
const DialogTemplate& MainDialogTemplate() { return kMainDialog; }
const DialogTemplate& StandardEditDialogTemplate() { return kStandardEditDialog; }
const DialogTemplate& SimpleListDialogTemplate() { return kSimpleListDialog; }

const DialogTemplate* FindDialogTemplate(int id) {
  for (const DialogTemplate* dialog : kAllDialogs) {
    if (dialog->id == id) return dialog;
  }
  return nullptr;
}

}  // namespace tavrin::resources
