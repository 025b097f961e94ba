// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the usage of the command line, the edit fields' context menu) in Japanese: the
// program speaks Japanese whatever the locale. Without the installed translation they stay as Qt
// has them.
#pragma once

class QTranslator;

namespace tavrin::qt {

// Loads Qt's Japanese translation into translator and installs it; false when it is not there.
bool InstallQtTranslation(QTranslator& translator);

}  // namespace tavrin::qt
