// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's notification service for the end-to-end scenarios: it takes
// org.freedesktop.Notifications on the session bus and prints one line for each call it gets,
// "Notify <id> <summary>" and "Close <id>", until it is ended. With --snooze SUMMARY it chooses
// 5分後に再通知 in each notification of that summary half a second after it came, as a user would,
// and prints "Snooze <id>".
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "tests/qt/fake_notification_server.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  tavrin::qt::test::FakeNotificationServer server(QDBusConnection::sessionBus());
  if (!server.Registered()) {
    std::fprintf(stderr, "the notification service name is taken or there is no session bus\n");
    return 1;
  }
  const QString snoozed =
      argc == 3 && std::strcmp(argv[1], "--snooze") == 0 ? QString::fromUtf8(argv[2]) : QString();
  constexpr int kUserDelayMs = 500;
  server.onNotify = [&](const tavrin::qt::test::FakeNotificationServer::Notified& n) {
    std::printf("Notify %u %s\n", n.id, n.summary.toUtf8().constData());
    std::fflush(stdout);
    if (snoozed.isEmpty() || n.summary != snoozed) return;
    QTimer::singleShot(kUserDelayMs, &server, [&server, id = n.id] {
      server.Choose(id, QStringLiteral("snooze"));
      std::printf("Snooze %u\n", id);
      std::fflush(stdout);
    });
  };
  server.onClose = [](uint id) {
    std::printf("Close %u\n", id);
    std::fflush(stdout);
  };
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}
