// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace tavrin::qt {
namespace {

constexpr char kQtTranslation[] = "qtbase_ja";

}  // namespace

bool InstallQtTranslation(QTranslator& translator) {
  // The name needs no suffix, as load also tries it with .qm added.
  if (!translator.load(QString::fromLatin1(kQtTranslation),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  // Qt keeps only the pointer, so the translator must outlive its installation; QtPlatform removes
  // it in its destructor.
  QCoreApplication::installTranslator(&translator);
  return true;
}

}  // namespace tavrin::qt
