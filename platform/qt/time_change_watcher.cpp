// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/time_change_watcher.h"

#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGlobal>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tavrin::qt {
namespace {

constexpr std::time_t kDaySeconds = 86400;
// Zones change their offset at most a few times a year; past this the timer is simply armed
// again, without a report.
constexpr std::time_t kOffsetHorizon = 400 * kDaySeconds;

constexpr char kTimedateService[] = "org.freedesktop.timedate1";
constexpr char kTimedatePath[] = "/org/freedesktop/timedate1";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr char kPropertiesChanged[] = "PropertiesChanged";

long OffsetAt(std::time_t t) {
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

}  // namespace

std::optional<std::time_t> NextOffsetChange(std::time_t from, std::time_t horizon) {
  const long offset = OffsetAt(from);
  // A day at a time, then halving to the second: no zone changes its offset twice in a day.
  std::time_t before = from;
  for (std::time_t step = from + kDaySeconds;; step += kDaySeconds) {
    const std::time_t probe = std::min(step, from + horizon);
    if (OffsetAt(probe) != offset) {
      std::time_t after = probe;
      while (after - before > 1) {
        const std::time_t middle = before + (after - before) / 2;
        (OffsetAt(middle) == offset ? before : after) = middle;
      }
      return after;
    }
    if (probe == from + horizon) return std::nullopt;
    before = probe;
  }
}

TimeChangeWatcher::TimeChangeWatcher(std::function<void()> changed, Sources sources)
    : changed_(std::move(changed)), sources_(std::move(sources)) {
  if (!sources_.read)
    sources_.read = [](int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); };
  zone_ = ZoneReading();
  offset_ = OffsetAt(std::time(nullptr));

  clockFd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (clockFd_ < 0) {
    qWarning("tavrin: cannot watch the wall clock: %s", std::strerror(errno));
  } else {
    notifier_ = std::make_unique<QSocketNotifier>(clockFd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { OnClockReadable(); });
    ArmClock();
  }

  WatchZoneFiles();
  connect(&files_, &QFileSystemWatcher::directoryChanged, this, [this] { CheckZone(); });
  connect(&files_, &QFileSystemWatcher::fileChanged, this, [this] { CheckZone(); });

  if (sources_.systemBus) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
      bus.connect(QString::fromLatin1(kTimedateService), QString::fromLatin1(kTimedatePath),
                  QString::fromLatin1(kPropertiesInterface),
                  QString::fromLatin1(kPropertiesChanged), this,
                  SLOT(OnTimedateChanged(QDBusMessage)));
    }
  }
}

TimeChangeWatcher::~TimeChangeWatcher() {
  notifier_.reset();
  if (clockFd_ >= 0) ::close(clockFd_);
}

// Armed at the zone's next offset change, absolute on CLOCK_REALTIME, and cancelled when anyone
// sets that clock.
void TimeChangeWatcher::ArmClock() {
  if (clockFd_ < 0) return;
  const std::time_t now = std::time(nullptr);
  const std::time_t due = NextOffsetChange(now, kOffsetHorizon).value_or(now + kOffsetHorizon);
  itimerspec spec{};
  spec.it_value.tv_sec = due;
  if (timerfd_settime(clockFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0) {
    qWarning("tavrin: cannot watch the wall clock: %s", std::strerror(errno));
  }
}

void TimeChangeWatcher::OnClockReadable() {
  std::uint64_t expirations = 0;
  const ssize_t got = sources_.read(clockFd_, &expirations, sizeof expirations);
  if (got < 0 && errno == ECANCELED) {
    // The clock was set: the timer stays cancelled until it is armed again.
    ArmClock();
    Report();
    return;
  }
  if (got != static_cast<ssize_t>(sizeof expirations)) return;  // nothing to read after all
  // The offset change it was armed for, or the horizon with nothing changed.
  tzset();
  const long offset = OffsetAt(std::time(nullptr));
  ArmClock();
  if (offset != offset_) Report();
}

void TimeChangeWatcher::CheckZone() {
  WatchZoneFiles();  // a link replaced by a rename is a new file to watch
  const std::string zone = ZoneReading();
  if (zone == zone_) return;
  zone_ = zone;
  ArmClock();  // the new zone changes its offset at other times
  Report();
}

void TimeChangeWatcher::OnTimedateChanged(const QDBusMessage&) { CheckZone(); }

// Sources seen in one turn of the loop give one event.
void TimeChangeWatcher::Report() {
  offset_ = OffsetAt(std::time(nullptr));
  if (reportPending_) return;
  reportPending_ = true;
  QTimer::singleShot(0, this, [this] {
    reportPending_ = false;
    changed_();
  });
}

void TimeChangeWatcher::WatchZoneFiles() {
  if (!sources_.zoneFolder.isEmpty() && files_.directories().isEmpty()) {
    files_.addPath(sources_.zoneFolder);
  }
  if (!sources_.zoneLink.isEmpty() && files_.files().isEmpty() &&
      QFileInfo::exists(sources_.zoneLink)) {
    files_.addPath(sources_.zoneLink);
  }
}

// What decides the zone: TZ when set, otherwise the zone file the link names, with its identity,
// and the zone the C library made of them.
std::string TimeChangeWatcher::ZoneReading() const {
  tzset();
  std::string reading;
  if (const char* tz = std::getenv("TZ"); tz != nullptr) {
    reading = std::string("TZ=") + tz;
  } else {
    const QByteArray link = sources_.zoneLink.toLocal8Bit();
    reading = QFileInfo(sources_.zoneLink).canonicalFilePath().toStdString();
    struct stat file {};
    if (::stat(link.constData(), &file) == 0) {
      reading += "|" + std::to_string(file.st_ino) + "|" + std::to_string(file.st_size) + "|" +
                 std::to_string(file.st_mtim.tv_sec) + "." + std::to_string(file.st_mtim.tv_nsec);
    }
  }
  reading += std::string("|") + tzname[0] + "|" + tzname[1] + "|" + std::to_string(timezone);
  return reading;
}

}  // namespace tavrin::qt
