// SPDX-License-Identifier: GPL-3.0-or-later
// Small shared vocabulary of the dialog framework: results, message-box styles, system-command ids,
// notifications and the local clock reading. Nothing here knows a backend.
#pragma once

#include <cstdint>

namespace tavrin::platform {

// Dialog and message-box results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Message-box styles: buttons in the low nibble, icon in the next.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned kMessageBoxButtonsMask = 0xF;
inline constexpr unsigned kMessageBoxIconMask = 0xF0;

// System commands the window handles by default. Program-defined commands stay below 0xF000.
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned kSysCommandMask = 0xFFF0;

// Button check states.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

// A list box answers "no selection" with this.
inline constexpr int LB_ERR = -1;

// Notifications a control sends to its dialog.
enum class Notification {
  Clicked,     // a push button or radio button was pressed
  EditChange,  // an edit's text changed (typed or written by the program), only when it differs
};

// Where a dialog's timers and system commands come from.
enum class MessageKind { Command, Timer, SysCommand, Paint, QueryDragIcon, TimeChange };

// One reading of the wall clock: the instant, in milliseconds since 1970-01-01 00:00 UTC, and the
// local date and time it shows, in milliseconds since 1970-01-01 00:00 local (so that whole days
// of localMs are local dates and the rest is the time of day).
struct WallTime {
  std::int64_t utcMs = 0;
  std::int64_t localMs = 0;
};

// Handle of an icon resource; the backends know how to draw it.
struct IconHandle {
  int resourceId = 0;
  friend bool operator==(IconHandle, IconHandle) = default;
};

// Client-area rectangle in pixels, for painting the minimized icon.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

}  // namespace tavrin::platform
