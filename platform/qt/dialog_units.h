// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog font and the conversion of template coordinates (dialog units) to pixels with that
// font's base units, as the Windows dialog manager computes them. Which font a template asks for
// is the template's business; placing the controls is the builder's.
#pragma once

#include <QFont>
#include <QRect>

#include "platform/dialog_template.h"

namespace tavrin::qt {

struct BaseUnits {
  int x = 0;  // average character width in pixels
  int y = 0;  // character height in pixels
};

// The template's face and size, falling back to its metric twin IPAPGothic and then to any
// Japanese sans-serif face, so that the layout keeps its proportions.
QFont DialogFont(const platform::DialogTemplate& tmpl);

// Average width of A-Z a-z (rounded as the dialog manager does) and the font's height.
BaseUnits MeasureBaseUnits(const QFont& font);

int HorizontalPixels(int dialogUnits, BaseUnits units);
int VerticalPixels(int dialogUnits, BaseUnits units);
QRect ToPixels(const platform::DialogRect& rect, BaseUnits units);

}  // namespace tavrin::qt
