// SPDX-License-Identifier: GPL-3.0-or-later
// The expiry alert's box on the desktop: the notification it posts on the session bus (with a
// notification service written for the test), its withdrawal when the box closes or the program
// ends, the default action that brings the window and its box up, snooze and stop that answer
// the box, and a box that opens at once whatever the service does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QMessageBox>
#include <memory>

#include "platform/qt/desktop_notifications.h"
#include "platform/qt/qt_text.h"
#include "tests/qt/fake_notification_server.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

using Answer = FakeNotificationServer::Answer;

const platform::DesktopNotice kNotice{"<茶>&",
                                      "***時間のタイマー***\n0 ： 0 ： 3 が終了しました。<b>&"};

class AlertBoxTest : public ::testing::Test {
 protected:
  // The service, on a connection of its own, as another program on the bus would be.
  void StartServer(Answer answer = Answer::Id) {
    server_ = std::make_unique<FakeNotificationServer>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server")));
    ASSERT_TRUE(server_->Registered());
    server_->AnswerWith(answer);
  }
  void TearDown() override {
    // A withdrawal still on its way would reach the next test's service.
    if (server_) {
      EXPECT_TRUE(SpinUntil([this] { return server_->NoneShown(); }, 2s));
    }
    server_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("server"));
  }

  // Opens an alert box over owner; action runs inside it once the service has seen `notified`
  // notifications in all.
  platform::AlertAnswer RunAlert(platform::Window* owner, std::size_t notified,
                                 std::function<void(QWidget*)> action,
                                 const platform::DesktopNotice& notice = kNotice) {
    WhenModalOpens(std::move(action), [this, notified] {
      return server_ == nullptr || server_->Received().size() >= notified;
    });
    return Platform().AlertBox(owner, "本文", "tavrin", notice);
  }

  static void PressOk(QWidget* box) { BoxButton(box, QStringLiteral("OK"))->click(); }

  // The user chooses actionKey in notification `place` (from 0) until the program, which may not
  // have heard the notification's id yet, closes box.
  bool ChooseUntilClosed(std::size_t place, const QString& actionKey, QWidget* box) {
    const QPointer<QWidget> watched = box;
    return SpinUntil([&] {
      server_->Choose(server_->Received().at(place).id, actionKey);
      SpinFor(20ms);
      return watched.isNull() || !watched->isVisible();
    });
  }

  std::unique_ptr<FakeNotificationServer> server_;
};

TEST_F(AlertBoxTest, PostsOneCriticalNotificationAndClosesItWithTheBox) {
  StartServer();
  QString boxText;
  EXPECT_EQ(RunAlert(nullptr, 1,
                     [&](QWidget* box) {
                       boxText = AsBox(box)->text();
                       PressOk(box);
                     }),
            platform::AlertAnswer::Ok);
  EXPECT_EQ(ToUtf8(boxText), "本文");
  ASSERT_EQ(server_->Received().size(), 1u);
  const FakeNotificationServer::Notified& n = server_->Received().front();
  EXPECT_EQ(n.appName, QStringLiteral("Tavrin"));
  EXPECT_EQ(n.appIcon, QStringLiteral("tavrin"));
  EXPECT_EQ(n.replacesId, 0u);
  EXPECT_EQ(ToUtf8(n.summary), "<茶>&");
  EXPECT_EQ(ToUtf8(n.body), "***時間のタイマー***\n0 ： 0 ： 3 が終了しました。&lt;b&gt;&amp;");
  EXPECT_EQ(n.actions, (QStringList{QStringLiteral("default"), QString::fromUtf8("表示"),
                                    QStringLiteral("snooze"), QString::fromUtf8("5分後に再通知"),
                                    QStringLiteral("stop"), QString::fromUtf8("停止")}));
  EXPECT_EQ(n.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("tavrin"));
  EXPECT_EQ(n.hints.value(QStringLiteral("urgency")).value<uchar>(), 2);
  EXPECT_EQ(n.hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());
  EXPECT_TRUE(n.hints.value(QStringLiteral("suppress-sound")).toBool());
  // Closed by the box, whether or not the id had come back before the box closed.
  EXPECT_TRUE(SpinUntil([&] { return server_->Closed() == std::vector<uint>{n.id}; }));
}

