// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications of the desktop's notification service (org.freedesktop.Notifications on the
// session bus) for expiry alerts: posted as the box opens, withdrawn when it closes, and the
// actions the user chooses in them handed back to the caller. Where the service shows actions
// (its capabilities, asked before each notification, say "actions"), a notification offers
// snooze and stop beside the default action. Every call is asynchronous and every failure silent:
// no bus, no service, a service that errors or never answers leave the program as it was. The bus
// is reached at the first notification, not before. At the end of the program every notification
// still posted is withdrawn, also one the service has not yet told the id of.
#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace tavrin::qt {

inline constexpr char kNotificationAppName[] = "Tavrin";
// The freedesktop names of the program's icon and desktop file.
inline constexpr char kDesktopId[] = "tavrin";
// The labels of the actions, for servers that show them as buttons.
inline constexpr char kShowActionText[] = "表示";
inline constexpr char kSnoozeActionText[] = "5分後に再通知";
inline constexpr char kStopActionText[] = "停止";

// What the user chose in a notification.
enum class NotificationAction { Show, Snooze, Stop };

class DesktopNotifications : public QObject {
  Q_OBJECT

 public:
  using Ticket = std::uint64_t;
  // activationToken: the desktop's token for raising a window (Wayland), or empty.
  using OnAction = std::function<void(NotificationAction, const QString& activationToken)>;

  DesktopNotifications();
  ~DesktopNotifications() override;  // withdraws every notification, as WithdrawAll does

  // Posts from the event loop's next turn, so the caller (a box about to open) never waits.
  // onAction runs when the user chooses the notification or one of its actions while it is still
  // posted.
  Ticket Post(const QString& summary, const QString& body, OnAction onAction);
  // Closes the notification, now or as soon as the server has told its id; one the user has
  // dismissed already is left alone. Its actions do nothing from now on.
  void Withdraw(Ticket ticket);
  // The program ends: withdraws every notification still posted, waiting up to patience for
  // the ids the server has not told yet and for the bus to take the withdrawals. Runs no event
  // loop.
  void WithdrawAll(std::chrono::milliseconds patience);
  // How long the program's end waits for the server: enough for one that answers at all.
  static constexpr std::chrono::milliseconds kEndPatience{1000};

 private slots:
  void OnActionInvoked(uint id, const QString& actionKey);
  void OnActivationToken(uint id, const QString& token);
  void OnNotificationClosed(uint id, uint reason);

 private:
  struct Entry {
    QString summary, body;
    OnAction onAction;
    uint serverId = 0;  // 0 until the server has answered
    bool withdrawn = false;
    std::optional<QDBusPendingCall> notify;  // the Notify call, until it is answered
    QString activationToken;                 // the latest the server sent for it
  };

  void Send(Ticket ticket);
  void Notify(Ticket ticket, bool offersActions);
  void Answered(Ticket ticket, std::optional<uint> serverId);
  std::optional<QDBusConnection> Bus();
  static QStringList Actions(bool offered);
  void Close(uint serverId);
  bool AnswerPending() const;  // a Notify sent whose answer has not come
  void Flush();

  std::map<Ticket, Entry> entries_;
  std::set<uint> closedBeforeAnswer_;  // ids the server closed before telling them
  Ticket next_ = 1;
  std::optional<QDBusConnection> bus_;
  bool busTried_ = false;
};

// Plain text for a body that servers may read as markup.
QString EscapeNotificationMarkup(const QString& text);
// A text as it can travel on the bus: a NUL, which D-Bus strings cannot hold and would cut the
// text short, becomes U+FFFD.
QString BusSafeText(const QString& text);

}  // namespace tavrin::qt
