// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher of the wall clock and the zone: its CLOCK_REALTIME timerfd is armed to be cancelled
// when the clock is set, at the zone's next offset change; a cancelled read, a changed TZ and a
// replaced zone link each give one event, and nothing changed gives none. The machine's clock is
// never set here: the cancelled read comes through the watcher's read seam.
#include <gtest/gtest.h>
#include <sys/timerfd.h>

#include <QCoreApplication>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "platform/qt/time_change_watcher.h"

namespace tavrin::qt {
namespace {

namespace fs = std::filesystem;

constexpr char kZoneInfo[] = "/usr/share/zoneinfo/";

// Sets TZ for one test and puts back what was there.
class ScopedTz {
 public:
  explicit ScopedTz(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    Set(zone);
  }
  ~ScopedTz() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;

  static void Set(const char* zone) {
    if (zone != nullptr) {
      setenv("TZ", zone, 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

long OffsetNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

// The line of /proc/self/fdinfo for fd that starts with key, without the key.
std::string FdInfo(int fd, const std::string& key) {
  std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
  for (std::string line; std::getline(info, line);) {
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  }
  return {};
}

// A watcher with no zone file, no bus and the given read, counting its events.
struct Watched {
  explicit Watched(TimeChangeWatcher::Sources sources)
      : watcher([this] { ++events; }, std::move(sources)) {}
  int events = 0;
  TimeChangeWatcher watcher;
};

TimeChangeWatcher::Sources Isolated() {
  TimeChangeWatcher::Sources sources;
  sources.zoneFolder.clear();
  sources.zoneLink.clear();
  sources.systemBus = false;
  return sources;
}

// Lets the loop run for ms, so deferred reports arrive.
void Spin(int ms) { QTest::qWait(ms); }

TEST(NextOffsetChangeTest, FindsTheNextDaylightSavingChangeToTheSecond) {
  ScopedTz tz("Europe/Berlin");
  constexpr std::time_t kNewYear2026 = 1767225600;  // 2026-01-01 00:00:00 UTC
  constexpr std::time_t kSpring2026 = 1774746000;   // 2026-03-29 01:00:00 UTC, 02:00 CET
  EXPECT_EQ(NextOffsetChange(kNewYear2026, 400 * 86400), kSpring2026);
  EXPECT_EQ(NextOffsetChange(kSpring2026, 400 * 86400), 1792890000);  // 2026-10-25 01:00 UTC
  EXPECT_EQ(NextOffsetChange(kNewYear2026, 30 * 86400), std::nullopt);
  ScopedTz::Set("Asia/Tokyo");
  EXPECT_EQ(NextOffsetChange(kNewYear2026, 400 * 86400), std::nullopt);
}

TEST(TimeChangeWatcherTest, ArmsACancelOnSetRealtimeTimerForTheNextOffsetChange) {
  ScopedTz tz("Europe/Berlin");
  Watched w(Isolated());
  const int fd = w.watcher.ClockFd();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(std::stoi(FdInfo(fd, "clockid:")), CLOCK_REALTIME);
  EXPECT_EQ(std::stoi(FdInfo(fd, "settime flags:"), nullptr, 8),
            TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET);
  itimerspec left{};
  ASSERT_EQ(timerfd_gettime(fd, &left), 0);
  const std::time_t now = std::time(nullptr);
  const std::optional<std::time_t> change = NextOffsetChange(now, 400 * 86400);
  ASSERT_TRUE(change.has_value());
  EXPECT_NEAR(static_cast<double>(now + left.it_value.tv_sec), static_cast<double>(*change), 2);
  EXPECT_EQ(left.it_interval.tv_sec, 0);
  Spin(50);
  EXPECT_EQ(w.events, 0);  // nothing changed
}

TEST(TimeChangeWatcherTest, ACancelledReadBecomesOneEventAndTheTimerIsArmedAgain) {
  struct Case {
    const char* name;
    int reads;
    int error;  // what the read reports; 0: an expiry with no offset change
    int events;
  };
  const Case cases[] = {
      {"the clock was set", 1, ECANCELED, 1},
      {"set twice in one turn", 2, ECANCELED, 1},
      {"nothing to read", 1, EAGAIN, 0},
      {"the horizon, nothing changed", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeChangeWatcher::Sources sources = Isolated();
    sources.read = [&c](int, void* buffer, std::size_t size) -> ssize_t {
      if (c.error == 0) {
        const std::uint64_t one = 1;
        std::memcpy(buffer, &one, sizeof one);
        return static_cast<ssize_t>(size);
      }
      errno = c.error;
      return -1;
    };
    Watched w(std::move(sources));
    for (int i = 0; i < c.reads; ++i) w.watcher.OnClockReadable();
    Spin(50);
    EXPECT_EQ(w.events, c.events);
    itimerspec left{};
    ASSERT_EQ(timerfd_gettime(w.watcher.ClockFd(), &left), 0);
    EXPECT_GT(left.it_value.tv_sec, 0);  // watching again
  }
}

TEST(TimeChangeWatcherTest, AChangedTzGivesOneEventWithTheNewZoneInEffect) {
  ScopedTz tz("Asia/Tokyo");
  Watched w(Isolated());
  ASSERT_EQ(OffsetNow(), 9 * 3600);
  setenv("TZ", "America/Sao_Paulo", 1);  // not yet re-read
  w.watcher.CheckZone();
  w.watcher.CheckZone();
  Spin(50);
  EXPECT_EQ(w.events, 1);
  EXPECT_EQ(OffsetNow(), -3 * 3600);
  w.watcher.CheckZone();  // the same zone again
  Spin(50);
  EXPECT_EQ(w.events, 1);
}

TEST(TimeChangeWatcherTest, AZoneLinkReplacedByARenameGivesOneEvent) {
  ScopedTz tz(nullptr);
  const fs::path folder = fs::temp_directory_path() / ("tavrin-zone-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::create_symlink(std::string(kZoneInfo) + "Asia/Tokyo", folder / "localtime");
  TimeChangeWatcher::Sources sources = Isolated();
  sources.zoneFolder = QString::fromStdString(folder.string());
  sources.zoneLink = QString::fromStdString((folder / "localtime").string());
  Watched w(std::move(sources));

  std::ofstream(folder / "unrelated") << "x";  // the folder changes, the zone does not
  Spin(200);
  EXPECT_EQ(w.events, 0);

  fs::create_symlink(std::string(kZoneInfo) + "Europe/Berlin", folder / "localtime.new");
  fs::rename(folder / "localtime.new", folder / "localtime");
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.events > 0; }, 5000));
  Spin(200);
  EXPECT_EQ(w.events, 1);
  fs::remove_all(folder);
}

// The zone file TZ names, changed the ways tools change /etc/localtime, while a 時刻 timer counts:
// until the file is whole again nothing is reported and the last good zone stays in effect, so
// the timer is never re-aimed by a zone read as UTC; once it is whole, one event with the zone
// in effect.
struct ZoneFileCase {
  const char* name;
  std::function<void(const fs::path& zone)> change;
  bool whole;        // the file is whole after the change
  long offsetAfter;  // the UTC offset in effect after it, at the test's instant
};

void PrintTo(const ZoneFileCase& c, std::ostream* out) { *out << c.name; }

void CopyZone(const char* name, const fs::path& to) {
  fs::copy_file(std::string(kZoneInfo) + name, to, fs::copy_options::overwrite_existing);
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ZoneFileTest : public ::testing::TestWithParam<ZoneFileCase> {};

TEST_P(ZoneFileTest, OnlyAWholeZoneFileIsReadAndTheLastGoodZoneStaysMeanwhile) {
  const fs::path folder = fs::temp_directory_path() / ("tavrin-tzfile-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path zone = folder / "zone";
  CopyZone("Asia/Tokyo", zone);
  // Written long before, as a system's zone is: the C library tells a changed file by its time.
  fs::last_write_time(zone, fs::last_write_time(zone) - std::chrono::hours(24));
  const std::string tz = ":" + zone.string();
  ScopedTz scoped(tz.c_str());
  ASSERT_EQ(OffsetNow(), 9 * 3600);
  Watched w(Isolated());

  GetParam().change(zone);
  Spin(600);  // past the settling time
  EXPECT_EQ(OffsetNow(), GetParam().whole ? GetParam().offsetAfter : 9 * 3600);
  EXPECT_EQ(w.events, GetParam().whole ? 1 : 0);

  if (!GetParam().whole) {  // and once it is whole again, it is read
    CopyZone("Europe/Moscow", zone);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.events > 0; }, 5000));
    Spin(400);
    EXPECT_EQ(w.events, 1);
    EXPECT_EQ(OffsetNow(), 3 * 3600);
  }
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ZoneFileTest,
    ::testing::Values(
        ZoneFileCase{"RewrittenInPlace",
                     [](const fs::path& zone) {
                       const std::string moscow =
                           ReadFile(std::string(kZoneInfo) + "Europe/Moscow");
                       std::ofstream out(zone, std::ios::binary | std::ios::trunc);
                       out.write(moscow.data(), 30);  // as a copy writes it, piece by piece
                       out.flush();
                       QTest::qWait(100);
                       out.write(moscow.data() + 30,
                                 static_cast<std::streamsize>(moscow.size() - 30));
                     },
                     true, 3 * 3600},
        ZoneFileCase{"RemovedThenLinked",
                     [](const fs::path& zone) {
                       fs::remove(zone);
                       QTest::qWait(100);
                       fs::create_symlink(std::string(kZoneInfo) + "Europe/Moscow", zone);
                     },
                     true, 3 * 3600},
        ZoneFileCase{"Removed", [](const fs::path& zone) { fs::remove(zone); }, false, 0},
        ZoneFileCase{"Empty", [](const fs::path& zone) { WriteFile(zone, ""); }, false, 0},
        ZoneFileCase{"Garbage",
                     [](const fs::path& zone) { WriteFile(zone, "TZif2 but nothing more\n"); },
                     false, 0},
        ZoneFileCase{"CutShort",
                     [](const fs::path& zone) {
                       const std::string moscow =
                           ReadFile(std::string(kZoneInfo) + "Europe/Moscow");
                       WriteFile(zone, moscow.substr(0, moscow.size() - 2));
                     },
                     false, 0},
        ZoneFileCase{"AStormOfReplacements",
                     [](const fs::path& zone) {
                       const fs::path next = zone.string() + ".new";
                       for (int i = 0; i < 200; ++i) {
                         CopyZone(i % 2 == 0 ? "Europe/Berlin" : "Europe/Moscow", next);
                         fs::rename(next, zone);
                         if (i % 20 == 0) QTest::qWait(10);
                       }
                     },
                     true, 3 * 3600}),
    [](const ::testing::TestParamInfo<ZoneFileCase>& info) {
      return std::string(info.param.name);
    });

TEST(ZoneFileIsWholeTest, TellsTheSystemsZonesFromPiecesOfThem) {
  for (const char* name : {"Asia/Tokyo", "America/New_York", "UTC", "Europe/Berlin"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ZoneFileIsWhole(std::string(kZoneInfo) + name));
  }
  const fs::path piece = fs::temp_directory_path() / ("tavrin-piece-" + std::to_string(getpid()));
  const std::string tokyo = ReadFile(std::string(kZoneInfo) + "Asia/Tokyo");
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{4}, std::size_t{44}, tokyo.size() / 2, tokyo.size() - 1}) {
    SCOPED_TRACE(size);
    WriteFile(piece, tokyo.substr(0, size));
    EXPECT_FALSE(ZoneFileIsWhole(piece.string()));
  }
  fs::remove(piece);
  EXPECT_FALSE(ZoneFileIsWhole(piece.string()));
}

}  // namespace
}  // namespace tavrin::qt
