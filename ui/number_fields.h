// SPDX-License-Identifier: GPL-3.0-or-later
// The check both panels run on their number entries after each change: whether every entry
// holds some text, and whether none is longer than two characters. What follows from it (a flag,
// the state of a button) is each caller's business.
#pragma once

#include <span>

#include "platform/dialog.h"

namespace tavrin {

struct NumberFieldsCheck {
  bool allFilled = true;  // no entry is empty
  bool allShort = true;   // no entry holds more than two characters
};

NumberFieldsCheck CheckNumberFields(const platform::CDialog& dialog, std::span<const int> fields);

}  // namespace tavrin
