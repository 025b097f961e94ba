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
#include <fstream>
#include <string_view>

namespace tavrin::qt {
namespace {

constexpr std::time_t kDaySeconds = 86400;
// Zones change their offset at most a few times a year; past this the timer is simply armed
// again, without a report.
constexpr std::time_t kOffsetHorizon = 400 * kDaySeconds;

// How long the zone's files must stay quiet before they are read: a file rewritten in place, or a
// link removed and made again, is not whole in between.
constexpr int kZoneSettleMs = 250;
// The system bus is not needed for the first window: it is joined once the program has settled.
constexpr int kSystemBusDelayMs = 1000;

constexpr char kZoneInfoFolder[] = "/usr/share/zoneinfo";
constexpr std::size_t kTzifHeaderBytes = 44;
constexpr std::size_t kLongestZoneFile = 1 << 20;

constexpr char kTimedateService[] = "org.freedesktop.timedate1";
constexpr char kTimedatePath[] = "/org/freedesktop/timedate1";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr char kPropertiesChanged[] = "PropertiesChanged";

long OffsetAt(std::time_t t) {
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The length of one TZif header and its data block at at (times of timeBytes each), or 0 when it
// does not fit in bytes or is not one.
std::size_t TzifBlockLength(std::string_view bytes, std::size_t at, std::size_t timeBytes) {
  if (bytes.size() < at + kTzifHeaderBytes || bytes.substr(at, 4) != "TZif") return 0;
  const std::uint64_t isUtCount = BigEndian32(bytes, at + 20);
  const std::uint64_t isStdCount = BigEndian32(bytes, at + 24);
  const std::uint64_t leapCount = BigEndian32(bytes, at + 28);
  const std::uint64_t timeCount = BigEndian32(bytes, at + 32);
  const std::uint64_t typeCount = BigEndian32(bytes, at + 36);
  const std::uint64_t charCount = BigEndian32(bytes, at + 40);
  if (typeCount == 0 || charCount == 0) return 0;
  const std::uint64_t length = kTzifHeaderBytes + timeCount * (timeBytes + 1) + typeCount * 6 +
                               charCount + leapCount * (timeBytes + 4) + isStdCount + isUtCount;
  return length <= bytes.size() - at ? static_cast<std::size_t>(length) : 0;
}

// The C library reads the file TZ names only when the value of TZ changes: a file changed under the
// same value is read again by naming it once in another spelling of the same path.
void RereadTzFile() {
  const char* tz = std::getenv("TZ");
  if (tz == nullptr) return;
  const std::string value = tz;
  const std::string name = value.front() == ':' ? value.substr(1) : value;
  if (name.empty()) return;
  const std::string sameFile = (name.front() == '/' ? "/." : "./") + name;
  setenv("TZ", sameFile.c_str(), 1);
  tzset();
  setenv("TZ", value.c_str(), 1);
}

}  // namespace

bool ZoneFileIsWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (size < 0 || size > static_cast<std::streamoff>(kLongestZoneFile)) return false;
  in.seekg(0);
  // One byte over, so that a file grown past the limit meanwhile is refused as well.
  std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kLongestZoneFile) return false;
  const std::size_t first = TzifBlockLength(bytes, 0, 4);
  if (first == 0) return false;
  if (bytes[4] == '\0') return true;  // version 1: the one block is all
  const std::size_t second = TzifBlockLength(bytes, first, 8);
  if (second == 0) return false;
  // The footer: a POSIX TZ string between two line feeds.
  const std::string_view footer = std::string_view(bytes).substr(first + second);
  return footer.size() >= 2 && footer.front() == '\n' && footer.back() == '\n';
}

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
  zone_ = ZoneReading(ZoneFile());
  offset_ = OffsetAt(std::time(nullptr));

  clockFd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (clockFd_ < 0) {
    qWarning("tavrin: cannot watch the wall clock: %s", std::strerror(errno));
  } else {
    notifier_ = std::make_unique<QSocketNotifier>(clockFd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { OnClockReadable(); });
    ArmClock();
  }

  WatchZoneFiles(ZoneFile());
  settle_.setSingleShot(true);
  settle_.setInterval(kZoneSettleMs);
  connect(&settle_, &QTimer::timeout, this, [this] { CheckZone(); });
  connect(&files_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
  connect(&files_, &QFileSystemWatcher::fileChanged, this, [this] { settle_.start(); });

  if (sources_.systemBus) QTimer::singleShot(kSystemBusDelayMs, this, [this] { JoinSystemBus(); });
}

