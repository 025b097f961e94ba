// SPDX-License-Identifier: GPL-3.0-or-later
// The standard timer editor (129), the simple timer list (130) and the about box (100).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "tests/resources/template_test_support.h"

namespace tavrin::resources {
namespace {

using namespace test_support;
namespace p = platform;

// Pins the content of the three smaller dialogs control by control: ids, kinds, texts, rectangles
// and styles. The editor is tested as a grid, where a row and an element number give both the
// position in the template and the expected place on screen, and the controls after the rows
// follow at fixed positions. The list dialog is also read by position, while the about box is
// searched by id or by text. Inserting or moving a control in the editor or the list therefore
// shifts what later checks look at.
const DialogTemplate& Editor() { return StandardEditDialogTemplate(); }

// The editor's id table, row by row, in creation order.
constexpr int kEditorIds[5][11] = {
    {1040, 1047, 1039, 1035, 1036, 1041, 1043, 1042, 1044, 1053, 1055},
    {1045, 1048, 1046, 1037, 1038, 1049, 1050, 1051, 1052, 1054, 1056},
    {1089, 1091, 1090, 1092, 1093, 1094, 1095, 1096, 1097, 1116, 1119},
    {1098, 1100, 1099, 1101, 1102, 1103, 1104, 1105, 1106, 1117, 1120},
    {1107, 1109, 1108, 1110, 1111, 1112, 1113, 1114, 1115, 1118, 1121},
};

// Each element of a row: its x, its offset from the row's y, size, kind and text.
struct Element {
  int x, dy, width, height;
  ControlKind kind;
  std::string_view text;
};

// Runs in the same column order as kEditorIds, so one element number serves both tables. The
// middle up-down sits 14 units right of its edit's left side (190 to 204), the outer two 15 (160
// to 175 and 220 to 235), so the columns cannot be computed from one step.
constexpr Element kRowElements[11] = {
    {5, 0, 85, 15, ControlKind::Edit, ""},
    {100, 5, 25, 10, ControlKind::RadioButton, "時刻"},
    {130, 5, 25, 10, ControlKind::RadioButton, "時間"},
    {160, 0, 20, 15, ControlKind::Edit, ""},
    {175, 10, 9, 15, ControlKind::UpDown, ""},
    {190, 0, 20, 15, ControlKind::Edit, ""},
    {204, 10, 9, 15, ControlKind::UpDown, ""},
    {220, 0, 20, 15, ControlKind::Edit, ""},
    {235, 10, 9, 15, ControlKind::UpDown, ""},
    {255, 5, 25, 10, ControlKind::RadioButton, "する"},
    {285, 5, 30, 10, ControlKind::RadioButton, "しない"},
};

TEST(EditorDialogRows, RowIdsMatchTheIdTable) {
  for (std::size_t r = 0; r < 5; ++r) {
    const ids::edit::EditRowIds& row = ids::edit::kEditRows[r];
    // Puts the named fields into creation order, which the numbers do not follow: in row 1 the
    // clock radio is 1047 and the duration radio after it 1039. Two swapped fields in kEditRows
    // show up here.
    const int named[11] = {row.title,       row.clock,   row.duration,    row.hours,
                           row.hoursSpin,   row.minutes, row.minutesSpin, row.seconds,
                           row.secondsSpin, row.use,     row.notUse};
    for (std::size_t e = 0; e < 11; ++e) EXPECT_EQ(named[e], kEditorIds[r][e]) << r << "," << e;
  }
}

TEST(EditorDialogRows, RowsAreCreatedInOrderThirtyUnitsApart) {
  const auto controls = Editor().controls;
  for (int r = 0; r < 5; ++r) {
    // Row tops run 15, 45, 75, 105, 135.
    const int y = 15 + 30 * r;
    for (int e = 0; e < 11; ++e) {
      // The rows fill the front of the template without gaps, eleven controls each. Row 3 (r = 2),
      // element 4 is control 26: id 1093, an up-down at x 175 and y 75 + 10 = 85.
      const ControlTemplate& c = controls[r * 11 + e];
      const Element& want = kRowElements[e];
      SCOPED_TRACE(::testing::Message() << "row " << r + 1 << " element " << e);
      EXPECT_EQ(c.id, kEditorIds[r][e]);
      EXPECT_EQ(c.kind, want.kind);
      EXPECT_EQ(c.text, want.text);
      EXPECT_TRUE(SameRect(c.rect, {want.x, y + want.dy, want.width, want.height}))
          << Describe(c.rect);
    }
  }
}

TEST(EditorDialogRows, FieldStyles) {
  for (const auto& row : ids::edit::kEditRows) {
    const ControlTemplate& title = ControlById(Editor(), row.title);
    // An exact match, so a title that became read-only or digits-only would fail. The number
    // fields below differ by kDigitsOnly and kRightAlign and have no kAutoHScroll.
    EXPECT_EQ(title.styles, p::kBorder | p::kAutoHScroll | p::kTabStop) << row.title;
    for (int number : {row.hours, row.minutes, row.seconds}) {
      EXPECT_EQ(ControlById(Editor(), number).styles,
                p::kBorder | p::kDigitsOnly | p::kRightAlign | p::kTabStop)
          << number;
    }
  }
}

TEST(EditorDialogControls, ButtonsLabelsSeparatorsAndStrip) {
  const auto controls = Editor().controls;
  // Stops the test before the fixed positions below are read. 0 to 54 are the rows, 55 and 56 the
  // buttons, 57 and 58 the labels, 59 to 68 the separators and 69 the strip.
  ASSERT_EQ(controls.size(), 70u);
  const ControlTemplate& ok = controls[55];
  const ControlTemplate& cancel = controls[56];
  EXPECT_EQ(ok.id, 1);
  EXPECT_EQ(ok.text, "OK");
  EXPECT_TRUE(SameRect(ok.rect, {210, 165, 50, 14}));
  EXPECT_EQ(cancel.id, 2);
  EXPECT_EQ(cancel.text,
            "\xef\xbd\xb7\xef\xbd\xac\xef\xbe\x9d\xef\xbd\xbe\xef\xbe\x99");  // half-width ｷｬﾝｾﾙ
  EXPECT_TRUE(SameRect(cancel.rect, {266, 165, 50, 14}));

  EXPECT_EQ(controls[57].text, "タイトル");
  EXPECT_TRUE(SameRect(controls[57].rect, {5, 5, 25, 10}));
  EXPECT_EQ(controls[58].text, "タイマーの設定");
  EXPECT_TRUE(SameRect(controls[58].rect, {260, 5, 45, 10}));
  for (int r = 0; r < 5; ++r) {
    for (int s = 0; s < 2; ++s) {
      // Two separators per row, row by row. For r = 2, s = 1 this is control 59 + 4 + 1 = 64, at x
      // 212 and y 15 + 60 + 2 = 77, in the gap between the minutes, which end at 210, and the
      // seconds, which start at 220.
      const ControlTemplate& sep = controls[59 + 2 * r + s];
      EXPECT_EQ(sep.kind, ControlKind::Static);
      EXPECT_EQ(sep.text, "\xef\xbc\x9a");  // full-width colon
      EXPECT_EQ(sep.styles, p::kCentered);
      EXPECT_TRUE(SameRect(sep.rect, {s == 0 ? 182 : 212, 15 + 30 * r + 2, 8, 10}))
          << Describe(sep.rect);
    }
  }
  const ControlTemplate& strip = controls[69];
  EXPECT_EQ(strip.id, 1069);
  EXPECT_EQ(strip.kind, ControlKind::Progress);
  EXPECT_EQ(strip.styles, p::kBorder | p::kVerticalBar);
  // Stands between the seconds' up-downs, which end at 244, and the use radios, which start at
  // 255. It reaches from 10 to 154, past the top of row 1 and the bottom of row 5's edits at 150.
  EXPECT_TRUE(SameRect(strip.rect, {245, 10, 6, 144}));
}

TEST(SimpleListDialog, ControlsInOrder) {
  const auto controls = SimpleListDialogTemplate().controls;
  // Guards the positions below: the list box, the text, then three buttons.
  ASSERT_EQ(controls.size(), 5u);
  EXPECT_EQ(controls[0].id, 1051);
  EXPECT_EQ(controls[0].kind, ControlKind::ListBox);
  // With kListSort the list box orders its strings itself, so an entry's position need not be the
  // order in which it was added.
  EXPECT_EQ(controls[0].styles, p::kBorder | p::kVScrollAlways | p::kListNotify | p::kListSort |
                                    p::kNoIntegralHeight | p::kTabStop);
  EXPECT_TRUE(SameRect(controls[0].rect, {5, 5, 220, 195}));

  EXPECT_EQ(controls[1].kind, ControlKind::Static);
  EXPECT_EQ(controls[1].styles, p::kSunken);
  // Half-width corner brackets around the panel's name, blank lines between.
  EXPECT_EQ(
      controls[1].text,
      "\xe7\x8f\xbe\xe5\x9c\xa8\n\n\xef\xbd\xa2\xe8\xbf\xbd\xe5\x8a\xa0\xe5\x9e\x8b\xe7\xb0\xa1"
      "\xe6\x98\x93\xe3\x82\xbf\xe3\x82\xa4\xe3\x83\x9e\xe3\x83\xbc\xef\xbd\xa3\n\n"
      "\xe3\x81\xaf\xe5\x81\x9c\xe6\xad\xa2\xe3\x81\x97\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe"
      "\xe3\x81\x99\xe3\x80\x82");
  EXPECT_TRUE(SameRect(controls[1].rect, {230, 10, 50, 65}));

  const struct {
    int id;
    std::string_view text;
    DialogRect rect;
  } buttons[] = {
      {1065, "削除", {230, 97, 50, 14}},
      {1, "OK", {230, 165, 50, 14}},
      {2, "\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab", {230, 185, 50, 14}}};
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    // The buttons are controls 2, 3 and 4, which together with the two above accounts for the
    // whole dialog.
    const ControlTemplate& c = controls[2 + i];
    EXPECT_EQ(c.id, buttons[i].id);
    EXPECT_EQ(c.kind, ControlKind::PushButton);
    EXPECT_EQ(c.text, buttons[i].text) << c.id;  // キャンセル here is full-width
    EXPECT_TRUE(SameRect(c.rect, buttons[i].rect)) << c.id;
  }
}

TEST(AboutDialog, TextsPositionsAndTheHomePage) {
  const DialogTemplate& about = AboutDialogTemplate();
  const ControlTemplate& jump = ControlById(about, 1004);
  EXPECT_EQ(jump.text, "ジャンプ");
  EXPECT_TRUE(SameRect(jump.rect, {185, 65, 30, 15}));
  const ControlTemplate& ok = ControlById(about, 1);
  EXPECT_EQ(ok.text, "OK");
  EXPECT_TRUE(SameRect(ok.rect, {165, 120, 50, 14}));

  // The last three texts are joined from constants at run time, which is why text is a std::string
  // here. A label in the template has to contain the same constants, so changing one in a single
  // place fails.
  const struct {
    std::string text;
    DialogRect rect;
    std::uint32_t styles;
  } labels[] = {
      {"Tavrin Version 1.02", {40, 10, 65, 8}, p::kNoPrefix},
      {"お気軽にメール下さい", {40, 28, 70, 10}, 0},
      {std::string("Name : ") + kAuthorName, {40, 48, 70, 10}, 0},
      {std::string("URL : ") + kHomePageUrl, {40, 68, 145, 10}, 0},
      {std::string("Email : ") + kEmailAddress, {40, 88, 95, 10}, 0},
  };
  for (const auto& e : labels) {
    const auto found = AnonymousControls(about, ControlKind::Static, e.text);
    // The labels have no id and are found by their exact text, so a wrong text shows up as none
    // found. Stopping here also protects found[0].
    ASSERT_EQ(found.size(), 1u) << e.text;
    EXPECT_TRUE(SameRect(found[0]->rect, e.rect)) << e.text;
    EXPECT_EQ(found[0]->styles, e.styles) << e.text;
  }
  const auto icon = AnonymousControls(about, ControlKind::Icon, "");
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_TRUE(SameRect(icon[0]->rect, {10, 50, 20, 20}));
  EXPECT_EQ(std::string_view(kHomePageUrl).substr(0, 8), "https://");
}

}  // namespace
}  // namespace tavrin::resources
