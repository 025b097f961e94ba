#include "tests/qt/fake_notification_server.h"

#include <QDBusConnectionInterface>

namespace tavrin::qt::test {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

}  // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection connection)
    : connection_(std::move(connection)) {
  registered_ =
      connection_.registerObject(
          kPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
      connection_.registerService(kService);
}

FakeNotificationServer::~FakeNotificationServer() {
  connection_.unregisterService(kService);
  connection_.unregisterObject(kPath);
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints,
                                    int expireTimeout) {
  Notified seen{appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, 0};
  switch (answer_) {
    case Answer::Id:
      seen.id = next_++;
      notified_.push_back(seen);
      return seen.id;
    case Answer::Error:
      notified_.push_back(seen);
      sendErrorReply(QDBusError::Failed, QStringLiteral("refused by the test"));
      return 0;
    case Answer::Never:
      notified_.push_back(seen);
      setDelayedReply(true);
      unanswered_.push_back(message());
      return 0;
  }
  return 0;
}

void FakeNotificationServer::CloseNotification(uint id) {
  closed_.push_back(id);
  emit NotificationClosed(id, 3);
}

QStringList FakeNotificationServer::GetCapabilities() {
  return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
}

}  // namespace tavrin::qt::test
