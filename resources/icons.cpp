#include "resources/icons.h"

#include "resources/resource_ids.h"

namespace tavrin::resources {
namespace {

// The pictures are made by scripts/icon128.py.
#include "resources/icon128_16.xpm"
#include "resources/icon128_32.xpm"

constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;

}  // namespace

std::span<const char* const> IconXpm(int iconId, int size) {
  if (iconId != ids::kAppIcon) return {};
  switch (size) {
    case kLargeIcon:
      return icon128_32;
    case kSmallIcon:
      return icon128_16;
    default:
      return {};
  }
}

}  // namespace tavrin::resources
