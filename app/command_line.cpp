// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTranslator>
#include <array>
#include <cstdio>
#include <vector>

#include "app/time_forms.h"
#include "core/timer_ids.h"
#include "platform/qt/qt_translation.h"
#include "resources/version.h"

namespace tavrin::app {
namespace {

using Kind = TimerCommand::Kind;

// Turns the program's arguments into a Launch: whether to go on running, the exit status, the
// texts to print, the folder and at most one command. Each parse builds one Reader, which declares
// the options to QCommandLineParser, checks what was given and then picks the outcome, an error
// going before help and help before version. The checking steps hand back an error text, and an
// empty one means they found nothing wrong. Parsing itself prints nothing; the texts travel in the
// Launch until PrintLaunchTexts writes them.
constexpr char kDescription[] = "カウントダウンタイマーと目覚まし時計";
constexpr char kHelpText[] = "このヘルプを表示します。";
constexpr char kExtraArgumentText[] = "'%1' は余分な引数です。";
constexpr char kUserDataText[] = "timer.datを$XDG_DATA_HOME/tavrin/に置きます。";
constexpr char kAddText[] = "簡易タイマーを時間でスタートします (H:M:S、M:S、90s、5m、1h30m)。";
constexpr char kAddAtText[] = "簡易タイマーを時刻でスタートします (H:M、H:M:S)。";
constexpr char kTitleText[] = "--add、--add-at の簡易タイマーのタイトル。";
constexpr char kStartText[] = "標準タイマー No.N (1から5) をスタートします。";
constexpr char kStopText[] = "標準タイマー No.N (1から5) をストップします。";
constexpr char kStopAllText[] = "一括ストップ: 標準タイマーを全てストップします。";
constexpr char kListText[] = "動いているタイマーを1行ずつタブ区切りで表示します。";
constexpr char kLengthValue[] = "時間";
constexpr char kTimeValue[] = "時刻";
constexpr char kTitleValue[] = "タイトル";
constexpr char kNumberValue[] = "N";
constexpr char kTwiceText[] = "'--%1' は一度だけ指定できます。";
constexpr char kTogetherText[] = "'--%1' と '--%2' は一緒に指定できません。";
constexpr char kTitleAloneText[] = "'--title' は --add か --add-at と一緒に指定します。";
constexpr char kBadLengthText[] = "'%1' は時間として読めません (例: 1:30:00、5:00、90s、1h30m)。";
constexpr char kBadTimeText[] = "'%1' は時刻として読めません (例: 7:30、23:59:59)。";
constexpr char kBadNumberText[] = "'%1' は標準タイマーの番号 (1から5) ではありません。";
constexpr int kUsageError = 2;

// The options QGuiApplication and QApplication take for themselves, with a value or without.
constexpr const char* kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "style",
    "stylesheet",  "widgetcount"};
constexpr const char* kQtOptionsWithoutValue[] = {"reverse", "nograb", "dograb", "sync"};

// The commands, in the order the help lists them.
struct CommandOption {
  Kind kind;
  const char* name;
  const char* help;
  const char* valueName;  // nullptr: the option takes no value
};
// The position in this table also links each entry to its parser option: Check pairs
// kCommandOptions[i] with commands_[i].
constexpr std::array<CommandOption, 6> kCommandOptions{{
    {Kind::AddLength, "add", kAddText, kLengthValue},
    {Kind::AddTimeOfDay, "add-at", kAddAtText, kTimeValue},
    {Kind::Start, "start", kStartText, kNumberValue},
    {Kind::Stop, "stop", kStopText, kNumberValue},
    {Kind::StopAll, "stop-all", kStopAllText, nullptr},
    {Kind::List, "list", kListText, nullptr},
}};
constexpr char kTitleOption[] = "title";

// The help and error texts are UTF-8 Japanese, so fromLatin1, which serves for the plain option
// names, would garble them.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Giving a value name is what makes the parser expect a value. Check and Twice later test
// valueName() to tell the two sorts of option apart.
QCommandLineOption MakeOption(const char* name, const char* help, const char* valueName) {
  return valueName == nullptr
             ? QCommandLineOption(QString::fromLatin1(name), Text(help))
             : QCommandLineOption(QString::fromLatin1(name), Text(help), Text(valueName));
}

// Qt's options are declared only so that the parser accepts them; their values are not read here.
// The split into two lists matters: in "-platform offscreen" the second word must be taken as a
// value, or it would count as an extra argument.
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

std::optional<int> StandardNumber(const QString& text) {
  bool ok = false;
  const int number = text.toInt(&ok);
  // toInt ignores blanks around the digits, so the comparison with the trimmed text is what
  // refuses " 3".
  if (!ok || number < 1 || number > kStandardTimerCount || text.trimmed() != text)
    return std::nullopt;
  return number;
}

// The command's value read into it; an error text when the value is not in a form it takes.
QString ReadValue(TimerCommand& command, const QString& value) {
  const std::string text = value.toStdString();
  switch (command.kind) {
    case Kind::AddLength:
    case Kind::AddTimeOfDay: {
      const bool length = command.kind == Kind::AddLength;
      // Two fields mean different things to the two parsers: "5:30" is 5 minutes 30 seconds for
      // --add, but 5 hours 30 minutes for --add-at.
      const auto time = length ? ParseLength(text) : ParseTimeOfDay(text);
      if (!time) return Text(length ? kBadLengthText : kBadTimeText).arg(value);
      command.time = *time;
      return {};
    }
    case Kind::Start:
    case Kind::Stop: {
      const auto number = StandardNumber(value);
      if (!number) return Text(kBadNumberText).arg(value);
      command.number = *number;
      return {};
    }
    case Kind::StopAll:
    case Kind::List:
      return {};
  }
  return {};
}

class Reader {
 public:
  Reader() {
    // Without this mode "-platform" would be read as a row of one-letter options. It also makes
    // "-add" work like "--add".
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.setApplicationDescription(Text(kDescription));
    parser_.addOption(help_);
    version_ = parser_.addVersionOption();
    parser_.addOption(userData_);
    for (const CommandOption& c : kCommandOptions) {
      // Filled in table order, which Check relies on. The parser keeps its own copy of each
      // option, so growth of the vector does no harm.
      commands_.push_back(MakeOption(c.name, c.help, c.valueName));
      parser_.addOption(commands_.back());
    }
    parser_.addOption(title_);
    AddQtOptions(parser_);
  }

