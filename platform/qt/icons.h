// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icons on Qt, drawn from their scalable pictures (the framework's icon resources)
// at the size and device pixel ratio of the screen, so they are sharp at any scale. Which icon a
// window or control shows is the template's and the program's business.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace tavrin::qt {

// The size of an icon as the program counts it (the system's icon metrics), in logical pixels.
inline constexpr int kLargeIconSize = 32;
inline constexpr int kSmallIconSize = 16;

// The sizes a window icon carries for decorations, task bars and switchers.
inline constexpr int kWindowIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// iconId drawn size logical pixels square at devicePixelRatio; a null pixmap when there is none.
QPixmap IconPixmap(int iconId, int size, qreal devicePixelRatio = 1.0);

// Draws iconId into target, at the painter's own resolution.
void PaintIcon(QPainter& painter, const QRectF& target, int iconId);

// The window icon in every size of kWindowIconSizes; the small icon serves up to 24 pixels.
QIcon WindowIcon(int largeIconId, int smallIconId);

// An icon static: the picture at kLargeIconSize, redrawn at the screen's ratio whenever it paints.
class IconPicture : public QWidget {
  Q_OBJECT

 public:
  IconPicture(int iconId, QWidget* parent);
  int IconId() const { return iconId_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int iconId_;
};

}  // namespace tavrin::qt
