// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/icon_resources.h"

namespace tavrin::platform {
namespace {

// Lookups scan this view of the caller's array, which must outlive them; until a table is
// installed it is empty and finds nothing.
std::span<const IconResource> g_icons;

}  // namespace

void InstallIconResources(std::span<const IconResource> icons) { g_icons = icons; }

std::string_view IconPicture(int id) {
  for (const IconResource& icon : g_icons) {
    if (icon.id == id) return icon.svg;
  }
  return {};
}

}  // namespace tavrin::platform
