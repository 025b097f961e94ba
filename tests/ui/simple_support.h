// SPDX-License-Identifier: GPL-3.0-or-later
// What the simple timer tests share: typing an entry and pressing スタート as the user does, the
// time-to-next display as three texts, the alert text a simple timer raises, and a look at the
// slots by index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui_fixture.h"

namespace tavrin::test {

inline constexpr std::int64_t kSecondMs = 1000;
inline constexpr std::int64_t kMinuteMs = 60 * kSecondMs;
inline constexpr std::int64_t kHourMs = 60 * kMinuteMs;

// An entry of the panel as the user types it.
struct Entry {
  Entry(TimerMode m, int h, int min, int s, std::string t = "")
      : mode(m), hours(h), minutes(min), seconds(s), title(std::move(t)) {}
  TimerMode mode;
  int hours;
  int minutes;
  int seconds;
  std::string title;  // UTF-8
};

// The alert a simple timer raises, spelled out here rather than taken from the program.
inline std::string SimpleAlert(TimerMode mode, std::string_view title, int h, int m, int s) {
  const std::string heading =
      mode == TimerMode::Duration ? "***時間のタイマー***" : "***時刻のタイマー***";
  return heading + "\n\n" + std::string(title) + "\n" + std::to_string(h) + " ： " +
         std::to_string(m) + " ： " + std::to_string(s) + " が終了しました。";
}

class SimpleTest : public UiTest {
 protected:
  // Chooses the mode, types the title and the three numbers; does not press スタート.
  static void Fill(SimWindow& w, const Entry& e) {
    w.Click(e.mode == TimerMode::Duration ? mainids::kDurationRadio : mainids::kClockTimeRadio);
    w.Type(mainids::kEntryTitle, e.title);
    w.Type(mainids::kEntryHours, std::to_string(e.hours));
    w.Type(mainids::kEntryMinutes, std::to_string(e.minutes));
    w.Type(mainids::kEntrySeconds, std::to_string(e.seconds));
  }

  static void Start(SimWindow& w, const Entry& e) {
    Fill(w, e);
    w.Click(mainids::kStart);
  }

  static std::vector<std::string> NextDisplay(const SimWindow& w) {
    return {w.GetText(mainids::kNextHours), w.GetText(mainids::kNextMinutes),
            w.GetText(mainids::kNextSeconds)};
  }

  static std::vector<std::string> Entries(const SimWindow& w) {
    return {w.GetText(mainids::kEntryTitle), w.GetText(mainids::kEntryHours),
            w.GetText(mainids::kEntryMinutes), w.GetText(mainids::kEntrySeconds)};
  }

  static bool SimpleCommandsEnabled(const SimWindow& w) {
    EXPECT_EQ(w.IsEnabled(mainids::kStop), w.IsEnabled(mainids::kEditPause));
    return w.IsEnabled(mainids::kStop);
  }

  // The indexes of the active slots, in index order.
  std::vector<int> ActiveSlots() {
    std::vector<int> active;
    for (int i = 0; i < kSimpleTimerCount; ++i) {
      if (State().Simple()[i].active == 1) active.push_back(i);
    }
    return active;
  }

  // listOrder of the active slots, in index order.
  std::vector<std::int32_t> ListOrders() {
    std::vector<std::int32_t> orders;
    for (int i : ActiveSlots()) orders.push_back(State().Simple()[i].listOrder);
    return orders;
  }

  // The simple slots armed on the main window, by timer id.
  static std::vector<unsigned> ArmedSlotTimers(const SimWindow& w) {
    std::vector<unsigned> armed;
    for (int i = 0; i < kSimpleTimerCount; ++i) {
      const unsigned id = static_cast<unsigned>(SimpleTimerId(i));
      if (w.HasTimer(id)) armed.push_back(id);
    }
    return armed;
  }
};

}  // namespace tavrin::test
