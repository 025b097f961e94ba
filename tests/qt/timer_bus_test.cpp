// SPDX-License-Identifier: GPL-3.0-or-later
// The running program's object on a private session bus, driven as a script drives it: the name
// of a timer.dat taken once (a second program hands over, a dead owner's name is free again),
// each call reaching the window's commands with what it carried, refusals as errors with the
// panel's message, calls that wait for the window, the signals, and the interface as its XML in
// the repository describes it.
#include "platform/qt/timer_bus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/timer_bus_service.h"
#include "tests/app/run_program.h"
#include "tests/qt/bus_listener.h"

namespace tavrin::qt::test {
namespace {

using platform::CommandOutcome;
using platform::RunningTimer;

// The window's commands, recording what reached them and answering as told.
class FakeCommands final : public platform::RemoteCommands {
 public:
  // The title arrives as a view, so it is copied into a string the test can still compare once the
  // caller's buffer is gone.
  CommandOutcome AddSimpleTimer(std::optional<TimerMode> mode, const HoursMinutesSeconds& entered,
                                std::string_view title) override {
    calls.push_back("add");
    addedMode = mode;
    addedTime = entered;
    addedTitle = std::string(title);
    return answer;
  }
  CommandOutcome StartStandardTimer(int number) override {
    calls.push_back("start " + std::to_string(number));
    return answer;
  }
  CommandOutcome StopStandardTimer(int number) override {
    calls.push_back("stop " + std::to_string(number));
    return answer;
  }
  CommandOutcome StopAllStandardTimers() override {
    calls.push_back("stop all");
    return answer;
  }
  // Hands back whatever the test put in running, and logs "list" like the other commands do.
  std::vector<RunningTimer> RunningTimers() override {
    calls.push_back("list");
    return running;
  }

  // Returned by each command except RunningTimers, and it stays in force until a test assigns
  // another. Left at its default, calls come back as ordinary replies; set to a message, it
  // becomes a D-Bus error carrying that text.
  CommandOutcome answer;
  std::vector<RunningTimer> running;
  // One entry per call in order of arrival. Tests compare the whole vector or its size, so a call
  // that arrives twice or out of turn fails as surely as one that is lost.
  std::vector<std::string> calls;
  std::optional<TimerMode> addedMode;
  HoursMinutesSeconds addedTime;
  std::string addedTitle;
};

// Points at the bus that lives in main, for as long as the tests run. It stays null when no bus
// could be started, which SetUp checks before Connect dereferences it.
app::test::PrivateSessionBus* g_bus = nullptr;

// Qt keeps connections in a table by name and hands back the existing one when a name is reused,
// so two peers on the bus need two different names here.
QDBusConnection Connect(const QString& name) {
  return QDBusConnection::connectToBus(QString::fromStdString(g_bus->Address()), name);
}

// Service and client share this thread, so a blocking wait would keep the service from ever
// answering; the events of both are pumped here instead. A timeout is not reported: the caller has
// to check its condition again. With a condition that is never true this is a plain delay of ms.
void SpinUntil(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Each test starts with the service owning a bus name of its own but without any commands behind
// it. A test that wants its calls carried out calls Serve first; the ones about waiting rely on
// that not having happened yet.
class TimerBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, though TearDown still runs.
    ASSERT_NE(g_bus, nullptr) << "no dbus-daemon";
    // Counts through the whole process, the parameterized tests included, so the names run test1,
    // test2 and so on, and no test meets a bus name or a Qt connection left by an earlier one.
    static int tests = 0;
    busName_ = BusNameForKey(QStringLiteral("test%1").arg(++tests));
    // Two connections make service and client separate peers, so calls and signals really travel
    // over the bus.
    serviceBus_ = std::make_unique<QDBusConnection>(Connect(QStringLiteral("service-") + busName_));
    client_ = std::make_unique<QDBusConnection>(Connect(QStringLiteral("client-") + busName_));
    service_ = std::make_unique<TimerBusService>(*serviceBus_);
    ASSERT_EQ(service_->ClaimName(busName_), TimerBusService::Claim::Owned);
  }
  void TearDown() override {
    // The service was given a pointer to commands_, which is declared after it and so would be
    // destroyed before it. Ending the service here, while its connection is still registered too,
    // keeps that pointer from outliving its target.
    service_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("service-") + busName_);
    QDBusConnection::disconnectFromBus(QStringLiteral("client-") + busName_);
  }

