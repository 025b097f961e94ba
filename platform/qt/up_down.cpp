// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/up_down.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cstdint>

#include "platform/data_exchange.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/qt_text.h"

namespace tavrin::qt {
namespace {

constexpr int kFirstRepeatMs = 500;                 // holding an arrow steps again after this
constexpr int kRepeatMs = 50;                       // and then this often
constexpr char kUpDownProperty[] = "tavrinUpDown";  // on the buddy: the up-down that steps it

}  // namespace

UpDownControl::UpDownControl(QLineEdit* buddy, UpDownOptions options, QWidget* parent)
    : QWidget(parent), buddy_(buddy), watchedBuddy_(buddy), options_(options) {
  setFocusPolicy(Qt::NoFocus);
  repeat_.setTimerType(Qt::CoarseTimer);
  connect(&repeat_, &QTimer::timeout, this, [this] { Repeat(); });
  if (buddy_ == nullptr) return;
  buddy_->setProperty(kUpDownProperty, QVariant::fromValue(static_cast<QObject*>(this)));
  if (options_.arrowKeys) buddy_->installEventFilter(this);
  // The position follows the buddy's text whenever that holds a whole number in the range.
  connect(buddy_, &QLineEdit::textChanged, this, [this] {
    ReadBuddy();
    if (buddy_ != nullptr) ReportSpinValueChanged(*buddy_);
  });
}

UpDownControl* UpDownControl::Of(const QLineEdit& buddy) {
  return qobject_cast<UpDownControl*>(buddy.property(kUpDownProperty).value<QObject*>());
}

void UpDownControl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  ReadBuddy();
}

void UpDownControl::ReadBuddy() {
  if (buddy_ == nullptr || !options_.writeBuddy) return;
  std::int32_t value = 0;
  if (!platform::ParseWholeNumber(ToUtf8(buddy_->text()), value)) return;
  if (value < std::min(lower_, upper_) || value > std::max(lower_, upper_)) return;
  position_ = value;
}

void UpDownControl::Step(int direction) {
  const int low = std::min(lower_, upper_);
  const int high = std::max(lower_, upper_);
  // A range given upside down turns the arrows round.
  const int delta = lower_ <= upper_ ? direction : -direction;
  std::int64_t next = static_cast<std::int64_t>(position_) + delta;
  if (next > high) next = options_.wrap ? low : high;
  if (next < low) next = options_.wrap ? high : low;
  Show(static_cast<int>(next));
}

void UpDownControl::SetPosition(int position) {
  Show(std::clamp(position, std::min(lower_, upper_), std::max(lower_, upper_)));
}

void UpDownControl::Show(int position) {
  position_ = position;
  if (options_.writeBuddy && writeBuddy_) writeBuddy_(QString::number(position_));
}

QRect UpDownControl::ArrowRect(Arrow arrow) const {
  const int half = height() / 2;
  switch (arrow) {
    case Arrow::Up:
      return QRect(0, 0, width(), half);
    case Arrow::Down:
      return QRect(0, half, width(), height() - half);
    case Arrow::None:
      break;
  }
  return {};
}

void UpDownControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (Arrow arrow : {Arrow::Up, Arrow::Down}) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = ArrowRect(arrow);
    button.state |= pressed_ == arrow ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
    QStyleOption indicator;
    indicator.initFrom(this);
    // Arrows in the buttons' text colour, which the window's flashed look leaves alone.
    indicator.palette.setColor(QPalette::WindowText, indicator.palette.color(QPalette::ButtonText));
    indicator.rect = button.rect.adjusted(2, 1, -2, -1);
    style()->drawPrimitive(
        arrow == Arrow::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
        &indicator, &painter, this);
  }
}

void UpDownControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  pressed_ = ArrowRect(Arrow::Up).contains(event->position().toPoint()) ? Arrow::Up : Arrow::Down;
  // As on Windows, working the arrows puts the focus into the number field.
  if (buddy_ != nullptr && buddy_->isEnabled()) buddy_->setFocus(Qt::MouseFocusReason);
  update();
  Step(pressed_ == Arrow::Up ? +1 : -1);
  repeat_.start(kFirstRepeatMs);
}

void UpDownControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  pressed_ = Arrow::None;
  repeat_.stop();
  update();
}

void UpDownControl::Repeat() {
  // A modal box opened by the change in the buddy may take the button's release; the arrow then
  // counts as let go.
  const bool held = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
  if (pressed_ == Arrow::None || !held || !isEnabled()) {
    pressed_ = Arrow::None;
    repeat_.stop();
    update();
    return;
  }
  repeat_.start(kRepeatMs);
  Step(pressed_ == Arrow::Up ? +1 : -1);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
  // The type first: the buddy also passes here while it is being destroyed.
  if (event->type() == QEvent::KeyPress && watched == watchedBuddy_ && isEnabled()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      Step(key->key() == Qt::Key_Up ? +1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavrin::qt
