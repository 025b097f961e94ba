// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon resources as data: each icon id with its one scalable picture, an SVG
// document. The program hands its table to the framework before its first window opens, as a
// program's resources come with it; a backend draws an icon from its picture at whatever size and
// pixel ratio the screen asks for. The framework keeps the table, not the pictures' bytes.
#pragma once

#include <span>
#include <string_view>

namespace tavrin::platform {

struct IconResource {
  int id = 0;
  std::string_view svg;  // the whole document; it must outlive the program's windows
};

void InstallIconResources(std::span<const IconResource> icons);

// The picture of icon id, or an empty view when the table holds none.
std::string_view IconPicture(int id);

}  // namespace tavrin::platform
