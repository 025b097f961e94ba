// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/timer_file_format.h"

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "storage/text_mode_reader.h"

namespace tavrin {
namespace {

// Turns timer records into the file's bytes and back. Writing appends each timer to one string as
// four keyed fields, in the order title, mode, setting, in use; ReadTimerRecords takes the lines
// in that same order, so the Append functions and the reader must change together. The keys are
// written but not checked on reading: the parsers skip three bytes or look only at the end of the
// line.
constexpr std::string_view kTrue = "TRUE";
constexpr std::string_view kFalse = "FALSE";
constexpr std::string_view kClockTimeValue = "111";
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFirstGroupLetter = 'A';

enum class Field : char { Title = 'a', Mode = 'b', Setting = 'c', InUse = 'd' };

// The last n bytes of text, or all of it when it is shorter.
std::string_view Right(std::string_view text, std::size_t n) {
  return text.size() > n ? text.substr(text.size() - n) : text;
}

std::string_view AfterPrefix(std::string_view line) {
  return line.size() > kFieldPrefixBytes ? line.substr(kFieldPrefixBytes) : std::string_view{};
}

void AppendLine(std::string& out, std::string_view text) {
  out += text;
  out += kLineEnd;
}

void AppendField(std::string& out, char group, Field field, std::string_view value) {
  out += group;
  out += static_cast<char>(field);
  out += '=';
  AppendLine(out, value);
}

void AppendDefaultGroup(std::string& out, char group) {
  AppendField(out, group, Field::Title, "");
  AppendField(out, group, Field::Mode, std::to_string(ToInt(TimerMode::ClockTime)));
  AppendField(out, group, Field::Setting, "0");
  AppendField(out, group, Field::InUse, kFalse);
}

void AppendTimerGroup(std::string& out, char group, const StandardTimer& timer) {
  AppendField(out, group, Field::Title, timer.title.Bytes());
  AppendField(out, group, Field::Mode, std::to_string(ToInt(timer.mode)));
  AppendField(out, group, Field::Setting, std::to_string(timer.setting));
  AppendField(out, group, Field::InUse, timer.inUse == 1 ? kTrue : kFalse);
}

}  // namespace

std::string StripFieldPrefix(std::string_view line) { return std::string(AfterPrefix(line)); }

// The key is not skipped first, so only the ending decides: "Ab=111" and "Ab=5111" both give
// ClockTime.
TimerMode ParseModeValue(std::string_view line) {
  return Right(line, kClockTimeValue.size()) == kClockTimeValue ? TimerMode::ClockTime
                                                                : TimerMode::Duration;
}

std::int32_t ParseSettingValue(std::string_view line) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::array<std::int64_t, 10> kPowersOfTen = {
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  const std::string_view value = AfterPrefix(line);
  if (value.empty() || value.front() == '0') return 0;
  // Ten digits can reach 9999999999, which overflows 32 bits, so the sum is kept in 64 and clamped
  // at the end.
  std::int64_t sum = 0;
  // j is the distance from the last byte and so the power of ten. "Ac=1x5" adds 5 at j = 0, skips
  // "x" at j = 1 and adds 100 at j = 2, giving 105.
  for (std::size_t j = 0; j < value.size(); ++j) {
    const char c = value[value.size() - 1 - j];
    if (c < '1' || c > '9') continue;  // any other byte still takes its position
    // A digit from 1 to 9 this far left is worth at least 10000000000, beyond the clamp already,
    // and the table has no entry for it. Skipped bytes never get here, so "x1234567890" still
    // gives 1234567890.
    if (j >= kPowersOfTen.size()) return static_cast<std::int32_t>(kMax);
    sum += (c - '0') * kPowersOfTen[j];
  }
  return static_cast<std::int32_t>(sum > kMax ? kMax : sum);
}

std::int32_t ParseInUseValue(std::string_view line) {
  return Right(line, kTrue.size()) == kTrue ? 1 : 0;
}

void ApplyTimerDefaults(StandardTimer& timer) {
  timer.inUse = 0;
  timer.mode = TimerMode::ClockTime;
  timer.setting = 0;
}

void ApplyTimerDefaults(StandardTimers& timers) {
  for (StandardTimer& timer : timers) ApplyTimerDefaults(timer);
}

std::string FormatTimerFile(const StandardTimers& timers) {
  std::string out;
  AppendLine(out, kTimerFileHeaderLine1);
  AppendLine(out, kTimerFileHeaderLine2);
  for (int i = 0; i < kStandardTimerCount; ++i) {
    const char group = static_cast<char>(kFirstGroupLetter + i);
    const StandardTimer& timer = timers[i];
    if (timer.inUse == 0) {
      AppendDefaultGroup(out, group);
    } else {
      AppendTimerGroup(out, group, timer);
    }
  }
  return out;
}

bool ReadTimerRecords(std::FILE* in, StandardTimers& timers) {
  TextModeReader reader(in);
  // All lines are collected before a record is touched; this is what leaves the timers unchanged
  // when the stream ends early.
  std::array<std::string, kTimerFileLineCount> lines;
  for (std::string& line : lines) {
    std::optional<std::string> read = reader.ReadLine();
    if (!read) return false;
    line = std::move(*read);
  }
  // The two header lines are not looked at; then four lines per timer, by position.
  const std::string* line = &lines[2];
  // The line pointer is not bounds-checked: two header lines plus four for each timer must not
  // exceed kTimerFileLineCount.
  for (StandardTimer& timer : timers) {
    timer.title = Cp932Text::FromBytes(StripFieldPrefix(*line++));
    timer.mode = ParseModeValue(*line++);
    timer.setting = ParseSettingValue(*line++);
    timer.inUse = ParseInUseValue(*line++);
  }
  return true;
}

}  // namespace tavrin
