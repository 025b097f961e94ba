// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the program when local dates and times moved against real time: the wall clock was set
// (by hand, NTP or a resumed virtual machine), the system's time zone was changed, or a daylight
// saving change came. It costs no wake-up while nothing happens: a CLOCK_REALTIME timerfd armed
// with TFD_TIMER_CANCEL_ON_SET for the zone's next offset change reports a set clock (ECANCELED)
// and the offset change itself; the folder of the zone link is watched, as the link is replaced by
// a rename, as is the file a TZ of "Area/City" or a path names; and timedated's PropertiesChanged
// on the system bus is heard when there is one, joined a second after start-up as the first
// window needs none of it. The zone's files are read once they have been quiet a moment, and only
// when the zone file is whole: one rewritten in place, removed and linked again, empty or garbage
// is not read (the C library would take it for UTC), and the last good zone stays in effect until
// it is whole again. Every report re-reads the zone (tzset) and becomes one event at the next turn
// of the loop, however many sources saw the change; a zone source that finds the zone as it was
// reports nothing. What a change means is the program's business.
#pragma once

#include <sys/types.h>

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDBusMessage;
class QSocketNotifier;

namespace tavrin::qt {

class TimeChangeWatcher : public QObject {
  Q_OBJECT

 public:
  using ReadFn = std::function<ssize_t(int fd, void* buffer, std::size_t size)>;

  // Where the zone comes from; tests point these elsewhere and stand in for the timerfd's read.
  struct Sources {
    QString zoneFolder = QStringLiteral("/etc");
    QString zoneLink = QStringLiteral("/etc/localtime");
    bool systemBus = true;
    ReadFn read;  // ::read when empty
  };

  TimeChangeWatcher(std::function<void()> changed, Sources sources);
  ~TimeChangeWatcher() override;
  TimeChangeWatcher(const TimeChangeWatcher&) = delete;
  TimeChangeWatcher& operator=(const TimeChangeWatcher&) = delete;

  // The clock timerfd, -1 when none could be made.
  int ClockFd() const { return clockFd_; }
  // The read path of the clock timerfd, as its notifier runs it.
  void OnClockReadable();
  // The zone path: re-reads the zone, when its file is whole, and reports when it differs from the
  // last reading. The zone's watched files come here after they have settled.
  void CheckZone();

 private slots:
  void OnTimedateChanged(const QDBusMessage& message);

 private:
  void ArmClock();
  void Report();
  void JoinSystemBus();
  void WatchZoneFiles(const std::string& zoneFile);
  std::string ZoneFile() const;
  std::string ZoneReading(const std::string& zoneFile) const;

  std::function<void()> changed_;
  Sources sources_;
  int clockFd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QFileSystemWatcher files_;
  QTimer settle_;
  std::string zone_;
  long offset_ = 0;  // the UTC offset in seconds at the last reading
  bool reportPending_ = false;
};

// Whether the zone file at path is a whole TZif file: its headers, its data blocks and (from
// version 2) its footer all there.
bool ZoneFileIsWhole(const std::string& path);

// The first second after from, up to from + horizon, at which the local zone's UTC offset differs
// from its offset at from; nullopt when there is none that soon.
std::optional<std::time_t> NextOffsetChange(std::time_t from, std::time_t horizon);

}  // namespace tavrin::qt
