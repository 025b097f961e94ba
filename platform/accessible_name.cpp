// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessible_name.h"

namespace tavrin::platform {
namespace {

// Derives a control's name from the dialog template alone, without touching any window.
// AccessibleName tries the explicit name, then leaves kinds with their own text to themselves,
// then walks backwards to the closest usable label. Label text first loses its mnemonic marks and
// then its trailing colons and spaces, and a label that ends up empty does not stop the walk.
constexpr std::string_view kFullWidthColon = "：";

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Peels off spaces and both kinds of colon in any mix, so "A ： :" becomes "A" and "：" alone
// becomes empty. The result is a view into the caller's text.
std::string_view TrimEnd(std::string_view text) {
  for (;;) {
    if (!text.empty() && (text.back() == ' ' || text.back() == ':')) {
      text.remove_suffix(1);
    } else if (EndsWith(text, kFullWidthColon)) {
      // The full-width colon takes several bytes in UTF-8, so it has to go as a whole; a
      // single-byte step would leave a broken character.
      text.remove_suffix(kFullWidthColon.size());
    } else {
      return text;
    }
  }
}

// A control that the user works with ends the search for its successor's label.
bool TakesInput(ControlKind kind) {
  // Without a default label, compilers can warn here when a new kind is added; the return after
  // the switch covers values outside the enumeration.
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::ListBox:
      return true;
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Icon:
    case ControlKind::UpDown:
    case ControlKind::Progress:
      return false;
  }
  return false;
}

}  // namespace

std::string WithoutMnemonics(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      // "A&&B(&C)" gives "A&B(C)"; a single '&' at the very end is dropped.
      shown += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '&') {
      shown += '&';
      ++i;
    }
  }
  return shown;
}

std::string LabelAsName(std::string_view text) {
  // The trimmed view points into a temporary string, so it is copied within the same expression,
  // before that string is destroyed.
  return std::string(TrimEnd(WithoutMnemonics(text)));
}

bool NamedByOwnText(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
      return true;
    case ControlKind::Icon:
    case ControlKind::Edit:
    case ControlKind::UpDown:
    case ControlKind::Progress:
    case ControlKind::ListBox:
      return false;
  }
  return false;
}

std::string AccessibleName(const DialogTemplate& tmpl, std::size_t index) {
  const ControlTemplate& control = tmpl.controls[index];
  if (!control.accessibleName.empty()) return std::string(control.accessibleName);
  if (NamedByOwnText(control.kind)) return {};
  // The test comes before the decrement, so index 0 skips the loop and the unsigned counter never
  // wraps inside the body.
  for (std::size_t i = index; i-- > 0;) {
    const ControlTemplate& before = tmpl.controls[i];
    if (before.kind == ControlKind::Static) {
      std::string label = LabelAsName(before.text);
      if (!label.empty()) return label;
    } else if (TakesInput(before.kind)) {
      return {};
    }
  }
  return {};
}

}  // namespace tavrin::platform
