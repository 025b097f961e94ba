// SPDX-License-Identifier: GPL-3.0-or-later
// Properties every dialog template must have: its frame, its tab order, unique ids, one default
// button, controls inside the window, and the ids the program uses present with the right kind.
#include "resources/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/resources/template_test_support.h"

namespace tavrin::resources {
namespace {

using namespace test_support;
namespace p = platform;

// Checks all four dialog templates against shared rules and against tables of literal values.
// Templates are held as pointers to their getter functions, so a table row can name one and a loop
// can call for it. Some tests walk kTemplates and apply one rule to each dialog; others derive a
// list, such as the tab stops or the radio groups, and compare it with the ids expected. NamedIds
// feeds two tests that work in opposite directions, so the ids in the templates and the named ids
// have to match both ways.
const DialogTemplate& (*const kTemplates[])() = {
    AboutDialogTemplate, MainDialogTemplate, StandardEditDialogTemplate, SimpleListDialogTemplate};

struct FrameCase {
  const DialogTemplate& (*get)();
  int id;
  std::string_view caption;
  DialogRect rect;
  // Labels and separators without an id count too. The main window's 74 are 55 controls with an id
  // and 19 without.
  std::size_t controls;
  std::uint32_t windowStyles;
  // The icon of the window itself. The main window alone has one, 128, the number of
  // ids::kAppIcon; pictures drawn inside a dialog are controls with an iconId of their own.
  int iconId;
};

const FrameCase kFrames[] = {
    {AboutDialogTemplate,
     100,
     "Tavrinのﾊﾞｰｼﾞｮﾝ情報",
     {0, 0, 219, 139},
     8,
     p::kCaption | p::kSystemMenu | p::kModalFrame,
     0},
    {MainDialogTemplate,
     102,
     "Tavrin",
     {0, 0, 334, 215},
     74,
     p::kCaption | p::kSystemMenu | p::kMinimizeBox | p::kModalFrame | p::kAppWindow | p::kVisible,
     128},
    {StandardEditDialogTemplate,
     129,
     "標準タイマーの編集",
     {0, 0, 321, 185},
     70,
     p::kCaption | p::kSystemMenu | p::kMinimizeBox | p::kModalFrame,
     0},
    {SimpleListDialogTemplate,
     130,
     "追加型簡易タイマーの編集",
     {0, 0, 283, 209},
     5,
     p::kCaption | p::kSystemMenu | p::kMinimizeBox | p::kModalFrame,
     0},
};

TEST(DialogFrame, CaptionSizeStylesAndControlCount) {
  for (const FrameCase& expected : kFrames) {
    const DialogTemplate& dialog = expected.get();
    SCOPED_TRACE(expected.id);
    EXPECT_EQ(dialog.id, expected.id);
    EXPECT_EQ(dialog.caption, expected.caption);
    EXPECT_TRUE(SameRect(dialog.rect, expected.rect)) << Describe(dialog.rect);
    EXPECT_EQ(dialog.controls.size(), expected.controls);
    // Compared whole, so an extra style fails just as a missing one does. The main window has the
    // two editors' styles plus kAppWindow and kVisible.
    EXPECT_EQ(dialog.windowStyles, expected.windowStyles);
    EXPECT_EQ(dialog.iconId, expected.iconId);
    // "ＭＳ Ｐゴシック", spelled in full-width letters.
    EXPECT_EQ(dialog.fontFace,
              "\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83"
              "\xe3\x82\xaf");
    EXPECT_EQ(dialog.fontPointSize, 9);
  }
}

TEST(DialogFrame, FindsEachTemplateByIdAndNothingElse) {
  for (const FrameCase& expected : kFrames) {
    // Compares addresses, not contents: the lookup has to return the very object the getter refers
    // to, and the getter has to refer to the same object on each call.
    EXPECT_EQ(FindDialogTemplate(expected.id), &expected.get()) << expected.id;
  }
  // 101 and 128 are real resource ids, but of the about item's string and of the icon, so a dialog
  // lookup must not find them. 131 is one past the last dialog.
  for (int id : {0, 101, 128, 131, -1}) EXPECT_EQ(FindDialogTemplate(id), nullptr) << id;
}

// Lists ids in template order, which is the order the dialog manager moves the focus in. Moving a
// control within its template therefore changes the result even when its styles stay the same.
std::vector<int> TabStops(const DialogTemplate& dialog) {
  std::vector<int> ids;
  for (const ControlTemplate& c : dialog.controls) {
    if (HasStyles(c, p::kTabStop)) ids.push_back(c.id);
  }
  return ids;
}

TEST(DialogTabOrder, MainWindowRunsThroughBothPanelsThenQuitThenStatusLine) {
  // The first five are the rows' start buttons. Of the mode radios 1060 and 1059 only the second
  // is a tab stop, so 1060 is left out although it is created first.
  const std::vector<int> expected{1004, 1011, 1017, 1023, 1029, 1032, 1049, 1008, 1055,
                                  1059, 1056, 1057, 1058, 1045, 1048, 1046, 2,    1064};
  EXPECT_EQ(TabStops(MainDialogTemplate()), expected);
}

TEST(DialogTabOrder, MainWindowStartsWithTheEightPushButtons) {
  // Looks at positions rather than tab stops: the buttons must be controls 0 to 7, so a label
  // slipped in ahead of them fails here while the tab order above would still match.
  const auto controls = MainDialogTemplate().controls;
  const int buttons[] = {1004, 1011, 1017, 1023, 1029, 1032, 1049, 1008};
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    EXPECT_EQ(controls[i].id, buttons[i]) << i;
    EXPECT_EQ(controls[i].kind, ControlKind::PushButton) << i;
  }
}

TEST(DialogTabOrder, EditorGoesRowByRowThenOkAndCancel) {
  // Each row gives six stops; duration and notUse, the second radio of each pair, are not among
  // them. Five rows and the two buttons make 32 stops.
  std::vector<int> expected;
  for (const auto& row : ids::edit::kEditRows) {
    expected.insert(expected.end(),
                    {row.title, row.clock, row.hours, row.minutes, row.seconds, row.use});
  }
  expected.insert(expected.end(), {1, 2});
  EXPECT_EQ(TabStops(StandardEditDialogTemplate()), expected);
  EXPECT_EQ(TabStops(StandardEditDialogTemplate()).front(), 1040) << "focus opens on row 1's title";
}

TEST(DialogTabOrder, ListAndAboutBox) {
  EXPECT_EQ(TabStops(SimpleListDialogTemplate()), (std::vector<int>{1051, 1065, 1, 2}));
  // The box opens with the focus on OK, its first tab stop.
  EXPECT_EQ(TabStops(AboutDialogTemplate()), (std::vector<int>{1, 1004}));
}

TEST(DialogControls, IdsAreUniqueWithinEachDialog) {
  for (auto get : kTemplates) {
    const DialogTemplate& dialog = get();
    // A fresh set for each dialog, since ids may repeat across dialogs: 1004 is a row button in
    // the main window and the jump button in the about box.
    std::set<int> seen;
    for (const ControlTemplate& c : dialog.controls) {
      // Controls that are never addressed by id share this one value, so they would count as
      // repeats.
      if (c.id == p::kNoControlId) continue;
      EXPECT_TRUE(seen.insert(c.id).second) << "dialog " << dialog.id << " repeats id " << c.id;
    }
  }
}

TEST(DialogControls, ExactlyOneDefaultButton) {
  const std::pair<const DialogTemplate& (*)(), int> kDefaults[] = {{AboutDialogTemplate, 1},
                                                                   {MainDialogTemplate, 1032},
                                                                   {StandardEditDialogTemplate, 1},
                                                                   {SimpleListDialogTemplate, 1}};
  for (const auto& [get, id] : kDefaults) {
    // Collecting the ids instead of counting them makes a failure show which buttons claim to be
    // the default, and an empty list shows that none does.
    std::vector<int> defaults;
    for (const ControlTemplate& c : get().controls) {
      if (HasStyles(c, p::kDefaultButton)) defaults.push_back(c.id);
    }
    EXPECT_EQ(defaults, std::vector<int>{id}) << "dialog " << get().id;
    EXPECT_EQ(ControlById(get(), id).kind, ControlKind::PushButton);
  }
}

TEST(DialogControls, EveryControlLiesInsideItsWindow) {
  for (auto get : kTemplates) {
    const DialogTemplate& dialog = get();
    for (const ControlTemplate& c : dialog.controls) {
      const DialogRect& r = c.rect;
      // Edges may touch the window's edge but not pass it. The editor's cancel button ends at 266
      // + 50 = 316, within a width of 321. Overlap between controls is not tested, because an
      // up-down overlaps the corner of its edit.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 &&
                  r.x + r.width <= dialog.rect.width && r.y + r.height <= dialog.rect.height)
          << "dialog " << dialog.id << " control " << c.id << " '" << c.text << "' at "
          << Describe(r);
    }
  }
}

