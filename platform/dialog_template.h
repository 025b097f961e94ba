// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog templates as data: the window's caption, size, font and styles, and each control's id,
// kind, text, position and styles in creation order (which is also the tab order). Positions are in
// dialog units; each backend converts them with the dialog font's base units.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tavrin::platform {

inline constexpr int kNoControlId = -1;  // statics and group boxes without an id

enum class ControlKind {
  Static,    // text label
  GroupBox,  // frame with a caption
  Icon,      // static picture of an icon resource (text holds nothing; iconId says which)
  Edit,      // single-line text field
  PushButton,
  RadioButton,  // auto radio button
  UpDown,       // spin control bound to the edit created just before it
  Progress,     // progress bar
  ListBox,
};

// Control styles as bit flags; a control holds the ones that apply to its kind.
enum ControlStyle : std::uint32_t {
  kStyleNone = 0,
  kTabStop = 1u << 0,
  kGroup = 1u << 1,           // starts a group (radio buttons, tab groups)
  kBorder = 1u << 2,          // edit / list box / progress frame
  kReadOnly = 1u << 3,        // edit
  kDigitsOnly = 1u << 4,      // edit accepts only 0-9, typed or pasted
  kRightAlign = 1u << 5,      // edit text right-aligned
  kAutoHScroll = 1u << 6,     // edit scrolls horizontally instead of stopping at its width
  kDefaultButton = 1u << 7,   // push button pressed by Enter
  kCentered = 1u << 8,        // static text centred; group box caption centred
  kSunken = 1u << 9,          // static with a sunken frame
  kNoPrefix = 1u << 10,       // static shows '&' literally
  kSmooth = 1u << 11,         // progress bar drawn as a continuous bar
  kVerticalBar = 1u << 12,    // progress bar runs vertically
  kListNotify = 1u << 13,     // list box notifies its parent
  kListSort = 1u << 14,       // list box sort style (inserts at a given place do not sort)
  kVScrollAlways = 1u << 15,  // list box always shows its vertical scroll bar
  kNoIntegralHeight = 1u << 16,
  kUpDownWrap = 1u << 17,         // up-down wraps at both ends of its range
  kUpDownArrowKeys = 1u << 18,    // arrow keys in the buddy step the up-down
  kUpDownSetBuddyInt = 1u << 19,  // up-down writes its position into the buddy
  kUpDownAlignRight = 1u << 20,   // up-down sits at the buddy's right edge
  kNoThousands = 1u << 21,
  kAutoBuddy = 1u << 22,  // buddy = the control created just before
};

struct DialogRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// How assistive technology (a screen reader) is to see a control.
enum class AccessibleRole {
  Control,     // what its kind makes it
  Decoration,  // a line or strip that only divides the window: shown as a separator
};

struct ControlTemplate {
  int id = kNoControlId;
  ControlKind kind = ControlKind::Static;
  std::string_view text;  // UTF-8; "\n" breaks lines in statics
  DialogRect rect;
  std::uint32_t styles = kStyleNone;
  int iconId = 0;  // for ControlKind::Icon
  // What a screen reader says for the control. An empty name leaves it to the control's own text,
  // or, for a control without text of its own, to the nearest label before it (AccessibleName).
  std::string_view accessibleName = {};
  std::string_view accessibleDescription = {};
  AccessibleRole accessibleRole = AccessibleRole::Control;
};

enum WindowStyle : std::uint32_t {
  kWindowNone = 0,
  kCaption = 1u << 0,
  kSystemMenu = 1u << 1,
  kMinimizeBox = 1u << 2,
  kModalFrame = 1u << 3,
  kAppWindow = 1u << 4,  // its own taskbar entry
  kVisible = 1u << 5,
};

struct DialogTemplate {
  int id = 0;
  std::string_view caption;  // UTF-8
  DialogRect rect;
  std::string_view fontFace;  // UTF-8, e.g. "ＭＳ Ｐゴシック"
  int fontPointSize = 9;
  std::uint32_t windowStyles = kWindowNone;
  int iconId = 0;  // window icon, 0 for none
  std::span<const ControlTemplate> controls;

  const ControlTemplate* Find(int controlId) const {
    for (const ControlTemplate& c : controls) {
      if (c.id == controlId) return &c;
    }
    return nullptr;
  }
};

// Whether a control or a dialog carries a style bit.
inline bool HasStyle(const ControlTemplate& control, std::uint32_t style) {
  return (control.styles & style) != 0;
}
inline bool HasWindowStyle(const DialogTemplate& dialog, std::uint32_t style) {
  return (dialog.windowStyles & style) != 0;
}

}  // namespace tavrin::platform
