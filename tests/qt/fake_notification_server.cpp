// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/qt/fake_notification_server.h"

#include <QDBusConnectionInterface>
#include <algorithm>

namespace tavrin::qt::test {
namespace {

// The standard name and path that notification clients call, so a program on the same bus reaches
// this object as it would a desktop's service.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

}  // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection connection)
    : connection_(std::move(connection)) {
  // The object is exported before the name is taken, so a client that sees the name appear finds
  // the object there. Either step failing leaves registered_ false.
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
      break;
    case Answer::Error:
      // An error reply sent here replaces the normal one; the value returned below is not sent.
      sendErrorReply(QDBusError::Failed, QStringLiteral("refused by the test"));
      break;
    case Answer::Never:
      setDelayedReply(true);
      unanswered_.push_back(message());
      // The size before the push below is the index this notification will get.
      unansweredNotified_.push_back(notified_.size());
      break;
  }
  notified_.push_back(seen);
  if (onNotify) onNotify(seen);
  return seen.id;
}

void FakeNotificationServer::CloseNotification(uint id) {
  // Each call is recorded, repeats and unknown ids included, so tests can check order and count.
  closed_.push_back(id);
  if (onClose) onClose(id);
  emit NotificationClosed(id, 3);
}

QStringList FakeNotificationServer::GetCapabilities() { return capabilities_; }

bool FakeNotificationServer::NoneShown() const {
  const auto ended = [this](uint id) {
    return std::find(closed_.begin(), closed_.end(), id) != closed_.end() ||
           std::find(gone_.begin(), gone_.end(), id) != gone_.end();
  };
  // Id 0 means no id was given out, so such entries do not hold this back. With none received it
  // is true.
  return std::all_of(notified_.begin(), notified_.end(),
                     [&](const Notified& n) { return n.id == 0 || ended(n.id); });
}

void FakeNotificationServer::AnswerWaitingCalls() {
  for (std::size_t i = 0; i < unanswered_.size(); ++i) {
    const uint id = next_++;
    // Stored before the reply goes out, so Received() already holds the id when the client learns
    // it.
    notified_[unansweredNotified_[i]].id = id;
    connection_.send(unanswered_[i].createReply(id));
  }
  unanswered_.clear();
  unansweredNotified_.clear();
}

}  // namespace tavrin::qt::test