TEST(DialogControls, IconsShowTheApplicationIcon) {
  for (auto get : kTemplates) {
    for (const ControlTemplate& c : get().controls) {
      if (c.kind == ControlKind::Icon) {
        EXPECT_EQ(c.iconId, ids::kAppIcon) << "dialog " << get().id;
      } else {
        EXPECT_EQ(c.iconId, 0) << "dialog " << get().id << " control " << c.id;
      }
    }
  }
  // The loop above would also pass with no icon at all, so the count is checked separately for the
  // two dialogs that have one.
  EXPECT_EQ(AnonymousControls(MainDialogTemplate(), ControlKind::Icon, "").size(), 1u);
  EXPECT_EQ(AnonymousControls(AboutDialogTemplate(), ControlKind::Icon, "").size(), 1u);
}

// Every id the program names, with the kind of control it must be. Built from resource_ids.h so a
// typo there, or a control missing from a template, shows here.
struct NamedId {
  const DialogTemplate& (*get)();
  int id;
  ControlKind kind;
};

// Builds the list from the named constants and the row tables, never from literals. Ids that stand
// alone are written out; the rows add 7 controls each in the main window and 11 each in the
// editor. A control with an id that is added to a template needs an entry here, or
// EveryControlWithAnIdHasAName fails.
std::vector<NamedId> NamedIds() {
  using K = ControlKind;
  namespace m = ids::main;
  namespace e = ids::edit;
  std::vector<NamedId> all{
      {MainDialogTemplate, m::kStartAll, K::PushButton},
      {MainDialogTemplate, m::kStopAll, K::PushButton},
      {MainDialogTemplate, m::kEditStandard, K::PushButton},
      {MainDialogTemplate, m::kQuit, K::PushButton},
      {MainDialogTemplate, m::kEntryTitle, K::Edit},
      {MainDialogTemplate, m::kClockTimeRadio, K::RadioButton},
      {MainDialogTemplate, m::kDurationRadio, K::RadioButton},
      {MainDialogTemplate, m::kEntryHours, K::Edit},
      {MainDialogTemplate, m::kHoursSpin, K::UpDown},
      {MainDialogTemplate, m::kEntryMinutes, K::Edit},
      {MainDialogTemplate, m::kMinutesSpin, K::UpDown},
      {MainDialogTemplate, m::kEntrySeconds, K::Edit},
      {MainDialogTemplate, m::kSecondsSpin, K::UpDown},
      {MainDialogTemplate, m::kStart, K::PushButton},
      {MainDialogTemplate, m::kStop, K::PushButton},
      {MainDialogTemplate, m::kEditPause, K::PushButton},
      {MainDialogTemplate, m::kStatusLine, K::Edit},
      {MainDialogTemplate, m::kNextHours, K::Edit},
      {MainDialogTemplate, m::kNextMinutes, K::Edit},
      {MainDialogTemplate, m::kNextSeconds, K::Edit},
      {StandardEditDialogTemplate, e::kOk, K::PushButton},
      {StandardEditDialogTemplate, e::kCancel, K::PushButton},
      {StandardEditDialogTemplate, e::kStrip, K::Progress},
      {SimpleListDialogTemplate, ids::list::kTimerList, K::ListBox},
      {SimpleListDialogTemplate, ids::list::kDelete, K::PushButton},
      {SimpleListDialogTemplate, ids::list::kOk, K::PushButton},
      {SimpleListDialogTemplate, ids::list::kCancel, K::PushButton},
      {AboutDialogTemplate, ids::about::kJump, K::PushButton},
      {AboutDialogTemplate, ids::about::kOk, K::PushButton},
  };
  for (const m::MainRowIds& row : m::kMainRows) {
    for (int edit : {row.title, row.modeWord, row.hours, row.minutes, row.seconds}) {
      all.push_back({MainDialogTemplate, edit, K::Edit});
    }
    all.push_back({MainDialogTemplate, row.startStop, K::PushButton});
    all.push_back({MainDialogTemplate, row.bar, K::Progress});
  }
  for (const e::EditRowIds& row : e::kEditRows) {
    for (int edit : {row.title, row.hours, row.minutes, row.seconds}) {
      all.push_back({StandardEditDialogTemplate, edit, K::Edit});
    }
    for (int spin : {row.hoursSpin, row.minutesSpin, row.secondsSpin}) {
      all.push_back({StandardEditDialogTemplate, spin, K::UpDown});
    }
    for (int radio : {row.clock, row.duration, row.use, row.notUse}) {
      all.push_back({StandardEditDialogTemplate, radio, K::RadioButton});
    }
  }
  return all;
}

