// SPDX-License-Identifier: GPL-3.0-or-later
// A notification service for the tests: it takes the name org.freedesktop.Notifications on the
// connection it is given, keeps every Notify and CloseNotification it receives, and answers as
// told: with a fresh id, with an error, or never (until the test answers the calls left waiting).
// The test makes it send ActivationToken, ActionInvoked and NotificationClosed as a user's choice
// would, and chooses the capabilities it tells.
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
  void SetCapabilities(QStringList capabilities) { capabilities_ = std::move(capabilities); }
  void ChooseDefault(uint id) { Choose(id, QStringLiteral("default")); }
  // As servers do for an action: the activation token first, then the action itself.
  void Choose(uint id, const QString& actionKey, const QString& activationToken = {}) {
    if (!activationToken.isEmpty()) emit ActivationToken(id, activationToken);
    emit ActionInvoked(id, actionKey);
  }
  void Dismiss(uint id) { SendClosed(id, 2); }
  void SendClosed(uint id, uint reason) {
    gone_.push_back(id);
    emit NotificationClosed(id, reason);
  }
  // Every notification it told an id for has been closed or dismissed.
  bool NoneShown() const;
  // Answers the Notify calls left waiting (Answer::Never), in the order they came, each with a
  // fresh id, which Received() then holds.
  void AnswerWaitingCalls();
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
  void ActivationToken(uint id, const QString& activationToken);
  void NotificationClosed(uint id, uint reason);

 private:
  QDBusConnection connection_;
  bool registered_ = false;
  Answer answer_ = Answer::Id;
  uint next_ = 1;
  std::vector<Notified> notified_;
  std::vector<uint> closed_;
  std::vector<uint> gone_;  // dismissed, or closed by the server
  std::vector<QDBusMessage> unanswered_;
  std::vector<std::size_t> unansweredNotified_;  // their places in notified_
  QStringList capabilities_{QStringLiteral("actions"), QStringLiteral("body"),
                            QStringLiteral("body-markup")};
};

}  // namespace tavrin::qt::test
