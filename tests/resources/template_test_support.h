// SPDX-License-Identifier: GPL-3.0-or-later
// Lookups over dialog templates shared by the resource tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_template.h"

namespace tavrin::resources::test_support {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogRect;
using platform::DialogTemplate;

inline bool HasStyles(const ControlTemplate& c, std::uint32_t styles) {
  return (c.styles & styles) == styles;
}

// The control with this id; fails the test (and returns a blank control) when it is missing.
inline const ControlTemplate& ControlById(const DialogTemplate& dialog, int id) {
  static const ControlTemplate kMissing{};
  const ControlTemplate* found = dialog.Find(id);
  EXPECT_NE(found, nullptr) << "dialog " << dialog.id << " has no control " << id;
  return found ? *found : kMissing;
}

// Position of the control with this id in creation order, or -1.
inline int IndexOf(const DialogTemplate& dialog, int id) {
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    if (dialog.controls[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// Controls without an id whose text and kind match, in creation order.
inline std::vector<const ControlTemplate*> AnonymousControls(const DialogTemplate& dialog,
                                                             ControlKind kind,
                                                             std::string_view text) {
  std::vector<const ControlTemplate*> found;
  for (const ControlTemplate& c : dialog.controls) {
    if (c.id == platform::kNoControlId && c.kind == kind && c.text == text) found.push_back(&c);
  }
  return found;
}

inline bool SameRect(const DialogRect& a, const DialogRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

inline std::string Describe(const DialogRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

}  // namespace tavrin::resources::test_support
