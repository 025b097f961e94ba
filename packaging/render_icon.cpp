// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's one icon picture into the desktop's hicolor PNG files at build time.
// Usage: tavrin_render_icon PICTURE.svg OUTPUT_FOLDER SIZE... writes
// OUTPUT_FOLDER/SIZExSIZE/apps/tavrin.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PICTURE.svg OUTPUT_FOLDER SIZE...\n", argv[0]);
    return 2;
  }
  // A build machine may have no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer picture(QString::fromLocal8Bit(argv[1]));
  if (!picture.isValid()) {
    std::fprintf(stderr, "%s is not a picture\n", argv[1]);
    return 1;
  }
  const QDir output(QString::fromLocal8Bit(argv[2]));
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0) return 2;
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      picture.render(&painter, QRectF(0, 0, size, size));
    }
    if (!output.mkpath(folder) || !image.save(output.filePath(folder + "/tavrin.png"))) {
      std::fprintf(stderr, "cannot write the %d-pixel icon\n", size);
      return 1;
    }
  }
  return 0;
}
