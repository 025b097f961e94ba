// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/timer_bus_service.h"

#include <QDBusConnectionInterface>
#include <QDateTime>

#include "platform/qt/bring_to_front.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"

namespace tavrin::qt {
namespace {

using platform::CommandOutcome;
using platform::RemoteCommands;

// Turns D-Bus calls into work on the window's commands. Every slot but Activate wraps its
// arguments in a closure for Run, which takes over the reply and either answers at once or parks
// the call in waiting_ until Serve brings commands. Answer sends whatever message the closure
// built, so results and refusals leave by one path. In the other direction, Announce turns the
// window's news into bus signals. The object is reachable only after ClaimName has registered it,
// and the destructor settles the calls still parked before taking it off the bus.
QString KindText(TimerKind kind) {
  return QString::fromLatin1(kind == TimerKind::Standard ? kStandardKind : kSimpleKind);
}

QString ModeText(TimerMode mode) {
  return QString::fromUtf8(mode == TimerMode::Duration ? kDurationMode : kClockTimeMode);
}

// A mode the panel does not know is the panel with neither radio button checked.
std::optional<TimerMode> ModeOf(const QString& text) {
  // Compared exactly, so another spelling or case of a mode yields nullopt.
  if (text == QString::fromUtf8(kDurationMode)) return TimerMode::Duration;
  if (text == QString::fromUtf8(kClockTimeMode)) return TimerMode::ClockTime;
  return std::nullopt;
}

QString LocalIsoTime(std::int64_t utcMs) {
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(utcMs);
  // A plain local time prints without its zone. Fixing the offset first makes toString append it:
  // 0 ms in a zone one hour ahead gives 1970-01-01T01:00:00+01:00.
  return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

ListedTimer Listed(const platform::RunningTimer& timer) {
  return {KindText(timer.kind), timer.number,      ToQString(timer.title),
          ModeText(timer.mode), timer.secondsLeft, LocalIsoTime(timer.dueUtcMs)};
}

QDBusMessage Reply(const QDBusMessage& call, const CommandOutcome& outcome) {
  // An empty outcome means the command was accepted; one that holds a value carries the message
  // for the caller.
  if (!outcome) return call.createReply();
  return call.createErrorReply(QString::fromLatin1(kRefusedError), ToQString(*outcome));
}

}  // namespace

TimerBusService::TimerBusService(QDBusConnection connection) : connection_(std::move(connection)) {
  RegisterBusTypes();
}

TimerBusService::~TimerBusService() {
  // Callers that waited for a window that never came, or that has ended, hear so.
  for (const auto& [call, work] : waiting_) {
    // Without this, a parked caller would hang until its own timeout, since Run switched off the
    // automatic reply.
    connection_.send(call.createErrorReply(QString::fromLatin1(kNotRunningError), QString()));
  }
  // name_ is set only once ownership is confirmed, so a name that another program holds is left
  // alone.
  if (!name_.isEmpty()) connection_.unregisterService(name_);
  connection_.unregisterObject(QString::fromLatin1(kBusObjectPath));
}

TimerBusService::Claim TimerBusService::ClaimName(const QString& busName) {
  if (!connection_.isConnected()) return Claim::NoBus;
  // Registered before the name is asked for, so whoever sees the name appear finds the object
  // already there.
  if (!connection_.registerObject(
          QString::fromLatin1(kBusObjectPath), this,
          QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals)) {
    return Claim::NoBus;
  }
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
      connection_.interface()->registerService(busName, QDBusConnectionInterface::DontQueueService,
                                               QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid()) return Claim::NoBus;
  if (reply.value() != QDBusConnectionInterface::ServiceRegistered) return Claim::HeldElsewhere;
  name_ = busName;
  return Claim::Owned;
}

void TimerBusService::Serve(RemoteCommands* commands, platform::Window* window) {
  commands_ = commands;
  window_ = window;
  // With null commands, later calls are parked again until the next Serve.
  if (commands_ == nullptr) return;
  // A command may open nothing, but it may let the loop turn: take the queue out first.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& [call, work] : waiting) Answer(call, work);
}

void TimerBusService::Announce(platform::TimerNews news, TimerKind kind, int number,
                               std::string_view title) {
  const QString kindText = KindText(kind);
  const QString titleText = ToQString(title);
  switch (news) {
    case platform::TimerNews::Started:
      emit TimerStarted(kindText, number, titleText);
      break;
    case platform::TimerNews::Stopped:
      emit TimerStopped(kindText, number, titleText);
      break;
    case platform::TimerNews::Expired:
      emit TimerExpired(kindText, number, titleText);
      break;
  }
}

void TimerBusService::Activate(const QVariantMap& platformData) {
  // The cast gives null both for no window and for one of another class. This slot bypasses Run,
  // so the caller gets the ordinary empty reply even then.
  QtWindow* window = dynamic_cast<QtWindow*>(window_);
  if (window == nullptr) return;
  BringToFront(window->Widget(),
               {platformData.value(QString::fromLatin1(kActivationTokenKey)).toString(),
                platformData.value(QString::fromLatin1(kStartupIdKey)).toString()});
}

void TimerBusService::AddSimpleTimer(const QString& mode, int hours, int minutes, int seconds,
                                     const QString& title) {
  // Captured by value, because the closure may run long after the slot and its reference arguments
  // are gone.
  Run([mode, entered = HoursMinutesSeconds{hours, minutes, seconds}, title](
          RemoteCommands& commands, const QDBusMessage& call) {
    return Reply(call, commands.AddSimpleTimer(ModeOf(mode), entered, ToUtf8(title)));
  });
}

void TimerBusService::StartStandardTimer(int number) {
  Run([number](RemoteCommands& commands, const QDBusMessage& call) {
    return Reply(call, commands.StartStandardTimer(number));
  });
}

void TimerBusService::StopStandardTimer(int number) {
  Run([number](RemoteCommands& commands, const QDBusMessage& call) {
    return Reply(call, commands.StopStandardTimer(number));
  });
}

void TimerBusService::StopAll() {
  Run([](RemoteCommands& commands, const QDBusMessage& call) {
    return Reply(call, commands.StopAllStandardTimers());
  });
}

QList<ListedTimer> TimerBusService::ListTimers() {
  Run([](RemoteCommands& commands, const QDBusMessage& call) {
    QList<ListedTimer> timers;
    for (const platform::RunningTimer& timer : commands.RunningTimers()) {
      timers.append(Listed(timer));
    }
    return call.createReply(QVariant::fromValue(timers));
  });
  return {};  // the reply went out, or goes out once the window serves
}

void TimerBusService::Run(Work work) {
  // Stops Qt from replying when the slot returns; from here on, each call must be answered through
  // Answer or the destructor.
  setDelayedReply(true);
  // The current message is available only while the slot runs, so a copy travels with the work.
  const QDBusMessage call = message();
  if (commands_ == nullptr) {
    waiting_.emplace_back(call, std::move(work));
    return;
  }
  Answer(call, work);
}

// Needs commands_ to be set: Run and Serve both check it before they call.
void TimerBusService::Answer(const QDBusMessage& call, const Work& work) {
  connection_.send(work(*commands_, call));
}

}  // namespace tavrin::qt
