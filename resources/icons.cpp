// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/icons.h"

#include <array>

#include "resources/icon128_svg.h"  // generated from icon128.svg by the build
#include "resources/resource_ids.h"

namespace tavrin::resources {
namespace {

constexpr std::array<platform::IconResource, 1> kIcons{{{ids::kAppIcon, kIcon128Svg}}};

}  // namespace

std::span<const platform::IconResource> IconResources() { return kIcons; }

}  // namespace tavrin::resources
