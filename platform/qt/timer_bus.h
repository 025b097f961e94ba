// SPDX-License-Identifier: GPL-3.0-or-later
// The running program on the session bus, as both ends see it: the object, its interface
// (org.example.Tavrin.Timers1.xml beside this file, installed for D-Bus tools), the error of a
// refusal, the texts of kinds and modes, and the form of a listed timer. The program that keeps
// one timer.dat owns a name of its own for that file. QtCore and QtDBus only: the command line
// uses this without a display.
#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace tavrin::qt {

inline constexpr char kBusNamePrefix[] = "org.example.Tavrin.File_";
inline constexpr char kBusObjectPath[] = "/org/example/Tavrin";
inline constexpr char kBusInterface[] = "org.example.Tavrin.Timers1";
// A call the program refused as its panel would refuse typed input; the message is the panel's.
inline constexpr char kRefusedError[] = "org.example.Tavrin.Error.Refused";
// A call the program could not answer: it ended, or its window was not there to carry it out.
inline constexpr char kNotRunningError[] = "org.example.Tavrin.Error.NotRunning";

// Kinds and modes as they travel, and as the command line prints them.
inline constexpr char kStandardKind[] = "standard";
inline constexpr char kSimpleKind[] = "simple";
inline constexpr char kDurationMode[] = "時間";
inline constexpr char kClockTimeMode[] = "時刻";

// Keys of Activate's argument, as org.freedesktop.Application has them: what the launcher gave
// the start that found the program already running, so the compositor lets the window come up.
inline constexpr char kActivationTokenKey[] = "activation-token";  // Wayland's xdg-activation
inline constexpr char kStartupIdKey[] = "desktop-startup-id";      // X11 startup notification
// Where a launcher leaves the Wayland token for the program it starts; Qt's Wayland backend also
// hands the token it finds there to the compositor at the next activation, and forgets it then.
inline constexpr char kActivationTokenVariable[] = "XDG_ACTIVATION_TOKEN";

// One line of ListTimers: (s kind, i number, s title, s mode, x secondsLeft, s due).
struct ListedTimer {
  QString kind;
  int number = 0;  // a standard timer's 1 to 5; 0 for a simple timer
  QString title;
  QString mode;
  qint64 secondsLeft = 0;
  QString due;  // local time, ISO 8601 with the offset from UTC
};

QDBusArgument& operator<<(QDBusArgument& argument, const ListedTimer& timer);
const QDBusArgument& operator>>(const QDBusArgument& argument, ListedTimer& timer);

// Makes ListedTimer and its list known to QtDBus; call before the first call that carries them.
void RegisterBusTypes();

// The name of the program that keeps the timer.dat whose path (the full one) has this key.
QString BusNameForKey(const QString& pathKey);

// What the environment says the launcher gave this start, as Activate takes it.
QVariantMap LauncherActivation();

}  // namespace tavrin::qt

Q_DECLARE_METATYPE(tavrin::qt::ListedTimer)
