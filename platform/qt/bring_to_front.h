// SPDX-License-Identifier: GPL-3.0-or-later
// Brings a window to the front at the user's request, and above it the box that waits for an
// answer, as the user expects after choosing it in a notification or starting the program again.
// An xdg-activation token from the launcher lets a Wayland compositor allow it.
#pragma once

#include <QString>

class QWidget;

namespace tavrin::qt {

void BringToFront(QWidget* window, const QString& activationToken = QString());

}  // namespace tavrin::qt
