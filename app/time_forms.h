// SPDX-License-Identifier: GPL-3.0-or-later
// The forms a time takes on the command line. A length is H:M:S, M:S, or a number of hours,
// minutes and seconds with their units (90s, 5m, 1h30m); a time of day is H:M or H:M:S on the
// 24-hour clock. A field between colons is what the user would type into one of the simple
// panel's number fields (one or two digits) and goes there as it is, so the panel's own ranges
// and messages decide about it; a length with units is split into hours, minutes and seconds
// first. Anything else is not a time: nullopt.
#pragma once

#include <optional>
#include <string_view>

#include "core/time_arithmetic.h"

namespace tavrin::app {

std::optional<HoursMinutesSeconds> ParseLength(std::string_view text);
std::optional<HoursMinutesSeconds> ParseTimeOfDay(std::string_view text);

}  // namespace tavrin::app
