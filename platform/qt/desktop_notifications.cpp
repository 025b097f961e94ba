// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <thread>
#include <utility>

namespace tavrin::qt {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
constexpr char kDefaultAction[] = "default";
constexpr char kSnoozeAction[] = "snooze";
constexpr char kStopAction[] = "stop";
constexpr char kActionsCapability[] = "actions";
// A server that does not tell its capabilities soon gets notifications without actions.
constexpr int kCapabilitiesTimeoutMs = 2000;
// How often the end of the program looks whether the server has answered.
constexpr std::chrono::milliseconds kAnswerPoll{5};
constexpr uchar kUrgencyCritical = 2;
constexpr int kNeverExpires = 0;  // the alert box withdraws it

QString DesktopEntry() {
  const QString name = QGuiApplication::desktopFileName();
  return name.isEmpty() ? QString::fromLatin1(kDesktopId) : name;
}

// A session bus that is already there: without an address libdbus would launch a bus of its own
// through X11, which is no desktop's notification service.
bool SessionBusExists() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

QDBusMessage NotificationsCall(const QString& method) {
  return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                        QString::fromLatin1(kInterface), method);
}

std::optional<NotificationAction> ActionOfKey(const QString& key) {
  if (key == QLatin1String(kDefaultAction)) return NotificationAction::Show;
  if (key == QLatin1String(kSnoozeAction)) return NotificationAction::Snooze;
  if (key == QLatin1String(kStopAction)) return NotificationAction::Stop;
  return std::nullopt;
}

}  // namespace

QString BusSafeText(const QString& text) {
  QString safe = text;
  safe.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
  return safe;
}

QString EscapeNotificationMarkup(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    if (c == u'&') {
      escaped += QStringLiteral("&amp;");
    } else if (c == u'<') {
      escaped += QStringLiteral("&lt;");
    } else if (c == u'>') {
      escaped += QStringLiteral("&gt;");
    } else {
      escaped += c;
    }
  }
  return escaped;
}

DesktopNotifications::DesktopNotifications() = default;

DesktopNotifications::~DesktopNotifications() { WithdrawAll(kEndPatience); }

DesktopNotifications::Ticket DesktopNotifications::Post(const QString& summary, const QString& body,
                                                        OnAction onAction) {
  const Ticket ticket = next_++;
  Entry& entry = entries_[ticket];
  entry.summary = summary;
  entry.body = body;
  entry.onAction = std::move(onAction);
  QTimer::singleShot(0, this, [this, ticket] { Send(ticket); });
  return ticket;
}

void DesktopNotifications::Withdraw(Ticket ticket) {
  auto it = entries_.find(ticket);
  if (it == entries_.end()) return;  // never posted, or dismissed by the user
  if (it->second.serverId != 0) {
    Close(it->second.serverId);
    entries_.erase(it);
    return;
  }
  it->second.withdrawn = true;  // closed when the server tells its id
}

void DesktopNotifications::WithdrawAll(std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  const auto answered = [](const Entry& e) { return !e.notify || e.notify->isFinished(); };
  // The answers come on the bus's own thread; no event loop runs here.
  while (!std::all_of(entries_.begin(), entries_.end(), [&](const auto& item) {
    return answered(item.second);
  }) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kAnswerPoll);
  }
  bool closed = false;
  for (auto& [ticket, entry] : entries_) {
    uint id = entry.serverId;
    if (entry.notify && entry.notify->isFinished()) {
      const QDBusPendingReply<uint> reply = *entry.notify;
      if (!reply.isError()) id = reply.value();
    }
    if (id == 0) continue;
    Close(id);
    closed = true;
  }
  entries_.clear();
  if (closed) Flush();
}

std::optional<QDBusConnection> DesktopNotifications::Bus() {
  if (busTried_) return bus_;
  busTried_ = true;
  if (!SessionBusExists()) return bus_;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return bus_;
  const auto hear = [&](const char* signal, const char* slot) {
    bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                QString::fromLatin1(kInterface), QString::fromLatin1(signal), this, slot);
  };
  hear("ActionInvoked", SLOT(OnActionInvoked(uint, QString)));
  hear("ActivationToken", SLOT(OnActivationToken(uint, QString)));
  hear("NotificationClosed", SLOT(OnNotificationClosed(uint, uint)));
  bus_ = bus;
  return bus_;
}

// Asked before every notification, as the service may have been replaced since the last one.
void DesktopNotifications::Send(Ticket ticket) {
  auto it = entries_.find(ticket);
  if (it == entries_.end()) return;
  std::optional<QDBusConnection> bus = it->second.withdrawn ? std::nullopt : Bus();
  if (!bus) {
    entries_.erase(it);
    return;
  }
  auto* watcher = new QDBusPendingCallWatcher(
      bus->asyncCall(NotificationsCall(QStringLiteral("GetCapabilities")), kCapabilitiesTimeoutMs),
      this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, ticket](QDBusPendingCallWatcher* call) {
            const QDBusPendingReply<QStringList> reply = *call;
            call->deleteLater();
            Notify(ticket,
                   !reply.isError() && reply.value().contains(QLatin1String(kActionsCapability)));
          });
}

