// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the widget of each template control, in template order, at its place in pixels: labels,
// group boxes, icons, edits, push and radio buttons (grouped from each group start to the next),
// up-down controls against their buddy's right edge, progress bars and list boxes. Wiring the
// widgets to the program (notifications, texts written by the program) is the window's business.
#pragma once

#include <QString>
#include <string_view>

#include "platform/dialog_template.h"
#include "platform/qt/dialog_units.h"

class QButtonGroup;
class QWidget;

namespace tavrin::qt {

// A static's text as shown: '&' marks the next character as the mnemonic and "&&" shows one '&',
// unless the static shows '&' as it is.
enum class Ampersands { Mnemonic, Literal };
QString StaticDisplayText(std::string_view text, Ampersands ampersands);

using platform::HasStyle;

class ControlBuilder {
 public:
  ControlBuilder(QWidget& dialog, BaseUnits units) : dialog_(dialog), units_(units) {}

  // Controls must come in template order: groups and buddies depend on what came before.
  QWidget* Build(const platform::ControlTemplate& control);

 private:
  QWidget* Make(const platform::ControlTemplate& control);
  QWidget* MakeStatic(const platform::ControlTemplate& control);
  QWidget* MakeGroupBox(const platform::ControlTemplate& control);
  QWidget* MakeIcon(const platform::ControlTemplate& control);
  QWidget* MakeEdit(const platform::ControlTemplate& control);
  QWidget* MakePushButton(const platform::ControlTemplate& control);
  QWidget* MakeRadioButton(const platform::ControlTemplate& control);
  QWidget* MakeUpDown(const platform::ControlTemplate& control);
  QWidget* MakeProgress(const platform::ControlTemplate& control);
  QWidget* MakeListBox(const platform::ControlTemplate& control);
  QButtonGroup* CurrentRadioGroup();

  QWidget& dialog_;
  BaseUnits units_;
  QWidget* previous_ = nullptr;  // the control made just before, a buddy candidate
  int group_ = 0;                // counts group starts
  int radioGroupOf_ = -1;        // the group radioGroup_ belongs to
  QButtonGroup* radioGroup_ = nullptr;
};

}  // namespace tavrin::qt
