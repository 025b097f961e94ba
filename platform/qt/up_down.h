// SPDX-License-Identifier: GPL-3.0-or-later
// The up-down control: two arrows beside a number field (its buddy). A click on an arrow, or an
// arrow key in the buddy, steps the position by one, wrapping at the ends of the range when asked
// to, and writes the new position into the buddy as a plain integer. The position follows the
// buddy's text whenever that changes to a whole number inside the range. What the buddy does with
// the text (its change notification) is the window's business; where the control sits is the
// builder's.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tavrin::qt {

struct UpDownOptions {
  bool wrap = false;
  bool arrowKeys = false;
  bool writeBuddy = false;
};

class UpDownControl : public QWidget {
  Q_OBJECT

 public:
  // Writes a position into the buddy; the window routes it so that the buddy notifies.
  using BuddyWriter = std::function<void(const QString&)>;

  UpDownControl(QLineEdit* buddy, UpDownOptions options, QWidget* parent);

  // The up-down that steps this field, or nullptr.
  static UpDownControl* Of(const QLineEdit& buddy);

  void SetRange(int lower, int upper);
  int Lower() const { return lower_; }
  int Upper() const { return upper_; }
  int Position() const { return position_; }
  QLineEdit* Buddy() const { return buddy_; }
  void SetBuddyWriter(BuddyWriter writer) { writeBuddy_ = std::move(writer); }

  // One step as the up arrow (+1) or the down arrow (-1) gives it.
  void Step(int direction);
  // A position chosen outright (by assistive technology), kept within the range.
  void SetPosition(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Arrow { None, Up, Down };

  QRect ArrowRect(Arrow arrow) const;
  void ReadBuddy();
  void Show(int position);
  void Repeat();

  QPointer<QLineEdit> buddy_;
  const QObject* watchedBuddy_;  // only compared, never used
  UpDownOptions options_;
  BuddyWriter writeBuddy_;
  int lower_ = 0;
  int upper_ = 0;
  int position_ = 0;
  Arrow pressed_ = Arrow::None;
  QTimer repeat_;  // runs only while an arrow is held down
};

}  // namespace tavrin::qt