// The default action raises the window; snooze and stop answer the alert.
QStringList DesktopNotifications::Actions(bool offered) {
  if (!offered) return {};
  return {QString::fromLatin1(kDefaultAction), QString::fromUtf8(kShowActionText),
          QString::fromLatin1(kSnoozeAction),  QString::fromUtf8(kSnoozeActionText),
          QString::fromLatin1(kStopAction),    QString::fromUtf8(kStopActionText)};
}

void DesktopNotifications::Notify(Ticket ticket, bool offersActions) {
  auto it = entries_.find(ticket);
  if (it == entries_.end() || !bus_) return;
  if (it->second.withdrawn) {
    entries_.erase(it);
    return;
  }
  QDBusMessage notify = NotificationsCall(QStringLiteral("Notify"));
  const QVariantMap hints{
      {QStringLiteral("desktop-entry"), DesktopEntry()},
      {QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical)},
      // The program plays the alarm itself.
      {QStringLiteral("suppress-sound"), true},
  };
  notify << QString::fromLatin1(kNotificationAppName) << uint{0} << QString::fromLatin1(kDesktopId)
         << BusSafeText(it->second.summary)
         << BusSafeText(EscapeNotificationMarkup(it->second.body)) << Actions(offersActions)
         << hints << kNeverExpires;
  it->second.notify = bus_->asyncCall(notify);
  auto* watcher = new QDBusPendingCallWatcher(*it->second.notify, this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, ticket](QDBusPendingCallWatcher* call) {
            const QDBusPendingReply<uint> reply = *call;
            Answered(ticket, reply.isError() ? std::nullopt : std::optional<uint>(reply.value()));
            call->deleteLater();
          });
}

void DesktopNotifications::Answered(Ticket ticket, std::optional<uint> serverId) {
  auto it = entries_.find(ticket);
  if (it == entries_.end()) return;
  it->second.notify.reset();
  const bool closedAlready = serverId && closedBeforeAnswer_.erase(*serverId) > 0;
  // A close can only have raced an answer still awaited: with none left, no id kept is of use
  // (the server signals the closes of every program's notifications, not only ours).
  if (!AnswerPending()) closedBeforeAnswer_.clear();
  if (!serverId || *serverId == 0 || closedAlready) {
    entries_.erase(it);  // refused, or closed by the server already
    return;
  }
  if (it->second.withdrawn) {
    Close(*serverId);  // the box closed before the server answered
    entries_.erase(it);
    return;
  }
  it->second.serverId = *serverId;
}

bool DesktopNotifications::AnswerPending() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const auto& item) { return item.second.notify.has_value(); });
}

void DesktopNotifications::Close(uint serverId) {
  if (!bus_) return;
  QDBusMessage close = NotificationsCall(QStringLiteral("CloseNotification"));
  close << serverId;
  bus_->send(close);  // the answer is of no interest
}

// The bus daemon answers in the order it was sent to, so once it has answered a call of its own
// every message sent before has left the program.
void DesktopNotifications::Flush() {
  if (!bus_) return;
  const QDBusMessage ping = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
  bus_->call(ping, QDBus::Block, kCapabilitiesTimeoutMs);
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& actionKey) {
  const std::optional<NotificationAction> action = ActionOfKey(actionKey);
  if (!action || id == 0) return;
  for (auto& [ticket, entry] : entries_) {
    if (entry.serverId == id && !entry.withdrawn && entry.onAction) {
      // Copied first: bringing the window up or answering the box may run the event loop.
      const OnAction onAction = entry.onAction;
      const QString token = std::exchange(entry.activationToken, QString());
      onAction(*action, token);
      return;
    }
  }
}

void DesktopNotifications::OnActivationToken(uint id, const QString& token) {
  if (id == 0) return;
  for (auto& [ticket, entry] : entries_) {
    if (entry.serverId == id) entry.activationToken = token;
  }
}

void DesktopNotifications::OnNotificationClosed(uint id, uint) {
  // Dismissed by the user, expired, or closed by us: the box is left alone either way. Entries
  // still waiting for their id have none to match.
  if (id == 0) return;
  if (std::erase_if(entries_, [id](const auto& item) { return item.second.serverId == id; }) > 0) {
    return;
  }
  // The server's signal may come before its answer to Notify: remembered for that answer.
  if (AnswerPending()) closedBeforeAnswer_.insert(id);
}

}  // namespace tavrin::qt
