// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/time_forms.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace tavrin::app {
namespace {

constexpr std::size_t kFieldDigits = 2;  // as many as a number field of the panel takes
constexpr std::size_t kUnitDigits = 9;   // a number before a unit: no sum of three overflows

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::int64_t> Number(std::string_view digits, std::size_t maxDigits) {
  if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// "1:2:3" as its fields; nullopt when a field is not one or two digits.
std::optional<std::vector<std::int32_t>> ColonFields(std::string_view text) {
  std::vector<std::int32_t> fields;
  while (true) {
    const std::size_t colon = text.find(':');
    const std::optional<std::int64_t> field = Number(text.substr(0, colon), kFieldDigits);
    if (!field) return std::nullopt;
    fields.push_back(static_cast<std::int32_t>(*field));
    if (colon == std::string_view::npos) return fields;
    text.remove_prefix(colon + 1);
  }
}

std::optional<HoursMinutesSeconds> FromFields(const std::vector<std::int32_t>& fields,
                                              bool hoursFirst) {
  if (fields.size() == 3) return HoursMinutesSeconds{fields[0], fields[1], fields[2]};
  if (fields.size() != 2) return std::nullopt;
  return hoursFirst ? HoursMinutesSeconds{fields[0], fields[1], 0}
                    : HoursMinutesSeconds{0, fields[0], fields[1]};
}

// "1h30m", "90s", "2h5s": numbers with the units h, m, s, each unit once and in that order.
std::optional<HoursMinutesSeconds> WithUnits(std::string_view text) {
  static constexpr struct {
    char unit;
    std::int64_t seconds;
  } kUnits[] = {{'h', kSecondsPerHour}, {'m', kSecondsPerMinute}, {'s', 1}};
  if (text.empty()) return std::nullopt;
  std::int64_t total = 0;
  std::size_t next = 0;  // the first unit that may still come
  while (!text.empty()) {
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits])) ++digits;
    const std::optional<std::int64_t> number = Number(text.substr(0, digits), kUnitDigits);
    if (!number || digits == text.size()) return std::nullopt;
    while (next < std::size(kUnits) && kUnits[next].unit != text[digits]) ++next;
    if (next == std::size(kUnits)) return std::nullopt;
    total += *number * kUnits[next].seconds;
    ++next;
    text.remove_prefix(digits + 1);
  }
  return SplitSeconds(ClampToSeconds(total));
}

}  // namespace

std::optional<HoursMinutesSeconds> ParseLength(std::string_view text) {
  if (text.find(':') == std::string_view::npos) return WithUnits(text);
  const auto fields = ColonFields(text);
  return fields ? FromFields(*fields, false) : std::nullopt;
}

std::optional<HoursMinutesSeconds> ParseTimeOfDay(std::string_view text) {
  const auto fields = ColonFields(text);
  return fields ? FromFields(*fields, true) : std::nullopt;
}

}  // namespace tavrin::app