TEST(DialogControls, EveryNamedIdExistsWithItsKind) {
  for (const NamedId& named : NamedIds()) {
    const ControlTemplate* c = named.get().Find(named.id);
    // Has to stop the test, because the next line reads through the pointer. Names after the first
    // missing one are therefore not checked in that run.
    ASSERT_NE(c, nullptr) << "dialog " << named.get().id << " lacks " << named.id;
    EXPECT_EQ(c->kind, named.kind) << "dialog " << named.get().id << " control " << named.id;
  }
}

TEST(DialogControls, EveryControlWithAnIdHasAName) {
  for (auto get : kTemplates) {
    std::set<int> named;
    for (const NamedId& n : NamedIds()) {
      // Compares function pointers, so an entry belongs to a dialog when both name the same
      // getter. Without this filter an id named for one dialog would excuse the same number in
      // another.
      if (n.get == get) named.insert(n.id);
    }
    for (const ControlTemplate& c : get().controls) {
      // Labels, separators, group boxes and icons have no id and need no name. For the editor that
      // leaves 70 - 12 = 58 controls: 55 in the rows, two buttons and the strip.
      if (c.id != p::kNoControlId) {
        EXPECT_TRUE(named.count(c.id)) << "dialog " << get().id << " control " << c.id;
      }
    }
  }
}

