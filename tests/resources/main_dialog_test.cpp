// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's template: the five standard rows where the layout puts them, the buttons below,
// the simple panel and the frame, with the styles and texts the ui relies on.
#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "tests/resources/template_test_support.h"

namespace tavrin::resources {
namespace {

using namespace test_support;
namespace p = platform;

// Pins the main window's layout from tables of literal values. The standard rows are checked from
// kRows, first against the named ids and then against the template; the buttons, the simple panel
// and the labels have tables of their own. Controls with an id are looked up by it, so most checks
// do not depend on creation order, which SimplePanelCreationOrder tests separately. Controls
// without an id are found by kind and text, and the census at the end counts each kind, so a stray
// control is noticed too.
const DialogTemplate& Main() { return MainDialogTemplate(); }

// The standard panel's row table: ids, then the y of the row's top, number line and bar line.
struct RowCase {
  int title, modeWord, hours, minutes, seconds, startStop, bar;
  // Only these three differ in position from row to row; x and size are the same for all rows.
  int top, numbers, barLine;
};

// The spacing is uneven, so the lines are listed and not computed: tops are 36 and 34 units apart
// in turn, the numbers sit 3 or 2 below the top, and the bar 20 below except in row 4, where 121
// to 140 is 19.
constexpr RowCase kRows[] = {
    {1001, 1050, 1002, 1006, 1007, 1004, 1003, 15, 18, 35},
    {1005, 1066, 1009, 1012, 1013, 1011, 1010, 51, 53, 71},
    {1014, 1052, 1015, 1018, 1019, 1017, 1022, 85, 88, 105},
    {1020, 1053, 1021, 1024, 1025, 1023, 1028, 121, 123, 140},
    {1026, 1054, 1027, 1030, 1031, 1029, 1016, 155, 158, 175},
};

TEST(MainDialogRows, RowIdsMatchTheRowTable) {
  for (std::size_t r = 0; r < std::size(kRows); ++r) {
    // The index is the only link between the two tables, so both must list the rows from top to
    // bottom.
    const RowCase& e = kRows[r];
    const ids::main::MainRowIds& row = ids::main::kMainRows[r];
    SCOPED_TRACE(r + 1);
    EXPECT_EQ(row.title, e.title);
    EXPECT_EQ(row.modeWord, e.modeWord);
    EXPECT_EQ(row.hours, e.hours);
    EXPECT_EQ(row.minutes, e.minutes);
    EXPECT_EQ(row.seconds, e.seconds);
    EXPECT_EQ(row.startStop, e.startStop);
    EXPECT_EQ(row.bar, e.bar);
  }
}

TEST(MainDialogRows, EachRowSitsOnItsLines) {
  // These edits only show a time, so they have neither kBorder nor kTabStop, unlike the entry
  // fields of the simple panel.
  const std::uint32_t kNumber = p::kReadOnly | p::kRightAlign | p::kDigitsOnly;
  for (const RowCase& e : kRows) {
    SCOPED_TRACE(e.startStop);
    struct Expected {
      int id;
      DialogRect rect;
      std::uint32_t styles;
    };
    // Seven controls per row, of which the start button alone is a tab stop. In row 2 the hours
    // are expected at x 115 and y 53, and the bar at y 71.
    const Expected parts[] = {
        {e.title, {10, e.top, 85, 15}, p::kBorder | p::kReadOnly | p::kAutoHScroll},
        {e.modeWord, {101, e.numbers, 15, 15}, p::kReadOnly},
        {e.hours, {115, e.numbers, 15, 15}, kNumber},
        {e.minutes, {134, e.numbers, 15, 15}, kNumber},
        {e.seconds, {153, e.numbers, 15, 15}, kNumber},
        {e.startStop, {175, e.top, 45, 15}, p::kTabStop},
        {e.bar, {10, e.barLine, 210, 5}, p::kSmooth},
    };
    for (const Expected& part : parts) {
      const ControlTemplate& c = ControlById(Main(), part.id);
      EXPECT_TRUE(SameRect(c.rect, part.rect)) << part.id << " at " << Describe(c.rect);
      EXPECT_EQ(c.styles, part.styles) << part.id;
    }
    // The texts a row is created with: the button offers to start, and the title is empty.
    EXPECT_EQ(ControlById(Main(), e.startStop).text, "スタート");
    EXPECT_TRUE(ControlById(Main(), e.title).text.empty());
  }
}

TEST(MainDialogRows, EachRowHasTwoSeparatorsOnItsNumberLine) {
  // Starts at zero for each row, and a separator is credited by its position, as it has no id to
  // tell its row.
  int perRow[std::size(kRows)] = {};
  for (const ControlTemplate* c : AnonymousControls(Main(), ControlKind::Static, "：")) {
    EXPECT_TRUE(HasStyles(*c, p::kCentered));
    for (std::size_t r = 0; r < std::size(kRows); ++r) {
      // 130 is where the hours end (115 + 15) and 148 lies just before the seconds at 153. A
      // separator that has slipped off its row's line is credited to no row, which leaves that row
      // short of two.
      if (c->rect.y == kRows[r].numbers && (c->rect.x == 130 || c->rect.x == 148)) ++perRow[r];
    }
  }
  for (int count : perRow) EXPECT_EQ(count, 2);
  // Five rows of two, and four in the simple panel.
  EXPECT_EQ(AnonymousControls(Main(), ControlKind::Static, "：").size(), 14u);
}

struct ControlCase {
  int id;
  ControlKind kind;
  std::string_view text;
  DialogRect rect;
  std::uint32_t styles;
};

TEST(MainDialogControls, ButtonsFrameAndSimplePanel) {
  using K = ControlKind;
  // Entry fields take typed digits and the focus, while the display fields below are read-only and
  // are no tab stops.
  const std::uint32_t kEntry = p::kBorder | p::kDigitsOnly | p::kRightAlign | p::kTabStop;
  const std::uint32_t kDisplay = p::kReadOnly | p::kRightAlign;
  // The 0 given as styles for the three up-downs is never compared; the check below leaves that
  // kind out.
  const ControlCase cases[] = {
      {1032, K::PushButton, "一括スタート", {75, 190, 45, 15}, p::kTabStop | p::kDefaultButton},
      {1049, K::PushButton, "一括ストップ", {125, 190, 45, 15}, p::kTabStop},
      {1008, K::PushButton, "編集", {175, 190, 45, 15}, p::kTabStop},
      {2, K::PushButton, "終了", {255, 195, 45, 14}, p::kTabStop},
      {1055, K::Edit, "", {235, 25, 85, 15}, p::kBorder | p::kAutoHScroll | p::kTabStop},
      {1060, K::RadioButton, "時刻", {235, 45, 25, 10}, p::kGroup},
      {1059, K::RadioButton, "時間", {265, 45, 25, 10}, p::kTabStop},
      {1056, K::Edit, "", {241, 57, 20, 15}, kEntry},
      {1061, K::UpDown, "", {256, 67, 9, 15}, 0},
      {1057, K::Edit, "", {271, 57, 20, 15}, kEntry},
      {1062, K::UpDown, "", {285, 67, 9, 15}, 0},
      {1058, K::Edit, "", {301, 57, 20, 15}, kEntry},
      {1063, K::UpDown, "", {316, 67, 9, 15}, 0},
      {1064, K::Edit, "", {240, 85, 75, 15}, p::kBorder | p::kReadOnly | p::kTabStop},
      {1045, K::PushButton, "スタート", {235, 105, 45, 15}, p::kTabStop},
      {1048, K::PushButton, "停止", {285, 105, 35, 15}, p::kTabStop},
      {1033, K::Edit, "", {250, 141, 15, 15}, kDisplay},
      {1034, K::Edit, "", {270, 141, 15, 15}, kDisplay},
      {1038, K::Edit, "", {290, 141, 15, 15}, kDisplay},
      {1046, K::PushButton, "編集/一時停止", {250, 165, 55, 15}, p::kTabStop},
  };
  for (const ControlCase& e : cases) {
    const ControlTemplate& c = ControlById(Main(), e.id);
    EXPECT_EQ(c.kind, e.kind) << e.id;
    EXPECT_EQ(c.text, e.text) << e.id;
    EXPECT_TRUE(SameRect(c.rect, e.rect)) << e.id << " at " << Describe(c.rect);
    if (e.kind != K::UpDown) {  // up-down styles: see DialogUpDowns
      EXPECT_EQ(c.styles, e.styles) << e.id;
    }
  }
}

TEST(MainDialogControls, LabelsAndGroupBoxes) {
  struct Label {
    ControlKind kind;
    std::string_view text;
    DialogRect rect;
    std::uint32_t styles;
  };
  // None of these has an id. Kind and text together must pick out exactly one control, which the
  // shared colon of the separators would not, so those are tested elsewhere.
  const Label labels[] = {
      {ControlKind::GroupBox, "標準タイマー", {5, 5, 220, 205}, p::kCentered},
      {ControlKind::GroupBox, "追加型簡易タイマー", {230, 5, 95, 180}, p::kCentered},
      {ControlKind::Static, "タイトル", {235, 15, 25, 10}, 0},
      {ControlKind::Static, "次のメッセージまでの時間", {235, 130, 80, 10}, p::kCentered},
      {ControlKind::Icon, "", {10, 185, 20, 20}, 0},
  };
  for (const Label& e : labels) {
    const auto found = AnonymousControls(Main(), e.kind, e.text);
    ASSERT_EQ(found.size(), 1u) << e.text;
    EXPECT_TRUE(SameRect(found[0]->rect, e.rect)) << e.text << " at " << Describe(found[0]->rect);
    EXPECT_EQ(found[0]->styles, e.styles) << e.text;
  }
}

// The simple panel's interactive controls come in this order, ahead of its labels, status line
// and display, and 終了 comes before the status line.
TEST(MainDialogControls, SimplePanelCreationOrder) {
  const int order[] = {1055, 1060, 1059, 1056, 1061, 1057, 1062, 1058, 1063, 1045, 1048, 1046};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    // Requires direct neighbours, so the twelve controls form one unbroken run. That keeps each
    // up-down right behind its edit (1056 then 1061) and the two mode radios together.
    EXPECT_EQ(IndexOf(Main(), order[i]), IndexOf(Main(), order[i - 1]) + 1) << order[i];
  }
  const int lastInteractive = IndexOf(Main(), 1046);
  for (int later : {1064, 1033, 1034, 1038}) EXPECT_GT(IndexOf(Main(), later), lastInteractive);
  for (std::string_view label : {"タイトル", "次のメッセージまでの時間"}) {
    const auto found = AnonymousControls(Main(), ControlKind::Static, label);
    ASSERT_EQ(found.size(), 1u);
    // Subtracting pointers gives the label's position. This holds only because the pointers found
    // point into the template's own control array and Main() refers to the same template on each
    // call.
    EXPECT_GT(found[0] - Main().controls.data(), lastInteractive) << label;
  }
  EXPECT_LT(IndexOf(Main(), 2), IndexOf(Main(), 1064));
}

TEST(MainDialogControls, KindCensus) {
  std::map<ControlKind, int> count;
  for (const ControlTemplate& c : Main().controls) ++count[c.kind];
  // Looking up a kind that never occurred inserts it with a count of 0, which is what the list box
  // line at the end relies on.
  auto of = [&](ControlKind k) { return count[k]; };
  EXPECT_EQ(of(ControlKind::PushButton), 12);  // 5 rows, 3 below, 終了, 3 in the simple panel
  // Five per row are the title, the mode word and three numbers. The other eight are the panel's
  // title, three entry fields, the status line and three display fields.
  EXPECT_EQ(of(ControlKind::Edit), 5 * 5 + 8);
  EXPECT_EQ(of(ControlKind::Progress), 5);
  // Two separators per row, then the simple panel's four separators and two labels.
  EXPECT_EQ(of(ControlKind::Static), 5 * 2 + 6);
  EXPECT_EQ(of(ControlKind::GroupBox), 2);
  EXPECT_EQ(of(ControlKind::Icon), 1);
  EXPECT_EQ(of(ControlKind::RadioButton), 2);
  // With these three the counts add up to 12 + 33 + 5 + 16 + 2 + 1 + 2 + 3 = 74, the total kFrames
  // expects.
  EXPECT_EQ(of(ControlKind::UpDown), 3);
  EXPECT_EQ(of(ControlKind::ListBox), 0);
}

}  // namespace
}  // namespace tavrin::resources
