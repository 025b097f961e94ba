// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/dialog_units.h"

#include <QFontMetricsF>
#include <QStringList>
#include <cstdint>

#include "platform/qt/qt_text.h"

namespace tavrin::qt {
namespace {

// Faces tried after the template's own: its metric twin and that twin's own derivative (the
// texts fit their controls in both), then common Japanese sans-serif faces, whose wider glyphs
// may wrap a label.
const QStringList& FallbackFaces() {
  static const QStringList faces{"IPAPGothic",       "TakaoPGothic", "IPAGothic",
                                 "Noto Sans CJK JP", "VL PGothic",   "sans-serif"};
  return faces;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetLength = 52;

// a * b / c rounded half away from zero, as the Windows MulDiv.
int MulDiv(int a, int b, int c) {
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

QFont DialogFont(const platform::DialogTemplate& tmpl) {
  QFont font;
  QStringList families;
  if (!tmpl.fontFace.empty()) families << ToQString(tmpl.fontFace);
  families << FallbackFaces();
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(tmpl.fontPointSize > 0 ? tmpl.fontPointSize : 9);
  return font;
}

BaseUnits MeasureBaseUnits(const QFont& font) {
  const QFontMetricsF metrics(font);
  const int width = qRound(metrics.horizontalAdvance(QString::fromLatin1(kAlphabet)));
  // The average of 52 letters, rounded: half the width of 26 letters, plus one, halved.
  const int averageWidth = (width / (kAlphabetLength / 2) + 1) / 2;
  // The height as the sum of the rounded ascent and descent, as the text metrics give it.
  const int height = qRound(metrics.ascent()) + qRound(metrics.descent());
  return {averageWidth, height};
}

int HorizontalPixels(int dialogUnits, BaseUnits units) { return MulDiv(dialogUnits, units.x, 4); }

int VerticalPixels(int dialogUnits, BaseUnits units) { return MulDiv(dialogUnits, units.y, 8); }

QRect ToPixels(const platform::DialogRect& rect, BaseUnits units) {
  // Position and size are converted each on its own, as the dialog manager does.
  return QRect(HorizontalPixels(rect.x, units), VerticalPixels(rect.y, units),
               HorizontalPixels(rect.width, units), VerticalPixels(rect.height, units));
}

}  // namespace tavrin::qt
