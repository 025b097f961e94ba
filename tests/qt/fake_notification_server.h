// SPDX-License-Identifier: GPL-3.0-or-later
// A notification service for the tests: it takes the name org.freedesktop.Notifications on the
// connection it is given, keeps every Notify and CloseNotification it receives, and answers as
// told: with a fresh id, with an error, or never. The test makes it send ActionInvoked and
// NotificationClosed as a user's choice would.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace tavrin::qt::test {

class FakeNotificationServer : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  enum class Answer { Id, Error, Never };
  struct Notified {
    QString appName;
    uint replacesId = 0;
    QString appIcon, summary, body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
    uint id = 0;  // 0 when it was not answered with one
  };

  explicit FakeNotificationServer(QDBusConnection connection);
  ~FakeNotificationServer() override;

  bool Registered() const { return registered_; }
  void AnswerWith(Answer answer) { answer_ = answer; }
  const std::vector<Notified>& Received() const { return notified_; }
  const std::vector<uint>& Closed() const { return closed_; }
  void ChooseDefault(uint id) { emit ActionInvoked(id, QStringLiteral("default")); }
  void Dismiss(uint id) { emit NotificationClosed(id, 2); }
  // Called as each Notify and CloseNotification arrives.
  std::function<void(const Notified&)> onNotify;
  std::function<void(uint)> onClose;

 public slots:
  uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
              const QString& summary, const QString& body, const QStringList& actions,
              const QVariantMap& hints, int expireTimeout);
  void CloseNotification(uint id);
  QStringList GetCapabilities();

 signals:
  void ActionInvoked(uint id, const QString& actionKey);
  void NotificationClosed(uint id, uint reason);

 private:
  QDBusConnection connection_;
  bool registered_ = false;
  Answer answer_ = Answer::Id;
  uint next_ = 1;
  std::vector<Notified> notified_;
  std::vector<uint> closed_;
  std::vector<QDBusMessage> unanswered_;
};

}  // namespace tavrin::qt::test
