// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of the templates' controls: every control a user works with, and
// every field, bar and list, has a name, and no two of them in one window share it (the five
// Start/Stop buttons, which all read スタート, differ by their descriptions instead).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/accessible_name.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "template_test_support.h"

namespace tavrin::resources {
namespace {

using namespace test_support;

// The tests read the dialog templates as plain data and open no window. One walks through the
// controls of four dialogs, keeps those this function accepts, and checks that what is spoken for
// each is not empty and not said twice in the same dialog. The others look up single controls by
// id and compare their exact texts or role.
bool IsInteractive(const ControlTemplate& c) {
  switch (c.kind) {
    case ControlKind::Edit:
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::ListBox:
    case ControlKind::Progress:
      return c.accessibleRole == platform::AccessibleRole::Control;
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Icon:
    case ControlKind::UpDown:  // part of its buddy's spin button
      return false;
  }
  return false;
}

// An explicit name, or a kind that is not named by its own text, goes through
// platform::AccessibleName(), which gets the whole dialog and the index. What remains is named by
// its own caption. The index must lie within dialog.controls.
std::string SpokenName(const DialogTemplate& dialog, std::size_t index) {
  const ControlTemplate& c = dialog.controls[index];
  if (!c.accessibleName.empty() || !platform::NamedByOwnText(c.kind)) {
    return platform::AccessibleName(dialog, index);
  }
  return platform::LabelAsName(c.text);
}

TEST(AccessibleNames, EveryControlAUserWorksWithIsNamedOnce) {
  for (const DialogTemplate* dialog : {&MainDialogTemplate(), &StandardEditDialogTemplate(),
                                       &SimpleListDialogTemplate(), &AboutDialogTemplate()}) {
    // Created anew for each dialog, so the same name may occur in two different windows.
    std::map<std::string, std::string> described;  // name -> description, to tell names apart
    for (std::size_t i = 0; i < dialog->controls.size(); ++i) {
      const ControlTemplate& c = dialog->controls[i];
      if (!IsInteractive(c)) continue;
      const std::string name = SpokenName(*dialog, i);
      EXPECT_FALSE(name.empty()) << "dialog " << dialog->id << ", control " << c.id;
      // Name and description are compared together, so "スタート / 標準タイマー1" and "スタート / 標準タイマー2" count
      // as different.
      const std::string said = name + " / " + std::string(c.accessibleDescription);
      // emplace() refuses a key that is already there, which is how a duplicate shows.
      EXPECT_TRUE(described.emplace(said, name).second)
          << "dialog " << dialog->id << ": two controls say " << said;
    }
  }
}

TEST(AccessibleNames, RowsAreNamedAfterTheirTimer) {
  const DialogTemplate& main = MainDialogTemplate();
  const DialogTemplate& editor = StandardEditDialogTemplate();
  for (std::size_t r = 0; r < ids::main::kMainRows.size(); ++r) {
    // Rows are counted from 0 but spoken from 1: r = 0 gives 標準タイマー1. The same r also indexes
    // kEditRows below, so both tables must list the timers in the same order.
    const std::string timer = "標準タイマー" + std::to_string(r + 1);
    const ids::main::MainRowIds& row = ids::main::kMainRows[r];
    EXPECT_EQ(ControlById(main, row.title).accessibleName, timer + " タイトル");
    EXPECT_EQ(ControlById(main, row.modeWord).accessibleName, timer + " 種類");
    EXPECT_EQ(ControlById(main, row.hours).accessibleName, timer + " 時");
    EXPECT_EQ(ControlById(main, row.seconds).accessibleName, timer + " 秒");
    EXPECT_EQ(ControlById(main, row.bar).accessibleName, timer + " 進み具合");
    // The description is checked here, not the name: the button's own text is its name, and the
    // timer only tells it apart from the other rows.
    EXPECT_EQ(ControlById(main, row.startStop).accessibleDescription, timer);
    const ids::edit::EditRowIds& edit = ids::edit::kEditRows[r];
    EXPECT_EQ(ControlById(editor, edit.title).accessibleName, timer + " タイトル");
    EXPECT_EQ(ControlById(editor, edit.minutes).accessibleName, timer + " 分");
    EXPECT_EQ(ControlById(editor, edit.duration).accessibleDescription, timer + " 種類");
    EXPECT_EQ(ControlById(editor, edit.notUse).accessibleDescription, timer + " タイマーの設定");
  }
}

TEST(AccessibleNames, TheEditorsStripIsADecoration) {
  // With this role IsInteractive() turns the strip down whatever its kind, so it needs no name of
  // its own.
  EXPECT_EQ(ControlById(StandardEditDialogTemplate(), ids::edit::kStrip).accessibleRole,
            platform::AccessibleRole::Decoration);
}

}  // namespace
}  // namespace tavrin::resources
