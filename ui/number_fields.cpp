// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/number_fields.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tavrin {
namespace {

// Judges number entries by their text alone, without parsing it: one pass folds each field's
// result into two flags, which both stay true for an empty list.
constexpr std::size_t kMaxNumberChars = 2;

// Counts code points, so a full-width digit of three bytes counts as one.
std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
  }));
}

}  // namespace

NumberFieldsCheck CheckNumberFields(const platform::CDialog& dialog, std::span<const int> fields) {
  NumberFieldsCheck check;
  for (const int field : fields) {
    const std::string text = dialog.GetDlgItemText(field);
    check.allFilled = check.allFilled && !text.empty();
    check.allShort = check.allShort && CharacterCount(text) <= kMaxNumberChars;
  }
  return check;
}

}  // namespace tavrin
