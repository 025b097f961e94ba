// SPDX-License-Identifier: GPL-3.0-or-later
// Tab and Shift+Tab into a group of radio buttons land on its checked button, as on the dialog
// platform the templates come from; the arrow keys move and check within the group (Qt's own
// handling). Which buttons form a group is the builder's business.
#pragma once

class QButtonGroup;

namespace tavrin::qt {

// From now on the checked button of group is the one Tab reaches; the others take the focus by
// click or arrow key only. With none checked, the one that was last checked stays the tab stop.
void TabToCheckedButton(QButtonGroup& group);

}  // namespace tavrin::qt