TEST(DialogControls, DialogAndResourceIds) {
  // The other tests mix literals and names, and these lines tie the two together: if a constant
  // and its template changed in step, the number itself would still be held here.
  EXPECT_EQ(ids::kAboutDialog, 100);
  EXPECT_EQ(ids::kMainDialog, 102);
  EXPECT_EQ(ids::kStandardEditDialog, 129);
  EXPECT_EQ(ids::kSimpleListDialog, 130);
  EXPECT_EQ(ids::kAboutItemString, 101);
  EXPECT_EQ(ids::kAppIcon, 128);
  EXPECT_EQ(ids::kAboutCommand, 16u);
}

// Radio buttons form a group from a control that starts one up to the next that does, as the
// dialog manager walks them; selecting one clears only the others of its group.
std::vector<std::vector<int>> RadioGroups(const DialogTemplate& dialog) {
  std::vector<std::vector<int>> groups;
  bool open = false;
  for (const ControlTemplate& c : dialog.controls) {
    // Tested before the kind, because a control of any kind that starts a group ends the radio
    // group before it. A radio with this style ends the old group here and opens its own below.
    if (HasStyles(c, p::kGroup)) open = false;
    if (c.kind != ControlKind::RadioButton) continue;
    // The first radio opens a group even if no control before it has kGroup. Later radios join
    // that group across the edits and up-downs between them until kGroup turns up.
    if (!open) groups.emplace_back();
    open = true;
    groups.back().push_back(c.id);
  }
  return groups;
}

