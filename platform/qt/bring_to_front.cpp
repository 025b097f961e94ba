// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/bring_to_front.h"

#include <QApplication>
#include <QWidget>

namespace tavrin::qt {
namespace {

// Qt's Wayland backend hands the token in this variable to the compositor at the next
// activation, and forgets it then.
constexpr char kActivationTokenVariable[] = "XDG_ACTIVATION_TOKEN";

void Activate(QWidget* widget, const QString& activationToken) {
  if (!activationToken.isEmpty()) qputenv(kActivationTokenVariable, activationToken.toUtf8());
  widget->raise();
  widget->activateWindow();
}

}  // namespace

void BringToFront(QWidget* window, const QString& activationToken) {
  if (window == nullptr) return;
  if (window->isMinimized()) window->showNormal();
  QWidget* box = QApplication::activeModalWidget();
  const bool boxOnTop = box != nullptr && box->isVisible() && box != window;
  Activate(window, boxOnTop ? QString() : activationToken);
  if (boxOnTop) Activate(box, activationToken);
}

}  // namespace tavrin::qt
