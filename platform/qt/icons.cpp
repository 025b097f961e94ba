// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/icons.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <map>
#include <memory>

#include "platform/icon_resources.h"

namespace tavrin::qt {
namespace {

// Parses each icon's SVG at most once into a shared cache and renders from it, either into pixmaps
// or straight through a caller's painter. Window icons are assembled from such pixmaps, while the
// icon widget paints directly. An icon without a usable picture draws nothing. The cache has no
// lock, so calls must not overlap across threads.
constexpr int kLargestSmallIcon = 24;

// One parsed picture per icon, kept for the run: windows repaint their icons often.
QSvgRenderer* Renderer(int iconId) {
  static std::map<int, std::unique_ptr<QSvgRenderer>> renderers;
  auto found = renderers.find(iconId);
  if (found == renderers.end()) {
    std::unique_ptr<QSvgRenderer> renderer;
    const std::string_view svg = platform::IconPicture(iconId);
    if (!svg.empty()) {
      renderer = std::make_unique<QSvgRenderer>(
          QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
      if (!renderer->isValid()) renderer.reset();
    }
    // A missing or invalid picture is stored as null too, so it is not looked up or parsed again.
    found = renderers.emplace(iconId, std::move(renderer)).first;
  }
  return found->second.get();
}

}  // namespace

QPixmap IconPixmap(int iconId, int size, qreal devicePixelRatio) {
  QSvgRenderer* renderer = Renderer(iconId);
  if (renderer == nullptr || size <= 0) return {};
  // Device pixels: size 16 at ratio 1.25 gives 20.
  const int pixels = static_cast<int>(std::lround(size * devicePixelRatio));
  QPixmap pixmap(pixels, pixels);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer->render(&painter, QRectF(0, 0, pixels, pixels));
  }
  // Set only after drawing: earlier, the painter would scale the target, already in device pixels,
  // a second time.
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

void PaintIcon(QPainter& painter, const QRectF& target, int iconId) {
  if (QSvgRenderer* renderer = Renderer(iconId)) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    renderer->render(&painter, target);
    painter.restore();
  }
}

QIcon WindowIcon(int largeIconId, int smallIconId) {
  QIcon icon;
  for (int size : kWindowIconSizes) {
    const QPixmap picture = IconPixmap(size <= kLargestSmallIcon ? smallIconId : largeIconId, size);
    // If one of the two icons is missing, the other's sizes still go in.
    if (!picture.isNull()) icon.addPixmap(picture);
  }
  return icon;
}

IconPicture::IconPicture(int iconId, QWidget* parent) : QWidget(parent), iconId_(iconId) {}

void IconPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintIcon(painter, QRectF(0, 0, kLargeIconSize, kLargeIconSize), iconId_);
}

}  // namespace tavrin::qt
