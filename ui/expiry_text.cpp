// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/expiry_text.h"

#include <string_view>

#include "ui/texts.h"
#include "ui/timer_texts.h"

namespace tavrin {
namespace {

std::string_view AlertHeading(TimerMode mode) {
  switch (mode) {
    case TimerMode::Duration:
      return texts::kDurationAlertHeading;
    case TimerMode::ClockTime:
      return texts::kClockTimeAlertHeading;
  }
  // A mode outside the two values reads as a time of day, as everywhere else.
  return texts::kClockTimeAlertHeading;
}

}  // namespace

ExpiryAlert MakeExpiryAlert(TimerMode mode, const Cp932Text& title, std::int32_t setting) {
  const std::string heading(AlertHeading(mode));
  const std::string titleText = title.ToUtf8();
  const std::string numbers =
      HoursMinutesSecondsText(setting) + " " + std::string(texts::kAlertEnding);
  ExpiryAlert alert;
  alert.title = title;
  alert.text = heading + "\n\n" + titleText + "\n" + numbers;
  if (titleText.empty()) {
    alert.notice = {heading, numbers};
  } else {
    alert.notice = {titleText, heading + "\n" + numbers};
  }
  return alert;
}

}  // namespace tavrin
