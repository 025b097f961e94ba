// SPDX-License-Identifier: GPL-3.0-or-later
// Ids and periods of the main window's platform timers. Every timer of the program is told apart
// by these numbers alone; arming and routing them is left to the ui.
#pragma once

#include <cstdint>

namespace tavrin {

inline constexpr int kStandardTimerCount = 5;
inline constexpr int kSimpleTimerCount = 50;

// Simple slot i runs as timer i + 1 (1 to 50); standard timer i runs as 101 + i (101 to 105).
inline constexpr int kFirstSimpleTimerId = 1;
inline constexpr int kFirstStandardTimerId = 101;

inline constexpr int kTickTimer = 1000;
inline constexpr int kFlashTimer = 1001;
inline constexpr int kStatusTimer = 1002;
// One-shot, delay 0: armed at the end of the main window's start-up, it fires at the first turn of
// the window's loop, once the window is on screen, for what start-up tells or asks the user.
inline constexpr int kAfterShownTimer = 1003;
// One-shot, delay 0: what changed in one turn of the loop goes to the journal once, at the next.
inline constexpr int kJournalTimer = 1004;

inline constexpr std::int64_t kTickPeriodMs = 1000;
inline constexpr std::int64_t kFlashPeriodMs = 250;
inline constexpr std::int64_t kStatusPeriodMs = 3000;

constexpr int SimpleTimerId(int slot) { return kFirstSimpleTimerId + slot; }
constexpr int StandardTimerId(int index) { return kFirstStandardTimerId + index; }

constexpr bool IsSimpleTimerId(int id) {
  return id >= kFirstSimpleTimerId && id < kFirstSimpleTimerId + kSimpleTimerCount;
}
constexpr bool IsStandardTimerId(int id) {
  return id >= kFirstStandardTimerId && id < kFirstStandardTimerId + kStandardTimerCount;
}

// The slot or index of a timer id accepted by the matching Is...TimerId.
constexpr int SimpleSlotOf(int id) { return id - kFirstSimpleTimerId; }
constexpr int StandardIndexOf(int id) { return id - kFirstStandardTimerId; }

}  // namespace tavrin
