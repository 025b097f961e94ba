// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon resources: icon 128, an alarm clock, as one scalable picture (resources/
// icon128.svg, drawn by scripts/icon128.py) that the build embeds. Drawing it at a size is the
// backend's business; the desktop's icon files are rendered from the same picture.
#pragma once

#include <span>

#include "platform/icon_resources.h"

namespace tavrin::resources {

std::span<const platform::IconResource> IconResources();

}  // namespace tavrin::resources
