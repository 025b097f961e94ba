// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's answer to commands from outside (the command line, scripts on the session
// bus): each goes through the same steps as the panel's button, and what the panel would have
// said in a box goes back to the caller instead, so nothing opens in the window. A start of a
// timer that runs and a stop of one that does not are left as they are. The window's timers'
// starts, stops and expiries are told to whoever listens. Commands wait while the window starts
// up (its questions come first) and while an editor holds copies of the timers it shows.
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

  void ShowWindow();  // a second start brings the window up; commands still wait
  void Open();        // commands are carried out from now on
  void Close();       // the window has ended: nothing reaches it any more

  // While one lives (an editor open on copies of the timers), commands wait for it to close.
  class Hold {
   public:
    explicit Hold(RemoteTimerCommands& commands);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    RemoteTimerCommands& commands_;
  };

  platform::CommandOutcome AddSimpleTimer(std::optional<TimerMode> mode,
                                          const HoursMinutesSeconds& entered,
                                          std::string_view title) override;
  platform::CommandOutcome StartStandardTimer(int number) override;
  platform::CommandOutcome StopStandardTimer(int number) override;
  platform::CommandOutcome StopAllStandardTimers() override;
  std::vector<platform::RunningTimer> RunningTimers() override;

 private:
  void Serve();

  CTimerDlg& window_;
  bool open_ = false;
  int holds_ = 0;
};

// Tells those listening that the timer kind/index started, stopped or ran out.
void AnnounceTimer(platform::TimerNews news, TimerKind kind, int index, const Cp932Text& title);

}  // namespace tavrin
