// SPDX-License-Identifier: GPL-3.0-or-later
// Hears the running program's signals on a bus, each as "Member kind number title".
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/qt/timer_bus.h"

namespace tavrin::qt::test {

// Subscribes to three timer signals when built and adds one line to heard for each, in order of
// arrival. The tests' event loop must run for any to come in.
class BusListener : public QObject {
  Q_OBJECT

 public:
  BusListener(QDBusConnection& bus, const QString& busName) {
    // Heard takes the whole message, so one slot fits all three signals whatever arguments they
    // carry.
    for (const char* member : {"TimerStarted", "TimerStopped", "TimerExpired"}) {
      bus.connect(busName, QString::fromLatin1(kBusObjectPath), QString::fromLatin1(kBusInterface),
                  QString::fromLatin1(member), this, SLOT(Heard(QDBusMessage)));
    }
  }

  QStringList heard;

 private slots:
  void Heard(const QDBusMessage& message) {
    const QVariantList a = message.arguments();
    // value() past the end gives an empty string, so a missing argument leaves a gap, not a crash.
    heard << QStringList{message.member(), a.value(0).toString(), a.value(1).toString(),
                         a.value(2).toString()}
                 .join(QLatin1Char(' '));
  }
};

}  // namespace tavrin::qt::test
