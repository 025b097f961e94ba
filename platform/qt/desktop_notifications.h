// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications of the desktop's notification service (org.freedesktop.Notifications on the
// session bus) for expiry alerts: posted as the box opens, withdrawn when it closes, and the
// default action handed back to the caller. Every call is asynchronous and every failure silent:
// no bus, no service, a service that errors or never answers leave the program as it was. The
// bus is reached at the first notification, not before.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace tavrin::qt {

inline constexpr char kNotificationAppName[] = "Tavrin";
// The freedesktop names of the program's icon and desktop file.
inline constexpr char kDesktopId[] = "tavrin";
// The label of the default action, for servers that show it as a button.
inline constexpr char kShowActionText[] = "表示";

class DesktopNotifications : public QObject {
  Q_OBJECT

 public:
  using Ticket = std::uint64_t;

  DesktopNotifications();
  ~DesktopNotifications() override;

  // Posts from the event loop's next turn, so the caller (a box about to open) never waits.
  // onDefault runs when the user chooses the notification itself while it is still posted.
  Ticket Post(const QString& summary, const QString& body, std::function<void()> onDefault);
  // Closes the notification, now or as soon as the server has told its id; one the user has
  // dismissed already is left alone.
  void Withdraw(Ticket ticket);

 private slots:
  void OnActionInvoked(uint id, const QString& actionKey);
  void OnNotificationClosed(uint id, uint reason);

 private:
  struct Entry {
    QString summary, body;
    std::function<void()> onDefault;
    uint serverId = 0;  // 0 until the server has answered
    bool withdrawn = false;
  };

  void Send(Ticket ticket);
  void Answered(Ticket ticket, std::optional<uint> serverId);
  std::optional<QDBusConnection> Bus();
  void Close(uint serverId);

  std::map<Ticket, Entry> entries_;
  Ticket next_ = 1;
  std::optional<QDBusConnection> bus_;
  bool busTried_ = false;
};

// Plain text for a body that servers may read as markup.
QString EscapeNotificationMarkup(const QString& text);

}  // namespace tavrin::qt