TEST_F(AlertBoxTest, NestedAlertsEachCloseTheirOwn) {
  StartServer();
  RunAlert(nullptr, 1, [&](QWidget* outer) {
    RunAlert(nullptr, 2, [&](QWidget* inner) { PressOk(inner); });
    EXPECT_TRUE(SpinUntil([&] { return server_->Closed() == std::vector<uint>{2}; }));
    PressOk(outer);
  });
  EXPECT_TRUE(SpinUntil([&] { return server_->Closed() == std::vector<uint>{2, 1}; }));
}

TEST_F(AlertBoxTest, TheDefaultActionBringsUpTheWindowAndItsBox) {
  StartServer();
  RecordingEvents mainEvents, otherEvents;
  auto main = MakeWindow(ProbeTemplate(), mainEvents);
  ShowAndActivate(*main);
  auto other = MakeWindow(ProbeTemplate(), otherEvents);
  bool boxCameUp = false;
  RunAlert(main.get(), 1, [&](QWidget* box) {
    ShowAndActivate(*other);  // the user works elsewhere
    ASSERT_NE(QApplication::activeWindow(), box);
    const uint id = server_->Received().front().id;
    // Chosen until the program has heard the id back and acted.
    boxCameUp = SpinUntil([&] {
      server_->ChooseDefault(id);
      SpinFor(20ms);
      return QApplication::activeWindow() == box;
    });
    PressOk(box);
  });
  EXPECT_TRUE(boxCameUp);
}

TEST_F(AlertBoxTest, AServerWithoutActionsGetsNone) {
  StartServer();
  server_->SetCapabilities({QStringLiteral("body")});
  RunAlert(nullptr, 1, [&](QWidget* box) { PressOk(box); });
  ASSERT_EQ(server_->Received().size(), 1u);
  EXPECT_TRUE(server_->Received().front().actions.isEmpty());
}

// Stop answers the box as OK does, snooze as OK with a snooze asked for; the notification goes
// with the box.
TEST_F(AlertBoxTest, StopAndSnoozeInTheNotificationAnswerTheBox) {
  struct Case {
    const char* key;
    platform::AlertAnswer answer;
  };
  for (const Case c :
       {Case{"stop", platform::AlertAnswer::Ok}, Case{"snooze", platform::AlertAnswer::Snooze}}) {
    SCOPED_TRACE(c.key);
    StartServer();
    bool closed = false;
    EXPECT_EQ(RunAlert(nullptr, 1,
                       [&](QWidget* box) {
                         closed = ChooseUntilClosed(0, QString::fromLatin1(c.key), box);
                       }),
              c.answer);
    EXPECT_TRUE(closed);
    const uint id = server_->Received().front().id;
    EXPECT_TRUE(SpinUntil([&] { return server_->Closed() == std::vector<uint>{id}; }));
    TearDown();
  }
}

// Chosen in the notification of an alert under another, the action waits until the box above
// has closed; a withdrawn notification's action does nothing.
TEST_F(AlertBoxTest, AnActionOnAnOuterAlertWaitsForTheBoxAbove) {
  StartServer();
  bool outerStayed = false, outerClosedAfter = false;
  const platform::AlertAnswer outerAnswer = RunAlert(nullptr, 1, [&](QWidget* outer) {
    const QPointer<QWidget> outerBox = outer;
    RunAlert(nullptr, 2, [&](QWidget* inner) {
      server_->Choose(server_->Received().at(0).id, QStringLiteral("snooze"));
      SpinFor(300ms);
      outerStayed = outerBox->isVisible();
      PressOk(inner);
    });
    outerClosedAfter = SpinUntil([&] { return outerBox.isNull() || !outerBox->isVisible(); });
  });
  EXPECT_TRUE(outerStayed);
  EXPECT_TRUE(outerClosedAfter);
  EXPECT_EQ(outerAnswer, platform::AlertAnswer::Snooze);

  // The first notification is withdrawn: choosing stop in it now leaves a new alert open.
  RunAlert(nullptr, 3, [&](QWidget* box) {
    server_->Choose(server_->Received().at(0).id, QStringLiteral("stop"));
    SpinFor(300ms);
    EXPECT_TRUE(box->isVisible());
    PressOk(box);
  });
}

