// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/remote_client.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include "app/instance.h"
#include "platform/qt/timer_bus.h"
#include "storage/user_data_folder.h"

namespace tavrin::app {
namespace {

using Kind = TimerCommand::Kind;

// Carries requests over the session bus to the process that owns a timer file's name.
// RunTimerCommand derives the name from the folder, builds one message and sends it; when nobody
// owns the name and the command starts a timer, it launches the window program, waits for the name
// to appear and sends the same message again. Answer turns the last reply into output and an exit
// status. HandOver is a single call with a much shorter limit, and leaves it to its caller what to
// do when it fails.
constexpr char kNoBusText[] = "セッションバスに接続できないため、動いている Tavrin に届きません。";
constexpr char kEndedText[] = "Tavrin が終了したため、実行できませんでした。";
constexpr char kNoAnswerText[] = "Tavrin が応答しないため、実行できませんでした。";
constexpr int kFailed = 1;
constexpr int kHandOverTimeoutMs = 5000;
// A command waits for the window while a question at its start-up may be open.
constexpr int kCommandTimeoutMs = 10 * 60 * 1000;
constexpr int kStartTimeoutMs = 30000;
constexpr int kChildPollMs = 20;

// Decides three things in RunTimerCommand: whether the user-data folder may be made, whether a
// missing folder is a failure, and whether the window program is launched.
bool StartsSomething(Kind kind) {
  return kind == Kind::AddLength || kind == Kind::AddTimeOfDay || kind == Kind::Start;
}

void PrintLine(std::FILE* stream, const QString& text) {
  std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

int Fail(const QString& text) {
  PrintLine(stderr, text);
  return kFailed;
}

QDBusMessage Call(const QString& busName, const char* method, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      busName, QString::fromLatin1(qt::kBusObjectPath), QString::fromLatin1(qt::kBusInterface),
      QString::fromLatin1(method));
  call.setArguments(arguments);
  call.setAutoStartService(false);  // the program is started here, never by the bus
  return call;
}

// No program owns the name (the bus says so in either way, by whether it would start one).
bool NoProgram(const QDBusMessage& reply) {
  const QString error = reply.errorName();
  return reply.type() == QDBusMessage::ErrorMessage &&
         (error == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner") ||
          error == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"));
}

QDBusMessage CommandCall(const QString& busName, const TimerCommand& command) {
  const HoursMinutesSeconds& t = command.time;
  switch (command.kind) {
    case Kind::AddLength:
    case Kind::AddTimeOfDay: {
      const char* mode = command.kind == Kind::AddLength ? qt::kDurationMode : qt::kClockTimeMode;
      // The order and types of the arguments are part of the bus interface: "--add 5:30" sends the
      // mode, then 0, 5, 30 and the title.
      return Call(busName, "AddSimpleTimer",
                  {QString::fromUtf8(mode), t.hours, t.minutes, t.seconds,
                   QString::fromStdString(command.title)});
    }
    case Kind::Start:
      return Call(busName, "StartStandardTimer", {command.number});
    case Kind::Stop:
      return Call(busName, "StopStandardTimer", {command.number});
    case Kind::StopAll:
      return Call(busName, "StopAll", {});
    case Kind::List:
      break;
  }
  return Call(busName, "ListTimers", {});
}

// A line stays one line, its fields apart, whatever a title holds.
QString OneField(QString text) {
  for (QChar& c : text) {
    // A tab or line break in a title would shift the columns or split the line; "a", tab, "b"
    // prints as "a b".
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  }
  return text;
}

void PrintTimers(const QDBusMessage& reply) {
  QList<qt::ListedTimer> timers;
  if (!reply.arguments().isEmpty()) {
    // The list arrives still packed as a QDBusArgument and is unpacked by the stream operator for
    // ListedTimer. A reply without arguments leaves the list empty and prints nothing.
    reply.arguments().constFirst().value<QDBusArgument>() >> timers;
  }
  for (const qt::ListedTimer& t : timers) {
    // A timer without a number gets an empty field, not a missing one, so each line keeps its six
    // columns.
    const QString number = t.number > 0 ? QString::number(t.number) : QString();
    PrintLine(stdout, QStringList{t.kind, number, OneField(t.title), t.mode,
                                  QString::number(t.secondsLeft), t.due}
                          .join(QLatin1Char('\t')));
  }
}

// The window program, apart from this process: out of the terminal's session, its output gone
// (a pipe the caller reads stays the caller's), its errors on a terminal when there is one.
pid_t StartWindowProgram(const char* window, char** argv) {
  const pid_t pid = ::fork();
  // The parent returns here with the child's id, or with -1 when fork failed; what follows runs
  // only in the child.
  if (pid != 0) return pid;
  ::setsid();
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, STDIN_FILENO);
  ::dup2(null, STDOUT_FILENO);
  if (::isatty(STDERR_FILENO) == 0) ::dup2(null, STDERR_FILENO);
  ::execv(window, argv);
  ::_exit(127);
}

// Waits until busName has an owner; false when the program ended first or took too long.
bool WaitForName(QDBusConnection& bus, const QString& busName, pid_t program) {
  QDBusServiceWatcher watcher(busName, bus, QDBusServiceWatcher::WatchForRegistration);
  QEventLoop loop;
  bool owned = false;
  QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, [&] {
    owned = true;
    loop.quit();
  });
  QTimer ended;
  QObject::connect(&ended, &QTimer::timeout, &loop, [&] {
    // With WNOHANG waitpid returns at once, and gives the child's id only when it has ended. The
    // loop then stops with owned still false.
    if (::waitpid(program, nullptr, WNOHANG) == program) loop.quit();
  });
  ended.start(kChildPollMs);
  QTimer::singleShot(kStartTimeoutMs, &loop, &QEventLoop::quit);
  // Asked only after the watcher is connected: a name taken before the watch began is found here,
  // and one taken later arrives as a signal in the loop. The other way round, a name taken in
  // between would be missed.
  if (bus.interface()->isServiceRegistered(busName).value()) return true;
  loop.exec();
  return owned;
}

int Answer(const QDBusMessage& reply, Kind kind) {
  if (reply.type() == QDBusMessage::ErrorMessage) {
    const QString error = reply.errorName();
    // A refusal carries the program's own wording, which is shown to the user as it is.
    if (error == QString::fromLatin1(qt::kRefusedError)) return Fail(reply.errorMessage());
    const bool silent = error == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
                        error == QStringLiteral("org.freedesktop.DBus.Error.Timeout");
    return Fail(QString::fromUtf8(silent ? kNoAnswerText : kEndedText));
  }
  if (kind == Kind::List) PrintTimers(reply);
  return 0;
}

}  // namespace