TEST(DialogRadioGroups, MainWindowHasOneModePair) {
  EXPECT_EQ(RadioGroups(MainDialogTemplate()), (std::vector<std::vector<int>>{{1060, 1059}}));
  // RadioGroups would return the same single pair if 1060 lacked the style, as the first radio
  // opens a group anyway, so the style is checked by itself.
  EXPECT_TRUE(HasStyles(ControlById(MainDialogTemplate(), 1060), p::kGroup));
}

TEST(DialogRadioGroups, EditorRowsHaveAModePairAndAUsePair) {
  // Five rows give ten groups. If a row's use radio lost kGroup, it and notUse would join the mode
  // pair, and choosing one would clear the chosen mode.
  std::vector<std::vector<int>> expected;
  for (const auto& row : ids::edit::kEditRows) {
    expected.push_back({row.clock, row.duration});
    expected.push_back({row.use, row.notUse});
  }
  EXPECT_EQ(RadioGroups(StandardEditDialogTemplate()), expected);
}

TEST(DialogUpDowns, EachFollowsTheDigitsOnlyEditItSpins) {
  const std::uint32_t kSpinStyles = p::kUpDownWrap | p::kUpDownArrowKeys | p::kUpDownSetBuddyInt |
                                    p::kUpDownAlignRight | p::kAutoBuddy | p::kNoThousands;
  // Pairs of edit and up-down in the order kTemplates and the templates yield them: the main
  // window's three first, then the editor's fifteen. Reordering kTemplates would break the
  // comparison.
  std::vector<std::pair<int, int>> expected{{1056, 1061}, {1057, 1062}, {1058, 1063}};
  for (const auto& row : ids::edit::kEditRows) {
    expected.insert(expected.end(), {{row.hours, row.hoursSpin},
                                     {row.minutes, row.minutesSpin},
                                     {row.seconds, row.secondsSpin}});
  }
  std::vector<std::pair<int, int>> found;
  for (auto get : kTemplates) {
    const auto controls = get().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].kind != ControlKind::UpDown) continue;
      // The index is unsigned, so an up-down in first place would make i - 1 wrap round to a huge
      // value.
      ASSERT_GT(i, 0u);
      // An up-down with kAutoBuddy attaches to the control created just before it. Anything
      // inserted between the two would become the buddy in the edit's place.
      const ControlTemplate& buddy = controls[i - 1];
      EXPECT_EQ(buddy.kind, ControlKind::Edit) << controls[i].id;
      EXPECT_TRUE(HasStyles(buddy, p::kDigitsOnly | p::kRightAlign | p::kBorder)) << buddy.id;
      // The up-down must have exactly these styles, while the buddy above may have more, such as
      // its tab stop.
      EXPECT_EQ(controls[i].styles, kSpinStyles) << controls[i].id;
      EXPECT_FALSE(HasStyles(controls[i], p::kTabStop)) << controls[i].id;
      // The spin hangs below its buddy's right end.
      EXPECT_EQ(controls[i].rect.y, buddy.rect.y + 10) << controls[i].id;
      found.emplace_back(buddy.id, controls[i].id);
    }
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace tavrin::resources
