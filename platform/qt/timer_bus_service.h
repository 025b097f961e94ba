// SPDX-License-Identifier: GPL-3.0-or-later
// The running program's object on the session bus (interface org.example.Tavrin.Timers1): it
// owns the name of the program's timer.dat, brings the window to the front when another start
// hands over to it, passes the calls that start, stop and list timers to the main window, and
// sends out what the window tells of its timers. Only the user's own session bus: a name taken
// on it is the user's alone. Calls that come before the window serves wait for it; a refusal is
// an error with the panel's message, and no call opens a box.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "platform/qt/timer_bus.h"
#include "platform/remote_control.h"

namespace tavrin::qt {

class TimerBusService : public QObject, protected QDBusContext, public platform::RemoteControl {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.example.Tavrin.Timers1")

 public:
  enum class Claim {
    Owned,          // this program keeps the file now
    HeldElsewhere,  // another program does: hand over to it
    NoBus,          // no session bus: run alone, as without one
  };

  explicit TimerBusService(QDBusConnection connection);
  ~TimerBusService() override;

  // Puts the object on the bus and asks for busName, never waiting in line for it.
  Claim ClaimName(const QString& busName);

  void Serve(platform::RemoteCommands* commands, platform::Window* window) override;
  void Announce(platform::TimerNews news, TimerKind kind, int number,
                std::string_view title) override;

 public slots:
  Q_SCRIPTABLE void Activate(const QVariantMap& platformData);
  Q_SCRIPTABLE void AddSimpleTimer(const QString& mode, int hours, int minutes, int seconds,
                                   const QString& title);
  Q_SCRIPTABLE void StartStandardTimer(int number);
  Q_SCRIPTABLE void StopStandardTimer(int number);
  Q_SCRIPTABLE void StopAll();
  Q_SCRIPTABLE QList<tavrin::qt::ListedTimer> ListTimers();

 signals:
  Q_SCRIPTABLE void TimerStarted(const QString& kind, int number, const QString& title);
  Q_SCRIPTABLE void TimerStopped(const QString& kind, int number, const QString& title);
  Q_SCRIPTABLE void TimerExpired(const QString& kind, int number, const QString& title);

 private:
  // Builds the reply to call from the window's commands.
  using Work = std::function<QDBusMessage(platform::RemoteCommands&, const QDBusMessage& call)>;
  void Run(Work work);
  void Answer(const QDBusMessage& call, const Work& work);

  QDBusConnection connection_;
  platform::RemoteCommands* commands_ = nullptr;
  platform::Window* window_ = nullptr;
  std::vector<std::pair<QDBusMessage, Work>> waiting_;
  QString name_;
};

}  // namespace tavrin::qt
