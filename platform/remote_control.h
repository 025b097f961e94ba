// SPDX-License-Identifier: GPL-3.0-or-later
// Commands from outside the window: the command line and scripts reach the running program (the
// Qt backend over the session bus), and the main window carries them out as its panels would,
// answering a refusal with the message the panel shows instead of opening a box. The window
// also tells those listening when a timer starts, stops or runs out. Without a backend for it
// (the simulation, a program with no session bus) nothing arrives and the news goes nowhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/timer.h"

namespace tavrin::platform {

class Window;

// One running timer as a script sees it.
struct RunningTimer {
  TimerKind kind = TimerKind::Simple;
  int number = 0;     // a standard timer's 1 to 5; 0 for a simple timer
  std::string title;  // UTF-8
  TimerMode mode = TimerMode::Duration;
  std::int64_t secondsLeft = 0;  // whole seconds, as the tick shows them
  std::int64_t dueUtcMs = 0;     // when it runs out, in milliseconds since 1970-01-01 00:00 UTC

  friend bool operator==(const RunningTimer&, const RunningTimer&) = default;
};

// What became of a command: nullopt when it was carried out, else the message of the refusal
// (the panel's own where the panel has one); a refused command changes nothing.
using CommandOutcome = std::optional<std::string>;

// The main window's side. Texts are UTF-8; a title is checked as the panel's field checks what
// is typed into it. A mode of nullopt is the panel with neither 時刻 nor 時間 checked.
class RemoteCommands {
 public:
  virtual CommandOutcome AddSimpleTimer(std::optional<TimerMode> mode,
                                        const HoursMinutesSeconds& entered,
                                        std::string_view title) = 0;
  virtual CommandOutcome StartStandardTimer(int number) = 0;  // 1 to 5
  virtual CommandOutcome StopStandardTimer(int number) = 0;
  virtual CommandOutcome StopAllStandardTimers() = 0;  // 一括ストップ
  // Standard timers by number, then simple timers in the order they were started.
  virtual std::vector<RunningTimer> RunningTimers() = 0;

 protected:
  ~RemoteCommands() = default;
};

enum class TimerNews { Started, Stopped, Expired };

// The backend's side.
class RemoteControl {
 public:
  virtual ~RemoteControl() = default;
  // From now on commands go to commands, whose window is window (nullptr: none go anywhere).
  // Commands that came before wait for this.
  virtual void Serve(RemoteCommands* commands, Window* window) = 0;
  virtual void Announce(TimerNews news, TimerKind kind, int number, std::string_view title) = 0;
};

// While one lives, the program's own OK boxes (AfxMessageBox) are not shown: their texts are kept
// here for the caller of a command from outside, and each is answered with OK as if closed.
// Questions are still asked. They nest: the innermost one keeps the texts.
class CallerMessages {
 public:
  CallerMessages();
  ~CallerMessages();
  CallerMessages(const CallerMessages&) = delete;
  CallerMessages& operator=(const CallerMessages&) = delete;

  const std::vector<std::string>& Texts() const { return texts_; }
  // The first text kept, as a refusal: nullopt when nothing was said.
  CommandOutcome First() const;

  // For AfxMessageBox: true when the text was kept for a caller instead of being shown.
  static bool Keep(std::string_view text, unsigned type);

 private:
  CallerMessages* outer_;
  std::vector<std::string> texts_;
};

// The installed one; without one, a remote control that serves nobody. The pointer is not owned.
void InstallRemoteControl(RemoteControl* control);
RemoteControl& CurrentRemoteControl();

}  // namespace tavrin::platform
