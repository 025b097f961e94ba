// SPDX-License-Identifier: GPL-3.0-or-later
// The names a screen reader gives the controls of a template: the explicit name first, a
// control's own text for buttons and labels, else the nearest label before it.
#include "platform/accessible_name.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tavrin::platform {
namespace {

constexpr DialogRect kAnywhere{0, 0, 10, 10};

constexpr ControlTemplate Label(std::string_view text) {
  return {kNoControlId, ControlKind::Static, text, kAnywhere};
}
constexpr ControlTemplate Control(int id, ControlKind kind, std::string_view text = {}) {
  return {id, kind, text, kAnywhere};
}
constexpr ControlTemplate Named(int id, ControlKind kind, std::string_view name) {
  ControlTemplate control = Control(id, kind);
  control.accessibleName = name;
  return control;
}

constexpr std::array<ControlTemplate, 15> kControls{{
    Control(1, ControlKind::Edit),              // nothing before it
    Label("&Hours:"),                           // mnemonic and colon go
    Control(2, ControlKind::Edit),              // "Hours"
    Control(3, ControlKind::UpDown),            // the up-down is passed over
    Label("："),                                // says nothing: passed over
    Control(4, ControlKind::Edit),              // stops at 2: no name
    Label("Progress ： "),                      // full-width colon and space go
    Control(5, ControlKind::GroupBox, "Box"),   // frames are passed over
    Control(6, ControlKind::Progress),          // "Progress"
    Control(7, ControlKind::ListBox),           // passes over the bar: "Progress"
    Control(8, ControlKind::PushButton, "OK"),  // its own text, which Qt reads from it
    Control(9, ControlKind::Edit),              // stops at the button: no name
    Named(10, ControlKind::Edit, "Title"),      // explicit, although a label precedes
    Named(11, ControlKind::PushButton, "Go"),   // explicit wins over the own text too
    Control(12, ControlKind::Icon),             // stops at the button before it
}};

constexpr DialogTemplate kDialog{1, "d", {0, 0, 100, 100}, "f", 9, kWindowNone, 0, kControls};

std::string NameOf(int id) {
  for (std::size_t i = 0; i < kDialog.controls.size(); ++i) {
    if (kDialog.controls[i].id == id) return AccessibleName(kDialog, i);
  }
  ADD_FAILURE() << "no control " << id;
  return {};
}

TEST(AccessibleName, ExplicitThenNearestLabelBeforeWithoutColon) {
  EXPECT_EQ(NameOf(1), "");
  EXPECT_EQ(NameOf(2), "Hours");
  EXPECT_EQ(NameOf(4), "") << "the label before it names the field before it";
  EXPECT_EQ(NameOf(6), "Progress");
  EXPECT_EQ(NameOf(7), "Progress");
  EXPECT_EQ(NameOf(9), "");
  EXPECT_EQ(NameOf(10), "Title");
  EXPECT_EQ(NameOf(11), "Go");
  EXPECT_EQ(NameOf(12), "");
}

TEST(AccessibleName, ControlsWithTextOfTheirOwnAreLeftToIt) {
  EXPECT_EQ(NameOf(8), "");
  EXPECT_TRUE(NamedByOwnText(ControlKind::PushButton));
  EXPECT_TRUE(NamedByOwnText(ControlKind::RadioButton));
  EXPECT_FALSE(NamedByOwnText(ControlKind::Edit));
}

TEST(AccessibleName, LabelTextAsAName) {
  EXPECT_EQ(LabelAsName("A&B&&C:"), "AB&C");
  EXPECT_EQ(LabelAsName("Name : Tavrin"), "Name : Tavrin") << "only the colon at the end goes";
  EXPECT_EQ(LabelAsName("時間：:"), "時間");
  EXPECT_EQ(LabelAsName("："), "");
}

}  // namespace
}  // namespace tavrin::platform
