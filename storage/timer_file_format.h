// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of timer.dat: 22 lines with CR LF ends, two header lines, then for each standard
// timer A to E its title, mode, setting and in-use lines, read back by position only. This module
// turns records into those bytes and lines back into fields; opening, creating and replacing the
// file is left to timer_file.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/timer_mode.h"
#include "core/timer_records.h"

namespace tavrin {

inline constexpr int kTimerFileLineCount = 22;

inline constexpr std::string_view kTimerFileHeaderLine1 = "[Tavrin] Ver1.00";
// "---覗いちゃダメよ～---" as stored: code page 932 bytes, the full-width tilde being 81 60.
inline constexpr std::string_view kTimerFileHeaderLine2 =
    "---\x94\x60\x82\xA2\x82\xBF\x82\xE1\x83\x5F\x83\x81\x82\xE6\x81\x60---";

// Every data line starts with a key of three bytes: the group letter, the field letter, "=".
inline constexpr std::size_t kFieldPrefixBytes = 3;

// The title line's text without its key; empty when the line holds no more than the key.
std::string StripFieldPrefix(std::string_view line);

// "111" in the last three bytes (or in all of a shorter line) is a ClockTime; anything else a
// Duration.
TimerMode ParseModeValue(std::string_view line);

// The setting after the key, read digit by digit from the end: every byte takes a position, only
// "1" to "9" add to the sum, and a value starting with "0" is 0. Values beyond 32 bits are clamped
// to 2147483647.
std::int32_t ParseSettingValue(std::string_view line);

// 1 when the last four bytes are "TRUE", byte for byte; otherwise 0.
std::int32_t ParseInUseValue(std::string_view line);

// The records a default file stands for: not in use, ClockTime, setting 0. The title is left as it
// is (it is empty at start-up).
void ApplyTimerDefaults(StandardTimer& timer);
void ApplyTimerDefaults(StandardTimers& timers);

// The whole file for these records. A timer not in use is written as the default group, whatever
// it holds, so the default file is FormatTimerFile of records that are all not in use.
std::string FormatTimerFile(const StandardTimers& timers);

// Reads the 22 lines by position into the title, mode, setting and inUse of the records; the rest
// of the stream is never read. false when the stream ends (or fails) first, and then the records
// are left untouched.
bool ReadTimerRecords(std::FILE* in, StandardTimers& timers);

}  // namespace tavrin
