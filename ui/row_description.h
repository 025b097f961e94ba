// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of a standard row's Start/Stop button besides its label: which row
// it is and the timer it starts. Setting it on the button is the panel's business.
#pragma once

#include <string>

#include "core/timer_records.h"

namespace tavrin {

// "標準タイマー<n>: <title>, <mode word> <setting>" (the title and its comma left out when it is
// empty), the setting spoken as "0時間5分0秒" for a length and "7時30分0秒" for a time of day;
// "標準タイマー<n>: 未設定" for a timer not in use. UTF-8.
std::string StandardRowDescription(int index, const StandardTimer& timer);

}  // namespace tavrin
