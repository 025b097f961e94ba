// SPDX-License-Identifier: GPL-3.0-or-later
// The clocks of the Linux system as the framework reads them: CLOCK_BOOTTIME, the clock the window
// timers run on (it counts suspend), and the wall clock with the local date and time the C
// library's zone gives it.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace tavrin::qt {

std::int64_t BootTimeMs();
platform::WallTime WallTimeNowFromSystem();
std::int64_t UtcOfLocalFromSystem(std::int64_t localMs);

}  // namespace tavrin::qt
