// SPDX-License-Identifier: GPL-3.0-or-later
// TimerMode: how a timer's setting is read. The numbers themselves are part of the timer file, so
// they are fixed here; naming and display belong to the ui.
#pragma once

#include <cstdint>

namespace tavrin {

enum class TimerMode : std::int32_t {
  ClockTime = 111,  // 時刻: the setting is a time of day, reached within the next 24 hours
  Duration = 222,   // 時間: the setting is a length of time
};

constexpr std::int32_t ToInt(TimerMode mode) { return static_cast<std::int32_t>(mode); }

}  // namespace tavrin