  // Sends without blocking and pumps events until the answer is in. If none comes within five
  // seconds the returned message is of the invalid type, so a check for either a reply or an error
  // fails.
  QDBusMessage Call(const char* method, const QVariantList& arguments = {},
                    const char* interface = kBusInterface) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(busName_, QString::fromLatin1(kBusObjectPath),
                                       QString::fromLatin1(interface), QString::fromLatin1(method));
    call.setArguments(arguments);
    QDBusPendingCall pending = client_->asyncCall(call);
    SpinUntil([&] { return pending.isFinished(); });
    return pending.reply();
  }

  QString busName_;
  std::unique_ptr<QDBusConnection> serviceBus_, client_;
  std::unique_ptr<TimerBusService> service_;
  FakeCommands commands_;
};

TEST_F(TimerBusTest, TheFileIsKeptByOneProgramAndADeadOwnersNameIsFree) {
  {
    // Claims over the client's connection, since the bus tells owners apart by connection.
    TimerBusService second(*client_);
    EXPECT_EQ(second.ClaimName(busName_), TimerBusService::Claim::HeldElsewhere);
  }
  service_.reset();
  QDBusConnection::disconnectFromBus(QStringLiteral("service-") + busName_);  // the owner dies
  QDBusConnection next = Connect(QStringLiteral("next-") + busName_);
  TimerBusService third(next);
  EXPECT_EQ(third.ClaimName(busName_), TimerBusService::Claim::Owned);
}

TEST_F(TimerBusTest, NoBusMeansRunningAlone) {
  // Nothing listens at that path, so the connection is never made. The result must differ from
  // HeldElsewhere: no other program has the name, there is just no bus to ask.
  TimerBusService alone(QDBusConnection::connectToBus(
      QStringLiteral("unix:path=/nonexistent/tavrin-test-bus"), QStringLiteral("none")));
  EXPECT_EQ(alone.ClaimName(busName_), TimerBusService::Claim::NoBus);
}

