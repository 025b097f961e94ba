// SPDX-License-Identifier: GPL-3.0-or-later
// At a scale factor of 2 (this binary sets QT_SCALE_FACTOR=2 in main) the icons are drawn from
// their scalable picture at 64 device pixels: a screenshot of the main window shows the icon as
// sharp as a 64-pixel rendering, not as a 32-pixel picture blown up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "platform/qt/icons.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

constexpr qreal kScale = 2.0;
constexpr int kDevicePixels = 64;

// The picture as the window would show it: drawn over the window's background.
QImage OverBackground(const QImage& picture, const QColor& background) {
  QImage out(kDevicePixels, kDevicePixels, QImage::Format_ARGB32);
  out.fill(background);
  QPainter painter(&out);
  painter.drawImage(QRect(0, 0, kDevicePixels, kDevicePixels), picture);
  return out;
}

// Mean difference per channel, 0 to 255.
double Difference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < kDevicePixels; ++y) {
    for (int x = 0; x < kDevicePixels; ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
             std::abs(p.blue() - q.blue());
    }
  }
  return sum / (3.0 * kDevicePixels * kDevicePixels);
}

TEST(ScaleFactorTwo, MainWindowShowsTheIconDrawnAtSixtyFourPixels) {
  ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), kScale) << "QT_SCALE_FACTOR=2 did not take";
  RecordingEvents events;
  auto window = MakeWindow(resources::MainDialogTemplate(), events);
  ShowAndActivate(*window);
  const auto* picture = window->Widget()->findChild<IconPicture*>();
  ASSERT_NE(picture, nullptr);

  const QImage shot = window->Widget()->grab().toImage();
  ASSERT_EQ(shot.width(), static_cast<int>(window->Widget()->width() * kScale));
  const QImage icon =
      shot.copy(QRect(picture->geometry().topLeft() * kScale, QSize(kDevicePixels, kDevicePixels)));

  const QColor background = window->Widget()->palette().color(QPalette::Window);
  const QImage sharp =
      OverBackground(IconPixmap(ids::kAppIcon, kDevicePixels).toImage(), background);
  const QImage blownUp = OverBackground(
      IconPixmap(ids::kAppIcon, kLargeIconSize).toImage().scaled(kDevicePixels, kDevicePixels),
      background);
  const double toSharp = Difference(icon, sharp), toBlownUp = Difference(icon, blownUp);
  EXPECT_LT(toSharp, 1.0);
  EXPECT_LT(toSharp * 4, toBlownUp) << toSharp << " " << toBlownUp;
}

TEST(ScaleFactorTwo, WindowIconGivesSixtyFourDevicePixelsForThirtyTwo) {
  RecordingEvents events;
  auto window = MakeWindow(resources::MainDialogTemplate(), events);
  window->SetIcon({ids::kAppIcon}, true);
  const QPixmap shown =
      window->Widget()->windowIcon().pixmap(QSize(kLargeIconSize, kLargeIconSize), kScale);
  EXPECT_EQ(shown.width(), kDevicePixels);
  EXPECT_EQ(
      shown.toImage().convertToFormat(QImage::Format_ARGB32),
      IconPixmap(ids::kAppIcon, kDevicePixels).toImage().convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
}  // namespace tavrin::qt::test
