// SPDX-License-Identifier: GPL-3.0-or-later
// The words and numbers every display of a timer is built from: the mode word (時刻 or 時間) and
// seconds as "h ： m ： s".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/timer_mode.h"

namespace tavrin {

// "時刻" or "時間"; a mode outside the two values reads as a time of day, as in the alert.
std::string_view ModeWord(TimerMode mode);

// SplitSeconds(seconds) as "h ： m ： s" in plain decimal, each number right-aligned in at least
// width places.
std::string HoursMinutesSecondsText(std::int32_t seconds, int width = 0);

// How a list shows a timer's setting: "title   時間 h ： m ： s", the numbers in at least width
// places.
std::string SettingLine(std::string_view title, TimerMode mode, std::int32_t setting,
                        int width = 0);

}  // namespace tavrin
