// SPDX-License-Identifier: GPL-3.0-or-later
// The program's four dialog templates as data: the about box (100), the main window (102), the
// standard timer editor (129) and the simple timer list (130). Each lists its controls in creation
// order, which is also the tab order. How a template becomes a window is the backend's business;
// what the controls do is the ui's.
#pragma once

#include <string_view>

#include "platform/dialog_template.h"
#include "resources/author.h"  // kAuthorName, kHomePageUrl, kEmailAddress: build settings

namespace tavrin::resources {

const platform::DialogTemplate& AboutDialogTemplate();
const platform::DialogTemplate& MainDialogTemplate();
const platform::DialogTemplate& StandardEditDialogTemplate();
const platform::DialogTemplate& SimpleListDialogTemplate();

// The template with this dialog id, or nullptr.
const platform::DialogTemplate* FindDialogTemplate(int id);


}  // namespace tavrin::resources
