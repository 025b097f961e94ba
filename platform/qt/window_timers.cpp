// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/window_timers.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavrin::qt {
namespace {

// Longer delays are shortened to this (about a hundred years): still never in practice, and far
// inside what a timespec and the kernel's clock hold.
constexpr std::int64_t kLongestDelayMs = 100LL * 365 * 24 * 3600 * 1000;

// A period of zero or less: the timer is due again at once after each event, so it fires on every
// turn of the loop.
constexpr long kImmediateNs = 1;

timespec PeriodToTimespec(std::int64_t periodMs) {
  if (periodMs <= 0) return timespec{0, kImmediateNs};
  const std::int64_t ms = std::min(periodMs, kLongestDelayMs);
  return timespec{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
}

// CLOCK_BOOTTIME counts suspended time; kernels that lack it for timerfd get the monotonic clock.
int CreateTimerFd() {
  int fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd < 0 && errno == EINVAL) fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  return fd;
}

void ReportFailure(const char* what, unsigned id) {
  qWarning("tavrin: cannot %s window timer %u: %s", what, id, std::strerror(errno));
}

// How a timer's notifier goes when the timer goes.
enum class Release {
  Now,       // none of its signals is being handled
  Deferred,  // its signal may be the one being handled right now
};

}  // namespace

struct WindowTimers::Source {
  Source(unsigned timerId, int timerFd) : id(timerId), fd(timerFd) {}
  ~Source() { ::close(fd); }
  void ReleaseNotifier(Release how) {
    if (notifier == nullptr) return;
    notifier->setEnabled(false);
    switch (how) {
      case Release::Now:
        notifier.reset();
        break;
      case Release::Deferred:
        notifier.release()->deleteLater();
        break;
    }
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  unsigned id;
  int fd;
  std::unique_ptr<QSocketNotifier> notifier;
  bool killed = false;
};

WindowTimers::WindowTimers(Deliver deliver) : deliver_(std::move(deliver)) {}

WindowTimers::~WindowTimers() {
  // A window goes only after its modal loop, so normally no delivery is on the stack here.
  const Release how = deliveries_ > 0 ? Release::Deferred : Release::Now;
  for (auto& [id, source] : armed_) source->ReleaseNotifier(how);
  for (auto& source : retired_) source->ReleaseNotifier(how);
}

void WindowTimers::Set(unsigned id, std::int64_t periodMs) {
  Source* source = nullptr;
  if (auto it = armed_.find(id); it != armed_.end()) {
    source = it->second.get();
  } else {
    const int fd = CreateTimerFd();
    if (fd < 0) {
      ReportFailure("create", id);
      return;
    }
    auto created = std::make_unique<Source>(id, fd);
    created->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    Source* raw = created.get();
    QObject::connect(created->notifier.get(), &QSocketNotifier::activated, created->notifier.get(),
                     [this, raw] { OnReadable(*raw); });
    source = raw;
    armed_.emplace(id, std::move(created));
  }
  // Arming again replaces the schedule and drops any expiry not yet read.
  const timespec period = PeriodToTimespec(periodMs);
  const itimerspec spec{period, period};
  if (timerfd_settime(source->fd, 0, &spec, nullptr) != 0) {
    ReportFailure("arm", id);
    Kill(id);
  }
}

void WindowTimers::Kill(unsigned id) {
  auto it = armed_.find(id);
  if (it == armed_.end()) return;
  std::unique_ptr<Source> source = std::move(it->second);
  armed_.erase(it);
  source->killed = true;
  source->notifier->setEnabled(false);
  Retire(std::move(source));
}

void WindowTimers::Retire(std::unique_ptr<Source> source) {
  if (deliveries_ > 0) {
    retired_.push_back(std::move(source));
  } else {
    source->ReleaseNotifier(Release::Now);
  }
}

void WindowTimers::ReleaseRetired() {
  if (deliveries_ > 0) return;
  // The outermost delivery has returned, but its notifier is still emitting.
  for (auto& source : retired_) source->ReleaseNotifier(Release::Deferred);
  retired_.clear();
}

void WindowTimers::OnReadable(Source& source) {
  std::uint64_t expirations = 0;
  // Nothing to read when the timer was re-armed after the loop saw it due: no event then.
  if (::read(source.fd, &expirations, sizeof expirations) != sizeof expirations) return;
  if (source.killed || expirations == 0) return;
  // However many periods passed, one event. The handler may kill or re-arm this timer, or open a
  // modal loop in which this and other timers fire again.
  ++deliveries_;
  deliver_(source.id);
  --deliveries_;
  ReleaseRetired();
}

}  // namespace tavrin::qt
