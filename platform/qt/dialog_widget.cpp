// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/dialog_widget.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace tavrin::qt {

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  // Keys reach the dialog when the focused control did not take them.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        event->accept();
        host_.EnterPressed();
        return;
      case Qt::Key_Escape:
        event->accept();
        host_.EscapePressed();
        return;
      default:
        break;
    }
  }
  QWidget::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (isVisible()) host_.CloseRequested();
}

void DialogWidget::contextMenuEvent(QContextMenuEvent* event) {
  // Only a right click on the background (labels and frames let clicks through) opens the
  // system menu here; a control's own area does not. The menu key is the window's shortcut.
  if (event->reason() != QContextMenuEvent::Mouse || childAt(event->pos()) != nullptr) {
    event->ignore();
    return;
  }
  event->accept();
  host_.SystemMenuRequested(event->globalPos());
}

void DialogWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) host_.ActivationChanged(isActiveWindow());
  QDialog::changeEvent(event);
}

namespace {

// The flashed look: a band of the highlight colour along the window's edges, clear of the
// controls, so that a toggle repaints a few small strips and nothing else.
constexpr int kFlashBand = 6;

QRegion FlashBand(const QRect& window) {
  return QRegion(window) -
         QRegion(window.adjusted(kFlashBand, kFlashBand, -kFlashBand, -kFlashBand));
}

}  // namespace

void DialogWidget::SetHighlighted(bool on) {
  if (on == highlighted_) return;
  highlighted_ = on;
  update(FlashBand(rect()));
}

void DialogWidget::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  if (highlighted_) {
    QPainter painter(this);
    painter.setClipRegion(FlashBand(rect()));
    painter.fillRect(event->rect(), palette().color(QPalette::Highlight));
  }
  if (isMinimized()) {
    QPainter painter(this);
    host_.PaintMinimized(painter);
  }
}

}  // namespace tavrin::qt
