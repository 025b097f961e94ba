// SPDX-License-Identifier: GPL-3.0-or-later
// Brings a window to the front at the user's request, and above it the box that waits for an
// answer, as the user expects after choosing it in a notification or starting the program again.
// What the launcher gave that start lets the desktop allow it: on Wayland the xdg-activation
// token, on X11 the startup id, whose time of the user's click the window manager weighs and
// whose launch feedback ends here.
#pragma once

#include <QString>

class QWidget;

namespace tavrin::qt {

struct LauncherGrant {
  QString activationToken;  // Wayland's xdg-activation
  QString startupId;        // X11 startup notification, "..._TIME<timestamp>"
};

void BringToFront(QWidget* window, const LauncherGrant& grant = {});

}  // namespace tavrin::qt
