// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/timer_bus.h"

#include <QDBusMetaType>

namespace tavrin::qt {
namespace {

// The variables launchers set: xdg-activation (Wayland), startup notification (X11).
constexpr char kStartupIdVariable[] = "DESKTOP_STARTUP_ID";

}  // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const ListedTimer& timer) {
  argument.beginStructure();
  // This order is the wire signature (sissxs); the reader below must take the fields in the same
  // order.
  argument << timer.kind << timer.number << timer.title << timer.mode << timer.secondsLeft
           << timer.due;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ListedTimer& timer) {
  argument.beginStructure();
  argument >> timer.kind >> timer.number >> timer.title >> timer.mode >> timer.secondsLeft >>
      timer.due;
  argument.endStructure();
  return argument;
}

void RegisterBusTypes() {
  qDBusRegisterMetaType<ListedTimer>();
  // The list is a type of its own to QtDBus; registering the element alone would not let it
  // travel.
  qDBusRegisterMetaType<QList<ListedTimer>>();
}

QString BusNameForKey(const QString& pathKey) {
  // The key is appended unchanged, so it must hold only characters a bus name allows; "ab12" gives
  // org.example.Tavrin.File_ab12.
  return QString::fromLatin1(kBusNamePrefix) + pathKey;
}

QVariantMap LauncherActivation() {
  QVariantMap data;
  // An unset variable reads as empty, so either way its key is left out; reading does not clear
  // the variable.
  if (const QString token = qEnvironmentVariable(kActivationTokenVariable); !token.isEmpty()) {
    data.insert(QString::fromLatin1(kActivationTokenKey), token);
  }
  if (const QString id = qEnvironmentVariable(kStartupIdVariable); !id.isEmpty()) {
    data.insert(QString::fromLatin1(kStartupIdKey), id);
  }
  return data;
}

}  // namespace tavrin::qt
