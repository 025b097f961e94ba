// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace tavrin::platform {
namespace {
// Shares one backend pointer, replaced by each install and never deleted here.
Platform* installed = nullptr;
}

void InstallPlatform(Platform* platform) { installed = platform; }

Platform& CurrentPlatform() {
  // The returned reference cannot stand for "none", so a missing backend ends the process.
  if (installed == nullptr) {
    std::fputs("tavrin: no platform backend installed\n", stderr);
    std::abort();
  }
  return *installed;
}

}  // namespace tavrin::platform
