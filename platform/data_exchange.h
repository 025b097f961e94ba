// SPDX-License-Identifier: GPL-3.0-or-later
// Data exchange between a dialog's members and its controls. Writing sets each control's text
// (edits raise their change notification only when the text differs); reading parses it back and
// stops at the first number entry that holds no whole number, after saying so and putting the
// focus there; that member and the later ones keep their values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/cp932.h"
#include "platform/controls.h"
#include "platform/texts.h"

namespace tavrin::platform {

class CDialog;

class DataExchange {
 public:
  DataExchange(CDialog& dialog, bool saveAndValidate)
      : dialog_(dialog), saveAndValidate_(saveAndValidate) {}
  bool SaveAndValidate() const { return saveAndValidate_; }
  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }
  CDialog& Dialog() { return dialog_; }

 private:
  CDialog& dialog_;
  bool saveAndValidate_;
  bool failed_ = false;
};

void DDX_Text(DataExchange& dx, int controlId, std::int32_t& value);
void DDX_Text(DataExchange& dx, int controlId, std::string& value);  // UTF-8 text
void DDX_Text(DataExchange& dx, int controlId, Cp932Text& value);    // a title
void DDX_Control(DataExchange& dx, int controlId, BoundControl& control);

// The whole-number reading of DDX_Text: optional blanks, an optional sign, decimal digits that fit
// a 32-bit integer, optional blanks.
bool ParseWholeNumber(std::string_view text, std::int32_t& value);

}  // namespace tavrin::platform
