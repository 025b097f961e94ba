// The program's four dialog templates as data: the about box (100), the main window (102), the
// standard timer editor (129) and the simple timer list (130). Each lists its controls in creation
// order, which is also the tab order. How a template becomes a window is the backend's business;
// what the controls do is the ui's.
#pragma once

#include <string_view>

#include "platform/dialog_template.h"

namespace tavrin::resources {

const platform::DialogTemplate& AboutDialogTemplate();
const platform::DialogTemplate& MainDialogTemplate();
const platform::DialogTemplate& StandardEditDialogTemplate();
const platform::DialogTemplate& SimpleListDialogTemplate();

// The template with this dialog id, or nullptr.
const platform::DialogTemplate* FindDialogTemplate(int id);

// The author's details shown in the about box; the ジャンプ button opens kHomePageUrl.
inline constexpr char kAuthorName[] = "Tavrin Team";
inline constexpr char kHomePageUrl[] = "https://tavrin.example.org/";
inline constexpr char kEmailAddress[] = "tavrin@example.org";

}  // namespace tavrin::resources
