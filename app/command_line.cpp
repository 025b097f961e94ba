// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>
#include <cstdio>

#include "platform/qt/qt_translation.h"
#include "resources/version.h"

namespace tavrin::app {
namespace {

constexpr char kDescription[] = "カウントダウンタイマーと目覚まし時計";
constexpr char kHelpText[] = "このヘルプを表示します。";
constexpr char kExtraArgumentText[] = "'%1' は余分な引数です。";
constexpr char kUserDataText[] = "timer.datを$XDG_DATA_HOME/tavrin/に置きます。";
constexpr int kUsageError = 2;

// The options QGuiApplication and QApplication take for themselves, with a value or without.
constexpr const char* kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "style",
    "stylesheet",  "widgetcount"};
constexpr const char* kQtOptionsWithoutValue[] = {"reverse", "nograb", "dograb", "sync"};

void AddQtOptions(QCommandLineParser& parser) {
  for (const char* name : kQtOptionsWithValue) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtOptionsWithoutValue) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

}  // namespace

Launch ReadCommandLine(int argc, char** argv) {
  // A core application needs no display; the help's own texts (Usage, Options) come in Japanese
  // from Qt's translations when they are installed.
  int coreArgc = argc;
  QCoreApplication core(coreArgc, argv);
  QCoreApplication::setApplicationVersion(QString::fromLatin1(resources::kVersion));
  QTranslator translator;
  qt::InstallQtTranslation(translator);

  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  // Our own help option: Qt's adds --help-all, which lists options the program does not take.
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                QString::fromUtf8(kHelpText));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption userData(QString::fromLatin1(kUserDataOption),
                                    QString::fromUtf8(kUserDataText));
  parser.addOption(userData);
  AddQtOptions(parser);

  QString error;
  if (!parser.parse(QCoreApplication::arguments())) {
    error = parser.errorText();
  } else if (!parser.positionalArguments().isEmpty()) {
    error = QString::fromUtf8(kExtraArgumentText).arg(parser.positionalArguments().constFirst());
  }
  if (!error.isEmpty()) {
    Print(stderr, error + QStringLiteral("\n\n") + parser.helpText());
    return {false, kUsageError};
  }
  if (parser.isSet(help)) {
    Print(stdout, parser.helpText());
    return {false, 0};
  }
  if (parser.isSet(version)) {
    Print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                      QCoreApplication::applicationVersion() + QLatin1Char('\n'));
    return {false, 0};
  }
  return {true, 0, parser.isSet(userData) ? TimerFolder::UserData : TimerFolder::Current};
}

}  // namespace tavrin::app
