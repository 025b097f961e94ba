// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/radio_focus.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace tavrin::qt {

// Acts only on toggles, so a button checked before this call leaves the focus policies as they are
// until the next one.
void TabToCheckedButton(QButtonGroup& group) {
  QObject::connect(&group, &QButtonGroup::buttonToggled, &group,
                   [&group](QAbstractButton* toggled, bool checked) {
                     // The button losing its check reports here too.
                     if (!checked) return;
                     for (QAbstractButton* button : group.buttons()) {
                       button->setFocusPolicy(button == toggled ? Qt::StrongFocus : Qt::ClickFocus);
                     }
                   });
}

}  // namespace tavrin::qt
