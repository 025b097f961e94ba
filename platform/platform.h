// SPDX-License-Identifier: GPL-3.0-or-later
// The backend as a whole: it makes windows from templates, shows message boxes, reads the clock
// and hands addresses to the desktop. The program installs one (Qt for real use, the simulation
// in tests) before it opens its first dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dialog_template.h"
#include "platform/types.h"
#include "platform/window.h"

namespace tavrin::platform {

// What an expiry alert tells the desktop besides its box: a notification, plain text.
struct DesktopNotice {
  std::string summary;
  std::string body;
};

// How an expiry alert's box was answered: its OK button (or Escape, or 停止 in its
// notification), or 5分後に再通知 in its notification, which answers the box as OK would and asks
// the program for a new run of five minutes with the alert's title.
enum class AlertAnswer { Ok, Snooze };

// The alarm rings at most this long after the latest alert box opened, so that a machine nobody
// attends does not ring all day; the boxes, the flash and the notifications stay.
inline constexpr std::int64_t kRingingLimitMs = 5 * 60 * 1000;
// The pause between the end of the alarm sound and its next time.
inline constexpr std::int64_t kRingingPauseMs = 1000;

class Platform {
 public:
  virtual ~Platform() = default;

  // A window for the template; owner is the window it stays above (nullptr for a top level).
  virtual std::unique_ptr<Window> CreateDialogWindow(const DialogTemplate& tmpl,
                                                     WindowEvents& events, Window* owner) = 0;
  // Modal box over owner (nullptr: over nothing); returns IDOK, IDCANCEL, IDYES or IDNO.
  // Timer events keep reaching every window while it is open.
  virtual int MessageBox(Window* owner, std::string_view text, std::string_view caption,
                         unsigned type) = 0;
  // The OK box of an expiry alert: a MessageBox that also reaches the user away from the window.
  // As it opens, a desktop notification with notice is posted, offering snooze and stop where the
  // desktop shows actions; the alarm sound rings from the first open alert box until the last one
  // closes, or for five minutes since the latest one opened. Closing the box withdraws its
  // notification. An action chosen in the notification of a box that lies under others is carried
  // out once those have closed. Neither the notification nor the sound ever delays the box or
  // reports a failure.
  virtual AlertAnswer AlertBox(Window* owner, std::string_view text, std::string_view caption,
                               const DesktopNotice& notice) = 0;
  // The clock window timers run on, in milliseconds: it counts time spent in suspend, and a
  // change of the wall clock does not move it.
  virtual std::int64_t BootClockMs() = 0;
  virtual WallTime WallTimeNow() = 0;
  // The instant (UTC milliseconds) at which the local clock, in the present time zone, shows
  // localMs; a local time that does not exist or exists twice gets the zone library's answer.
  virtual std::int64_t UtcOfLocal(std::int64_t localMs) = 0;
  // Opens the address in the user's web browser; false when that could not be started.
  virtual bool OpenUrl(std::string_view url) = 0;
  // The program file's base name: the caption of every message box.
  virtual std::string ApplicationName() const = 0;
};

// The installed backend. Install before the first dialog; the pointer is not owned.
void InstallPlatform(Platform* platform);
Platform& CurrentPlatform();

}  // namespace tavrin::platform
