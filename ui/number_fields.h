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

// The first change notifications of a panel's number entries are the entries receiving their "0"
// as the panel opens: they change nothing, and the check above starts after them.
class EntryChangeAbsorber {
 public:
  explicit EntryChangeAbsorber(int absorbed) : absorbed_(absorbed) {}
  // True for each of the first notifications (counting it), false from then on.
  bool Absorb() {
    if (seen_ >= absorbed_) return false;
    ++seen_;
    return true;
  }
  int Seen() const { return seen_; }

 private:
  int absorbed_;
  int seen_ = 0;
};

}  // namespace tavrin
