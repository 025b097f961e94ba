// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/strings.h"

#include <array>

#include "resources/resource_ids.h"

namespace tavrin::resources {
namespace {

// Looks up fixed texts by numeric id with a linear scan of a compile-time table, whose views point
// at literals and so stay valid throughout the run.
struct StringResource {
  int id;
  std::string_view text;
};

constexpr std::array<StringResource, 1> kStringTable{{
    {ids::kAboutItemString, "Tavrin のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
}};

}  // namespace

std::string_view LoadString(int id) {
  for (const StringResource& entry : kStringTable) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

}  // namespace tavrin::resources
