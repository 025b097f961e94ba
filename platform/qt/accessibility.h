// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader sees of our dialogs beyond what Qt's own accessibility tells it: a number
// field and its up-down as one spin button (the arrows themselves hidden), a decorative strip as a
// separator, and the names and descriptions the templates give. The controls' behaviour is the
// window's and the builder's business.
#pragma once

#include "platform/dialog_template.h"

class QLineEdit;
class QWidget;

namespace tavrin::qt {

// Puts our interfaces ahead of Qt's own. Call before the QApplication is made: Qt installs its
// factory when the application starts, and the first factory that answers wins.
void InstallAccessibleInterfaces();

// The template's accessible name, description and role on the control's widget, once every
// control of the dialog exists (an up-down makes its buddy a spin button). Names of controls named
// by their own text are left to Qt, which follows the text as it changes.
void ApplyAccessibility(QWidget& widget, const platform::DialogTemplate& tmpl, std::size_t index);

// Tells assistive technology that the value of a spin button (a number field with an up-down)
// has changed.
void ReportSpinValueChanged(QLineEdit& entry);

}  // namespace tavrin::qt
