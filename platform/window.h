// SPDX-License-Identifier: GPL-3.0-or-later
// The backend's side of one open dialog: its controls by id, its timers, its system menu, its
// flash and its modal loop. A CDialog owns one while it runs and talks to the screen only
// through it; events travel the other way through WindowEvents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace tavrin::platform {

// What a backend reports to the dialog it shows. Calls arrive on the UI thread, synchronously,
// possibly nested inside a modal loop the dialog itself opened.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  // The controls exist; returns false when the dialog set the focus itself.
  virtual bool InitDialogEvent() = 0;
  virtual void NotifyEvent(Notification code, int controlId) = 0;
  virtual void TimerEvent(unsigned timerId) = 0;
  virtual void SysCommandEvent(unsigned command, std::intptr_t param) = 0;
  // Only while the window is minimized, on a backend that paints minimized windows.
  virtual void PaintEvent() = 0;
  // The wall clock was set or the local time zone changed (daylight saving included): local
  // dates and times now fall at other instants. One event per change; none when nothing changed.
  virtual void TimeChangeEvent() = 0;
};

class Window {
 public:
  virtual ~Window() = default;

  // Controls by id. Texts are UTF-8. An edit raises EditChange whenever its text changes and
  // only when the new text differs, whether typed or set here.
  virtual void SetText(int id, std::string_view text) = 0;
  virtual std::string GetText(int id) const = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void SetCheck(int id, int state) = 0;
  virtual int GetCheck(int id) const = 0;
  virtual void SetFocus(int id) = 0;
  // What a screen reader says of the control besides its name, e.g. what a button acts on.
  virtual void SetAccessibleDescription(int id, std::string_view text) = 0;
  virtual void SetProgressRange(int id, std::int32_t lower, std::int32_t upper) = 0;
  virtual void SetProgressPos(int id, std::int32_t pos) = 0;
  virtual void SetUpDownRange(int id, int lower, int upper) = 0;
  virtual void ListReset(int id) = 0;
  // Inserts at index, or at the end for -1, without sorting; returns the line's index, or LB_ERR
  // for an index beyond the end.
  virtual int ListInsert(int id, int index, std::string_view text) = 0;
  virtual int ListGetCurSel(int id) const = 0;  // LB_ERR when no line is selected
  virtual void ListDelete(int id, int index) = 0;

  // Window timers. A timer repeats every period until killed; arming an armed id replaces it;
  // a period of 0 or less fires on every turn of the event loop.
  virtual void SetTimer(unsigned id, std::int64_t periodMs) = 0;
  virtual void KillTimer(unsigned id) = 0;

  virtual void Flash(bool on) = 0;
  virtual void AppendSystemMenuSeparator() = 0;
  virtual void AppendSystemMenuItem(unsigned command, std::string_view text) = 0;
  // The standard system commands (minimize, close); close comes back as the cancel command.
  virtual void DefaultSysCommand(unsigned command) = 0;
  virtual void SetIcon(IconHandle icon, bool big) = 0;
  virtual bool IsIconic() const = 0;
  virtual PixelRect ClientRect() const = 0;
  virtual void DrawIcon(int x, int y, IconHandle icon) = 0;
  virtual int SystemIconWidth() const = 0;
  virtual int SystemIconHeight() const = 0;

  // Runs InitDialogEvent, shows the window (unless it was ended during init) and runs a nested
  // loop until EndModal; returns EndModal's result. Timer events of every window keep flowing.
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;
};

}  // namespace tavrin::platform
