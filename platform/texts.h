// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the dialog framework that the user can read, byte for byte. The window's own words
// live in ui/texts.h, the storage layer's in storage/texts.h.
#pragma once

#include <string_view>

namespace tavrin::platform {

// Data exchange: a number field that holds no whole number.
inline constexpr std::string_view kIntegerRequiredMessage = "整数を入力してください。";

}  // namespace tavrin::platform
