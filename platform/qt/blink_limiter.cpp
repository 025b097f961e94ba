// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/blink_limiter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace tavrin::qt {
namespace {

// An event filter on the application object restarts a single-shot timer at each input event. When
// the timer runs out, Stop sets the application's cursor flash time to 0; the next input makes
// Resume put back the value read at construction. stopped_ tells that the zero is in force, so the
// setting is written back only then.
bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
      return true;
    default:
      return false;
  }
}

}  // namespace

CursorBlinkLimiter::CursorBlinkLimiter(std::chrono::milliseconds idle)
    : flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
  idle_.setSingleShot(true);
  idle_.setTimerType(Qt::CoarseTimer);
  idle_.setInterval(idle);
  connect(&idle_, &QTimer::timeout, this, [this] { Stop(); });
  QCoreApplication::instance()->installEventFilter(this);
  idle_.start();
}

CursorBlinkLimiter::~CursorBlinkLimiter() {
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
  if (stopped_) QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
}

bool CursorBlinkLimiter::eventFilter(QObject* watched, QEvent* event) {
  // Every event of the application passes here; only the type is looked at.
  if (IsInput(event->type())) Resume();
  // The base class returns false, so the event still goes on to its receiver.
  return QObject::eventFilter(watched, event);
}

void CursorBlinkLimiter::Resume() {
  if (stopped_) {
    stopped_ = false;
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
  }
  // Starting a running timer begins its interval again: with 10000 ms, a key at 9000 ms moves the
  // stop to 19000 ms.
  idle_.start();
}

void CursorBlinkLimiter::Stop() {
  if (flashTime_ <= 0) return;  // the desktop does not blink the cursor anyway
  stopped_ = true;
  QGuiApplication::styleHints()->setCursorFlashTime(0);
}

}  // namespace tavrin::qt