bool HandOver(QDBusConnection& bus, const QString& busName) {
  const QDBusMessage reply = bus.call(Call(busName, "Activate", {qt::LauncherActivation()}),
                                      QDBus::Block, kHandOverTimeoutMs);
  // An error reply, such as no owner or no answer within the five seconds, counts as not handed
  // over, and control_main then becomes the window program itself.
  return reply.type() == QDBusMessage::ReplyMessage;
}

int RunTimerCommand(const Launch& launch, const char* window, char** argv) {
  // The caller must have checked that a command is present, as control_main does.
  const TimerCommand& command = *launch.command;
  qt::RegisterBusTypes();  // before the connection's own thread starts
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return Fail(QString::fromUtf8(kNoBusText));
  const bool starts = StartsSomething(command.kind);
  const auto folder = TimerFolderPath(launch.folder, starts);
  const auto busName = folder ? InstanceBusName(*folder) : std::nullopt;
  // Without a folder there can be nothing to stop or list, so those commands succeed silently.
  if (!busName) return starts ? Fail(QString::fromUtf8(kUserDataFolderFailedMessage)) : 0;
  const QDBusMessage call = CommandCall(*busName, command);
  QDBusMessage reply = bus.call(call, QDBus::Block, kCommandTimeoutMs);
  if (NoProgram(reply)) {
    // Nothing runs on this timer.dat: nothing to stop or list.
    if (!starts) return 0;
    // argv goes on unchanged, so the window program reads the same --user-data choice and claims
    // the same bus name. It does not act on the command itself, which reaches it only by the
    // second call.
    const pid_t program = StartWindowProgram(window, argv);
    if (program < 0 || !WaitForName(bus, *busName, program)) {
      return Fail(QString::fromUtf8(kNotStartedText));
    }
    // The first call reached no program, so sending the message again does not start the timer
    // twice.
    reply = bus.call(call, QDBus::Block, kCommandTimeoutMs);
  }
  return Answer(reply, command.kind);
}

}  // namespace tavrin::app
