// SPDX-License-Identifier: GPL-3.0-or-later
// The string table: texts the program loads by resource id. The dialogs' own texts live in their
// templates; message texts belong to the ui code that shows them.
#pragma once

#include <string_view>

namespace tavrin::resources {

// The text of string resource `id`, or an empty text when there is none.
std::string_view LoadString(int id);

}  // namespace tavrin::resources