void TimeChangeWatcher::JoinSystemBus() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (bus.isConnected()) {
    bus.connect(QString::fromLatin1(kTimedateService), QString::fromLatin1(kTimedatePath),
                QString::fromLatin1(kPropertiesInterface), QString::fromLatin1(kPropertiesChanged),
                this, SLOT(OnTimedateChanged(QDBusMessage)));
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
  const std::string file = ZoneFile();
  WatchZoneFiles(file);  // a link replaced by a rename is a new file to watch
  // A zone file missing, cut short or not yet written whole would be read as UTC: the zone read
  // last stays in effect until the file is whole again, which its next change tells.
  if (!file.empty() && !ZoneFileIsWhole(file)) return;
  if (!file.empty() && std::getenv("TZ") != nullptr) RereadTzFile();
  const std::string zone = ZoneReading(file);
  if (zone == zone_) return;
  zone_ = zone;
  ArmClock();  // the new zone changes its offset at other times
  Report();
}

void TimeChangeWatcher::OnTimedateChanged(const QDBusMessage&) { settle_.start(); }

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

// The zone link and its folder, or the file TZ names and its folder; each is watched again
// once it is back after a removal.
void TimeChangeWatcher::WatchZoneFiles(const std::string& zoneFile) {
  const QString file = QString::fromStdString(zoneFile);
  QString folder = sources_.zoneFolder;
  if (std::getenv("TZ") != nullptr)
    folder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
  if (!folder.isEmpty() && !files_.directories().contains(folder)) files_.addPath(folder);
  if (!file.isEmpty() && !files_.files().contains(file) && QFileInfo::exists(file)) {
    files_.addPath(file);
  }
}

// The file the zone is read from: the one TZ names (":Area/City", "Area/City" or an absolute
// path, as the C library finds it), the zone link when TZ is unset, and none for a TZ that is a
// rule of its own, such as "JST-9".
std::string TimeChangeWatcher::ZoneFile() const {
  const char* tz = std::getenv("TZ");
  if (tz == nullptr) return sources_.zoneLink.toStdString();
  std::string name = tz[0] == ':' ? tz + 1 : tz;
  if (name.empty()) return {};
  if (name.front() == '/') return name;
  const char* folder = std::getenv("TZDIR");
  const std::string path =
      std::string(folder != nullptr && folder[0] != '\0' ? folder : kZoneInfoFolder) + "/" + name;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : std::string();
}

// What decides the zone: TZ when set, otherwise the zone file the link names, with its identity,
// and the zone the C library made of them.
std::string TimeChangeWatcher::ZoneReading(const std::string& zoneFile) const {
  tzset();
  std::string reading;
  if (const char* tz = std::getenv("TZ"); tz != nullptr) {
    reading = std::string("TZ=") + tz;
  } else {
    reading = QFileInfo(sources_.zoneLink).canonicalFilePath().toStdString();
  }
  struct stat file {};
  if (!zoneFile.empty() && ::stat(zoneFile.c_str(), &file) == 0) {
    reading += "|" + std::to_string(file.st_ino) + "|" + std::to_string(file.st_size) + "|" +
               std::to_string(file.st_mtim.tv_sec) + "." + std::to_string(file.st_mtim.tv_nsec);
  }
  reading += std::string("|") + tzname[0] + "|" + tzname[1] + "|" + std::to_string(timezone);
  return reading;
}

}  // namespace tavrin::qt