  Launch Read(const QStringList& arguments) {
    Launch launch;
    // The check comes before the look at help, so "--help extra" gives the error and status 2.
    // After an error launch.command may be half filled; run being false tells callers to leave it
    // alone.
    const QString error = Check(arguments, launch);
    if (!error.isEmpty()) {
      launch.err = (error + QStringLiteral("\n\n") + parser_.helpText()).toStdString();
      launch.run = false;
      launch.exitStatus = kUsageError;
    } else if (parser_.isSet(help_)) {
      // helpText only returns the text, where showHelp would print it and end the process at once.
      launch.out = parser_.helpText().toStdString();
      launch.run = false;
    } else if (parser_.isSet(version_)) {
      launch.out = (QCoreApplication::applicationName() + QLatin1Char(' ') +
                    QCoreApplication::applicationVersion() + QLatin1Char('\n'))
                       .toStdString();
      launch.run = false;
    }
    launch.folder = parser_.isSet(userData_) ? TimerFolder::UserData : TimerFolder::Current;
    return launch;
  }

 private:
  // Fills launch.command; the first thing wrong with the arguments, or an empty text.
  QString Check(const QStringList& arguments, Launch& launch) {
    // parse reports a failure and returns, while process would end the program itself; this way
    // each error leaves through Read with the same layout and status.
    if (!parser_.parse(arguments)) return parser_.errorText();
    if (!parser_.positionalArguments().isEmpty()) {
      return Text(kExtraArgumentText).arg(parser_.positionalArguments().constFirst());
    }
    // Points into commands_, which does not change after the constructor, so the pointer stays
    // valid through the loop.
    const QCommandLineOption* chosen = nullptr;
    for (std::size_t i = 0; i < kCommandOptions.size(); ++i) {
      const QCommandLineOption& option = commands_[i];
      if (!parser_.isSet(option)) continue;
      if (const QString twice = Twice(option); !twice.isEmpty()) return twice;
      if (chosen != nullptr) {
        // The options are visited in table order, not as typed: "--stop 2 --start 1" is reported
        // as --start together with --stop.
        return Text(kTogetherText).arg(chosen->names().constFirst(), option.names().constFirst());
      }
      chosen = &option;
      launch.command.emplace();
      // The kind must be set before ReadValue, which switches on it to decide how the value is
      // read.
      launch.command->kind = kCommandOptions[i].kind;
      const QString value = option.valueName().isEmpty() ? QString() : parser_.value(option);
      if (const QString bad = ReadValue(*launch.command, value); !bad.isEmpty()) return bad;
    }
    return CheckTitle(launch);
  }

