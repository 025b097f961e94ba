// SPDX-License-Identifier: GPL-3.0-or-later
// The name a screen reader gives each control of a template, worked out the way dialog platforms
// do it: the template's explicit name first; else a control's own text (buttons, labels, frames),
// which the backend reads from the control as it changes; else, for a control without text of
// its own (fields, bars, lists), the text of the nearest label before it in the template. How a
// backend hands the name to assistive technology is the backend's business.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dialog_template.h"

namespace tavrin::platform {

// A label's text as shown: '&' marks the next character as the mnemonic and "&&" shows one '&'.
std::string WithoutMnemonics(std::string_view text);

// A label's text as a name: mnemonic marks and the colon at its end taken off.
std::string LabelAsName(std::string_view text);

// True for the kinds whose own text names them.
bool NamedByOwnText(ControlKind kind);

// The name of the control at index for a control without text of its own: the explicit name,
// else the nearest label before it, passing over labels that say nothing once the colon is off
// (the "：" between numbers) and over frames, pictures, bars and up-downs, but not over another
// control the user works with. Empty when there is none, and for the kinds named by their own
// text unless the template names them explicitly.
std::string AccessibleName(const DialogTemplate& tmpl, std::size_t index);

}  // namespace tavrin::platform
