// SPDX-License-Identifier: GPL-3.0-or-later
// The text of an expiry alert, shared by the standard and the simple timer panels: the mode's
// heading, the title and the setting split into hours, minutes and seconds, and the same split
// for the desktop notification. Showing the box and the flash around it are left to the main
// window's alert.
#pragma once

#include <cstdint>
#include <string>

#include "core/cp932.h"
#include "core/timer_mode.h"
#include "platform/platform.h"

namespace tavrin {

struct ExpiryAlert {
  // "***時間のタイマー***\n\n<title>\n<h> ： <m> ： <s> が終了しました。" for a Duration and the
  // same with "***時刻のタイマー***" for a ClockTime; the numbers are SplitSeconds(setting) in
  // plain decimal. UTF-8.
  std::string text;
  // The title as the summary and the rest of the text as the body: "<heading>\n<numbers line>".
  // With an empty title the heading is the summary and the numbers line the body.
  platform::DesktopNotice notice;
  // The timer's title, which a snooze's timer takes.
  Cp932Text title;
};

ExpiryAlert MakeExpiryAlert(TimerMode mode, const Cp932Text& title, std::int32_t setting);

}  // namespace tavrin
