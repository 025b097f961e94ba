// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QVariantMap>

namespace tavrin::qt {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
constexpr char kDefaultAction[] = "default";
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

}  // namespace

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

DesktopNotifications::~DesktopNotifications() {
  for (const auto& [ticket, entry] : entries_) {
    if (entry.serverId != 0) Close(entry.serverId);
  }
}

DesktopNotifications::Ticket DesktopNotifications::Post(const QString& summary, const QString& body,
                                                        std::function<void()> onDefault) {
  const Ticket ticket = next_++;
  entries_[ticket] = {summary, body, std::move(onDefault)};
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

std::optional<QDBusConnection> DesktopNotifications::Bus() {
  if (busTried_) return bus_;
  busTried_ = true;
  if (!SessionBusExists()) return bus_;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return bus_;
  bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
              QString::fromLatin1(kInterface), QStringLiteral("ActionInvoked"), this,
              SLOT(OnActionInvoked(uint, QString)));
  bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
              QString::fromLatin1(kInterface), QStringLiteral("NotificationClosed"), this,
              SLOT(OnNotificationClosed(uint, uint)));
  bus_ = bus;
  return bus_;
}

void DesktopNotifications::Send(Ticket ticket) {
  auto it = entries_.find(ticket);
  if (it == entries_.end()) return;
  std::optional<QDBusConnection> bus = it->second.withdrawn ? std::nullopt : Bus();
  if (!bus) {
    entries_.erase(it);
    return;
  }
  QDBusMessage notify =
      QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                     QString::fromLatin1(kInterface), QStringLiteral("Notify"));
  const QVariantMap hints{
      {QStringLiteral("desktop-entry"), DesktopEntry()},
      {QStringLiteral("urgency"), QVariant::fromValue(kUrgencyCritical)},
      // The program plays the alarm itself.
      {QStringLiteral("suppress-sound"), true},
  };
  notify << QString::fromLatin1(kNotificationAppName) << uint{0} << QString::fromLatin1(kDesktopId)
         << it->second.summary << EscapeNotificationMarkup(it->second.body)
         << QStringList{QString::fromLatin1(kDefaultAction), QString::fromUtf8(kShowActionText)}
         << hints << kNeverExpires;
  auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(notify), this);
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
  if (!serverId || *serverId == 0) {
    entries_.erase(it);
    return;
  }
  if (it->second.withdrawn) {
    Close(*serverId);  // the box closed before the server answered
    entries_.erase(it);
    return;
  }
  it->second.serverId = *serverId;
}

void DesktopNotifications::Close(uint serverId) {
  if (!bus_) return;
  QDBusMessage close = QDBusMessage::createMethodCall(
      QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
      QStringLiteral("CloseNotification"));
  close << serverId;
  bus_->send(close);  // the answer is of no interest
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& actionKey) {
  if (actionKey != QLatin1String(kDefaultAction)) return;
  for (auto& [ticket, entry] : entries_) {
    if (entry.serverId == id && entry.onDefault) {
      // Copied first: bringing the window up may run the event loop.
      const std::function<void()> onDefault = entry.onDefault;
      onDefault();
      return;
    }
  }
}

void DesktopNotifications::OnNotificationClosed(uint id, uint) {
  // Dismissed by the user, expired, or closed by us: the box is left alone either way.
  std::erase_if(entries_, [id](const auto& item) { return item.second.serverId == id; });
}

}  // namespace tavrin::qt
