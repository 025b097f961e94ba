// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's notification service for the end-to-end scenarios: it takes
// org.freedesktop.Notifications on the session bus and prints one line for each call it gets,
// "Notify <id> <summary>" and "Close <id>", until it is ended.
#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdio>

#include "tests/qt/fake_notification_server.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  tavrin::qt::test::FakeNotificationServer server(QDBusConnection::sessionBus());
  if (!server.Registered()) {
    std::fprintf(stderr, "the notification service name is taken or there is no session bus\n");
    return 1;
  }
  server.onNotify = [](const tavrin::qt::test::FakeNotificationServer::Notified& n) {
    std::printf("Notify %u %s\n", n.id, n.summary.toUtf8().constData());
    std::fflush(stdout);
  };
  server.onClose = [](uint id) {
    std::printf("Close %u\n", id);
    std::fflush(stdout);
  };
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}
