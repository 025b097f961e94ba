// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/row_description.h"

#include "core/time_arithmetic.h"
#include "ui/texts.h"
#include "ui/timer_texts.h"

namespace tavrin {

// Builds the text from the stored setting, not the time left, and ends after the row number unless
// inUse is 1. The mode picks both the mode word and the word after the hours; a setting of 5400 is
// spoken as 1, 30 and 0.
std::string StandardRowDescription(int index, const StandardTimer& timer) {
  std::string text(texts::kRowDescriptionPrefix);
  text += std::to_string(index + 1) + ": ";
  if (timer.inUse != 1) return text += texts::kRowNotConfigured;
  const std::string title = timer.title.ToUtf8();
  if (!title.empty()) text += title + ", ";
  const bool length = timer.mode == TimerMode::Duration;
  const HoursMinutesSeconds hms = SplitSeconds(timer.setting);
  text += ModeWord(timer.mode);
  text += " " + std::to_string(hms.hours);
  text += length ? texts::kHoursOfLength : texts::kHoursOfDay;
  text += std::to_string(hms.minutes);
  text += texts::kMinutesWord;
  text += std::to_string(hms.seconds);
  text += texts::kSecondsWord;
  return text;
}

}  // namespace tavrin