// A slow server: the box closed, or the program ended, before it told the notification's id;
// and a NotificationClosed for id 0 meanwhile, which names no notification of ours.
TEST_F(AlertBoxTest, WithdrawnWhateverOrderTheServersAnswersComeIn) {
  StartServer(Answer::Never);
  RunAlert(nullptr, 1, [&](QWidget* box) {
    server_->SendClosed(0, 3);
    SpinFor(100ms);
    PressOk(box);
  });
  server_->AnswerWaitingCalls();
  const uint closedLate = server_->Received().at(0).id;
  EXPECT_TRUE(SpinUntil([&] { return server_->Closed() == std::vector<uint>{closedLate}; }));

  // The program's end, waiting for the answer that comes meanwhile: no event loop runs.
  auto notifications = std::make_unique<DesktopNotifications>();
  notifications->Post(QStringLiteral("s"), QStringLiteral("b"), {});
  ASSERT_TRUE(SpinUntil([&] { return server_->Received().size() == 2; }));
  server_->AnswerWaitingCalls();
  notifications.reset();
  const uint closedAtEnd = server_->Received().at(1).id;
  EXPECT_TRUE(SpinUntil([&] {
    return server_->Closed() == std::vector<uint>{closedLate, closedAtEnd};
  }));
}

TEST_F(AlertBoxTest, ANulInTheTitleDoesNotCutTheSummary) {
  StartServer();
  const platform::DesktopNotice notice{std::string("茶\0の時間", 13), "本文"};
  RunAlert(
      nullptr, 1, [&](QWidget* box) { PressOk(box); }, notice);
  ASSERT_EQ(server_->Received().size(), 1u);
  EXPECT_EQ(ToUtf8(server_->Received().front().summary), "茶\uFFFDの時間");
}

TEST_F(AlertBoxTest, ANotificationTheUserDismissedIsNotClosedAgainAndLeavesTheBoxOpen) {
  StartServer();
  RunAlert(nullptr, 1, [&](QWidget* box) {
    server_->Dismiss(server_->Received().front().id);
    SpinFor(300ms);
    EXPECT_TRUE(box->isVisible());
    PressOk(box);
  });
  SpinFor(300ms);
  EXPECT_TRUE(server_->Closed().empty());
}

// No service, one that refuses, one that never answers: the box opens as it would without a
// desktop, and the next one too. The limit only tells a wait for the bus (25 s) from none.
TEST_F(AlertBoxTest, TheBoxOpensAtOnceWhateverTheServiceDoes) {
  struct Case {
    const char* name;
    bool serverRuns;
    Answer answer;
  };
  const Case cases[] = {{"no service", false, Answer::Id},
                        {"an error", true, Answer::Error},
                        {"no answer", true, Answer::Never}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.serverRuns) StartServer(c.answer);
    for (std::size_t alert = 1; alert <= 2; ++alert) {
      QElapsedTimer clock;
      clock.start();
      qint64 openedAfter = -1;
      WhenModalOpens([](QWidget* box) { PressOk(box); },
                     [&] {
                       if (openedAfter < 0) openedAfter = clock.elapsed();
                       return !c.serverRuns || server_->Received().size() >= alert;
                     });
      EXPECT_EQ(Platform().AlertBox(nullptr, "本文", "tavrin", kNotice), platform::AlertAnswer::Ok);
      EXPECT_GE(openedAfter, 0);
      EXPECT_LT(openedAfter, 2000);
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // no message of its own
    if (c.serverRuns) {
      EXPECT_EQ(server_->Received().size(), 2u);
      EXPECT_TRUE(server_->Closed().empty());
    }
    TearDown();
  }
}

}  // namespace
}  // namespace tavrin::qt::test
