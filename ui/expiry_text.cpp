#include "ui/expiry_text.h"

#include <string_view>

#include "core/time_arithmetic.h"
#include "ui/texts.h"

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

std::string FormatExpiryAlert(TimerMode mode, const Cp932Text& title, std::int32_t setting) {
  const HoursMinutesSeconds hms = SplitSeconds(setting);
  std::string text(AlertHeading(mode));
  text += "\n\n";
  text += title.ToUtf8();
  text += "\n";
  text += std::to_string(hms.hours) + " ： " + std::to_string(hms.minutes) + " ： " +
          std::to_string(hms.seconds) + " ";
  text += texts::kAlertEnding;
  return text;
}

}  // namespace tavrin
