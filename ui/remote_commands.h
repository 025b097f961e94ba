// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's answer to commands from outside (the command line, scripts on the session
// bus): each goes through the same steps as the panel's button, and what the panel would have
// said in a box goes back to the caller instead, so nothing opens in the window. A start of a
// timer that runs and a stop of one that does not are left as they are. The window's timers'
// starts, stops and expiries are told to whoever listens.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/timer.h"
#include "platform/remote_control.h"

namespace tavrin {

class CTimerDlg;

class RemoteTimerCommands final : public platform::RemoteCommands {
 public:
  explicit RemoteTimerCommands(CTimerDlg& window) : window_(window) {}

  platform::CommandOutcome AddSimpleTimer(std::optional<TimerMode> mode,
                                          const HoursMinutesSeconds& entered,
                                          std::string_view title) override;
  platform::CommandOutcome StartStandardTimer(int number) override;
  platform::CommandOutcome StopStandardTimer(int number) override;
  platform::CommandOutcome StopAllStandardTimers() override;
  std::vector<platform::RunningTimer> RunningTimers() override;

 private:
  CTimerDlg& window_;
};

// Tells those listening that the timer kind/index started, stopped or ran out.
void AnnounceTimer(platform::TimerNews news, TimerKind kind, int index, const Cp932Text& title);

}  // namespace tavrin
