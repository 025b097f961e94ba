// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the edit fields' context menu) come in Japanese from Qt's translations folder,
// whatever the locale, as the rest of the program speaks Japanese.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <memory>

#include "platform/qt/qt_text.h"

namespace tavrin::qt::test {
namespace {

TEST(QtTranslationTest, TheFieldsContextMenuIsJapanese) {
  const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm";
  if (!QFileInfo::exists(qm))
    GTEST_SKIP() << ToUtf8(qm) << " is missing: install qt6-translations-l10n";
  QLineEdit field;
  field.setText("abc");
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_TRUE(texts.front().startsWith(QString::fromUtf8("元に戻す"))) << ToUtf8(texts.join(','));
}

}  // namespace
}  // namespace tavrin::qt::test
