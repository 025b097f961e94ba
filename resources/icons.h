// The pictures of the program's icon resources as XPM text, which every backend can turn into an
// image. Drawing and choosing a size for a window is the backend's business.
#pragma once

#include <span>

namespace tavrin::resources {

// The XPM lines of icon `iconId` at `size` pixels square (32 or 16); empty when there is none.
std::span<const char* const> IconXpm(int iconId, int size);

}  // namespace tavrin::resources