  // Runs after the command loop because it needs the final kind. Without --title the command keeps
  // its empty title.
  QString CheckTitle(Launch& launch) {
    if (!parser_.isSet(title_)) return {};
    if (const QString twice = Twice(title_); !twice.isEmpty()) return twice;
    const bool adds = launch.command && (launch.command->kind == Kind::AddLength ||
                                         launch.command->kind == Kind::AddTimeOfDay);
    if (!adds) return Text(kTitleAloneText);
    launch.command->title = parser_.value(title_).toStdString();
    return {};
  }

  // An option with a value is counted by its values, so "--start 1 --start 2" gives two. A flag
  // has none and is counted by name instead, which works because each command has a single name.
  QString Twice(const QCommandLineOption& option) const {
    const bool repeated = option.valueName().isEmpty()
                              ? parser_.optionNames().count(option.names().constFirst()) > 1
                              : parser_.values(option).size() > 1;
    return repeated ? Text(kTwiceText).arg(option.names().constFirst()) : QString();
  }

  QCommandLineParser parser_;
  // Our own help option: Qt's adds --help-all, which lists options the program does not take.
  const QCommandLineOption help_{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                 Text(kHelpText)};
  // QCommandLineOption has no default constructor, so the member needs some name until the
  // constructor body assigns it.
  QCommandLineOption version_{QStringLiteral("v")};  // replaced by Qt's own
  const QCommandLineOption userData_{QString::fromLatin1(kUserDataOption), Text(kUserDataText)};
  std::vector<QCommandLineOption> commands_;
  const QCommandLineOption title_{MakeOption(kTitleOption, kTitleText, kTitleValue)};
};

// Adds no line end, so the text must bring its own, as the version text does. The bytes are
// converted to the locale's encoding for the terminal.
void Print(std::FILE* stream, const std::string& text) {
  if (text.empty()) return;
  std::fputs(QString::fromStdString(text).toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

}  // namespace

// A fresh Reader for each call lets a caller parse again after installing a translation and get
// the parser's own texts in that language.
Launch ParseCommandLine(const QStringList& arguments) {
  Reader reader;
  return reader.Read(arguments);
}

void PrintLaunchTexts(const Launch& launch) {
  Print(stdout, launch.out);
  Print(stderr, launch.err);
}

Launch ReadCommandLine(int argc, char** argv) {
  // A core application needs no display; the help's own texts (Usage, Options) come in Japanese
  // from Qt's translations when they are installed.
  int coreArgc = argc;
  // Qt holds the count by reference and may change it, hence the copy. The object is gone when
  // this function returns, which leaves room for the window program's application, as only one may
  // exist at a time.
  QCoreApplication core(coreArgc, argv);
  QCoreApplication::setApplicationVersion(QString::fromLatin1(resources::kVersion));
  QTranslator translator;
  // Must come before the parsing, since Qt's texts are looked up while the options are declared
  // and the help is built.
  qt::InstallQtTranslation(translator);
  const Launch launch = ParseCommandLine(QCoreApplication::arguments());
  PrintLaunchTexts(launch);
  return launch;
}

}  // namespace tavrin::app