struct AddCase {
  const char* name;
  const char* mode;
  std::optional<TimerMode> expected;  // nullopt: as with neither radio button checked
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class AddSimpleTimerTest : public TimerBusTest, public ::testing::WithParamInterface<AddCase> {};

// 99 minutes and -3 seconds are no valid time, and they must still arrive unchanged: the bus layer
// passes entries on and leaves judging them to the commands. The title checks the same for
// multi-byte text and markup.
TEST_P(AddSimpleTimerTest, ReachesThePanelWithTheEntriesAsGiven) {
  service_->Serve(&commands_, nullptr);
  const QDBusMessage reply = Call("AddSimpleTimer", {QString::fromUtf8(GetParam().mode), 1, 99, -3,
                                                     QString::fromUtf8("お茶 <b>")});
  EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  EXPECT_EQ(commands_.calls, std::vector<std::string>{"add"});
  EXPECT_EQ(commands_.addedMode, GetParam().expected);
  EXPECT_EQ(commands_.addedTime, (HoursMinutesSeconds{1, 99, -3}));
  EXPECT_EQ(commands_.addedTitle, "お茶 <b>");
}

// The mode is matched against the Japanese words. The English "duration" and an empty string are
// not errors on the bus; they reach the command as nullopt.
INSTANTIATE_TEST_SUITE_P(Modes, AddSimpleTimerTest,
                         ::testing::Values(AddCase{"Duration", "時間", TimerMode::Duration},
                                           AddCase{"ClockTime", "時刻", TimerMode::ClockTime},
                                           AddCase{"UnknownMode", "duration", std::nullopt},
                                           AddCase{"EmptyMode", "", std::nullopt}),
                         [](const ::testing::TestParamInfo<AddCase>& info) {
                           // gtest allows only letters, digits and underscores in these names,
                           // which is why a case carries a name apart from its mode.
                           return std::string(info.param.name);
                         });

TEST_F(TimerBusTest, EachCommandReachesItsHandlerAndARefusalCarriesThePanelsMessage) {
  service_->Serve(&commands_, nullptr);
  EXPECT_EQ(Call("StartStandardTimer", {2}).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(Call("StopStandardTimer", {7}).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(Call("StopAll").type(), QDBusMessage::ReplyMessage);
  commands_.answer = "タイマー情報が入力されておりません。";
  const QDBusMessage refused = Call("StartStandardTimer", {3});
  // "start 3" is in the log although it was refused: the refusal comes from the command's own
  // answer, not from the bus layer stopping the call.
  EXPECT_EQ(commands_.calls,
            (std::vector<std::string>{"start 2", "stop 7", "stop all", "start 3"}));
  ASSERT_EQ(refused.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(refused.errorName(), QString::fromLatin1(kRefusedError));
  EXPECT_EQ(refused.errorMessage(), QString::fromUtf8("タイマー情報が入力されておりません。"));
}

TEST_F(TimerBusTest, ABadCallIsAnErrorNotACrash) {
  service_->Serve(&commands_, nullptr);
  // The method takes an integer, so a string must be turned away before it gets to the commands;
  // the empty log at the end proves it for both calls.
  const QDBusMessage wrongTypes = Call("StartStandardTimer", {QStringLiteral("one")});
  EXPECT_EQ(wrongTypes.type(), QDBusMessage::ErrorMessage);
  const QDBusMessage unknown = Call("Explode");
  EXPECT_EQ(unknown.type(), QDBusMessage::ErrorMessage);
  EXPECT_TRUE(commands_.calls.empty());
}

TEST_F(TimerBusTest, ListsTheRunningTimersWithTheirLocalDueTime) {
  service_->Serve(&commands_, nullptr);
  const std::int64_t due = 1766224800000;  // 2025-12-20 10:00:00 UTC
  // The second due time has half a second on purpose: due + 1500 ms is written in whole seconds,
  // so it reads back as due + 1000.
  commands_.running = {{TimerKind::Standard, 2, "朝", TimerMode::ClockTime, 3600, due},
                       {TimerKind::Simple, 0, "tea", TimerMode::Duration, 5, due + 1500}};
  const QDBusMessage reply = Call("ListTimers");
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  QList<ListedTimer> timers;
  // The list of structures arrives still marshalled, as a QDBusArgument, and has to be streamed
  // into the typed list.
  reply.arguments().constFirst().value<QDBusArgument>() >> timers;
  ASSERT_EQ(timers.size(), 2);
  EXPECT_EQ(timers[0].kind, QStringLiteral("standard"));
  EXPECT_EQ(timers[0].number, 2);
  EXPECT_EQ(timers[0].title, QString::fromUtf8("朝"));
  EXPECT_EQ(timers[0].mode, QString::fromUtf8("時刻"));
  EXPECT_EQ(timers[0].secondsLeft, 3600);
  EXPECT_EQ(timers[1].kind, QStringLiteral("simple"));
  EXPECT_EQ(timers[1].number, 0);
  EXPECT_EQ(timers[1].mode, QString::fromUtf8("時間"));
  // The text must end in an offset or Z. That makes it name one instant, so the comparisons below
  // hold in whatever zone the test runs.
  const QRegularExpression iso(
      QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d([+-]\d\d:\d\d|Z)$)"));
  for (const ListedTimer& t : timers)
    EXPECT_TRUE(iso.match(t.due).hasMatch()) << t.due.toStdString();
  EXPECT_EQ(QDateTime::fromString(timers[0].due, Qt::ISODate).toMSecsSinceEpoch(), due);
  EXPECT_EQ(QDateTime::fromString(timers[1].due, Qt::ISODate).toMSecsSinceEpoch(), due + 1000);
}

TEST_F(TimerBusTest, CallsBeforeTheWindowWaitForItAndThoseItNeverTakesHearSo) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(busName_, QString::fromLatin1(kBusObjectPath),
                                     QString::fromLatin1(kBusInterface), QStringLiteral("StopAll"));
  QDBusPendingCall early = client_->asyncCall(call);
  // A fixed pause, long enough for an answer to show up if the service wrongly gave one.
  SpinUntil([] { return false; }, 200);
  EXPECT_FALSE(early.isFinished());
  service_->Serve(&commands_, nullptr);
  SpinUntil([&] { return early.isFinished(); });
  EXPECT_EQ(early.reply().type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(commands_.calls, std::vector<std::string>{"stop all"});

  // Taking the commands away puts the service back to holding calls. The late call then gets its
  // error when the service is destroyed, and the log still has one entry because it never reached
  // the window.
  service_->Serve(nullptr, nullptr);  // the window has ended
  QDBusPendingCall late = client_->asyncCall(call);
  SpinUntil([] { return false; }, 200);
  service_.reset();
  SpinUntil([&] { return late.isFinished(); });
  ASSERT_TRUE(late.isFinished());
  EXPECT_EQ(late.reply().errorName(), QString::fromLatin1(kNotRunningError));
  EXPECT_EQ(commands_.calls.size(), 1u);
}

TEST_F(TimerBusTest, ActivateAnswersWithOrWithoutAWindow) {
  const QVariantMap data{{QString::fromLatin1(kActivationTokenKey), QStringLiteral("token")}};
  // Serve has not been called, so StopAll would be left waiting at this point; Activate must be
  // answered at once.
  EXPECT_EQ(Call("Activate", {data}).type(), QDBusMessage::ReplyMessage);
}

TEST_F(TimerBusTest, SignalsTellWhatTheTimersDo) {
  // The listener has to exist before the first Announce, since the bus does not keep signals for
  // those who subscribe later. Announcing needs no Serve.
  BusListener listener(*client_, busName_);
  service_->Announce(platform::TimerNews::Started, TimerKind::Standard, 2, "朝");
  service_->Announce(platform::TimerNews::Stopped, TimerKind::Simple, 0, "");
  service_->Announce(platform::TimerNews::Expired, TimerKind::Simple, 0, "tea");
  SpinUntil([&] { return listener.heard.size() == 3; });
  // An empty title is still sent as an argument, hence the trailing space in the second line.
  EXPECT_EQ(listener.heard, (QStringList{QString::fromUtf8("TimerStarted standard 2 朝"),
                                         QStringLiteral("TimerStopped simple 0 "),
                                         QStringLiteral("TimerExpired simple 0 tea")}));
}

// The members of the interface, each with its arguments' types (and a method's directions; a
// signal's arguments all go out, which the XML need not say).
std::set<std::string> Members(const QString& xml) {
  std::set<std::string> members;
  QXmlStreamReader reader(xml);
  bool inside = false;
  QString member;
  bool signal = false;
  // Malformed XML also ends the loop, leaving the members read so far.
  while (!reader.atEnd()) {
    reader.readNext();
    const QString name = reader.name().toString();
    if (reader.isStartElement() && name == QStringLiteral("interface")) {
      // Introspection lists the standard D-Bus interfaces beside this one, and their members must
      // not count.
      inside = reader.attributes().value(QStringLiteral("name")) == QLatin1String(kBusInterface);
    } else if (inside && reader.isStartElement() &&
               (name == QStringLiteral("method") || name == QStringLiteral("signal"))) {
      signal = name == QStringLiteral("signal");
      member =
          name + QLatin1Char(' ') + reader.attributes().value(QStringLiteral("name")).toString();
    } else if (inside && reader.isStartElement() && name == QStringLiteral("arg")) {
      const auto a = reader.attributes();
      // A signal's direction is dropped, so XML that states "out" and XML that leaves it off give
      // the same text.
      const QString direction =
          signal ? QString() : a.value(QStringLiteral("direction")).toString();
      // An integer argument going into a method adds " ini", the direction followed by the type;
      // in a signal it adds " i".
      member += QLatin1Char(' ') + direction + a.value(QStringLiteral("type")).toString();
    } else if (inside && reader.isEndElement() &&
               (name == QStringLiteral("method") || name == QStringLiteral("signal"))) {
      // Stored at the end tag because the arguments are child elements and are complete only then.
      // The reader reports an end for a self-closing element too, so members without arguments are
      // kept.
      members.insert(member.toStdString());
    } else if (reader.isEndElement() && name == QStringLiteral("interface")) {
      inside = false;
    }
  }
  return members;
}

TEST_F(TimerBusTest, TheInterfaceIsWhatItsXmlSays) {
  QFile file(QStringLiteral(TAVRIN_BUS_INTERFACE_XML));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::set<std::string> documented = Members(QString::fromUtf8(file.readAll()));
  const QDBusMessage reply = Call("Introspect", {}, "org.freedesktop.DBus.Introspectable");
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
  const std::set<std::string> exported = Members(reply.arguments().constFirst().toString());
  EXPECT_EQ(exported, documented);
  // Two empty sets would be equal as well, for instance if the interface name matched in neither
  // text. The six methods and three signals used in the tests above make nine.
  EXPECT_EQ(documented.size(), 9);
}

}  // namespace
}  // namespace tavrin::qt::test

// The bus is declared before the application and so outlives it. Without a bus g_bus stays null
// and the fixture's tests fail in SetUp with a message rather than crash.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tavrin::app::test::PrivateSessionBus bus;
  if (!bus.Address().empty()) tavrin::qt::test::g_bus = &bus;
  QCoreApplication app(argc, argv);
  const int status = RUN_ALL_TESTS();
  // Cleared before bus goes out of scope, so the pointer never dangles.
  tavrin::qt::test::g_bus = nullptr;
  return status;
}
