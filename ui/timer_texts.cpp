// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/timer_texts.h"

#include "core/time_arithmetic.h"
#include "ui/texts.h"

namespace tavrin {
namespace {

// Builds a timer's setting text in layers: SettingLine joins title, mode word and time, whose
// three numbers each pass through Padded.
constexpr std::string_view kSeparator = " ： ";

std::string Padded(std::int32_t number, int width) {
  std::string text = std::to_string(number);
  // Compared as int, so a width of 0 or less adds nothing and the subtraction cannot wrap; 7 at
  // width 2 becomes " 7".
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string_view ModeWord(TimerMode mode) {
  return mode == TimerMode::Duration ? texts::kDurationWord : texts::kClockTimeWord;
}

std::string HoursMinutesSecondsText(std::int32_t seconds, int width) {
  const HoursMinutesSeconds hms = SplitSeconds(seconds);
  return Padded(hms.hours, width) + std::string(kSeparator) + Padded(hms.minutes, width) +
         std::string(kSeparator) + Padded(hms.seconds, width);
}

// The title goes in whole; a caller with little room cuts it first, as the journal's question
// does.
std::string SettingLine(std::string_view title, TimerMode mode, std::int32_t setting, int width) {
  return std::string(title) + "   " + std::string(ModeWord(mode)) + " " +
         HoursMinutesSecondsText(setting, width);
}

}  // namespace tavrin
