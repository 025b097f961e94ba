// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>

#include "platform/app.h"

namespace tavrin::qt {
namespace {

int writeEnd = -1;  // the pipe the handler writes into

void HandleSignal(int signal) {
  const int savedErrno = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t ignored = ::write(writeEnd, &number, 1);
  errno = savedErrno;
}

// Ends the program as the signal does when nothing handles it.
[[noreturn]] void EndAsTheSignalWould(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

}  // namespace

[[noreturn]] void QuitSignals::EndBySignal(int signal) {
  beforeEnd_();
  EndAsTheSignalWould(signal);
}

// The quit is decided and done; boxes or dialogs still open above the ended main window (an alert,
// an editor) would keep the program waiting for the user who just asked it to end.
void QuitSignals::EndIfStillInsideAModal() {
  if (QApplication::activeModalWidget() == nullptr) return;
  beforeEnd_();
  ::_exit(0);
}

QuitSignals::QuitSignals(std::function<void()> beforeEnd) : beforeEnd_(std::move(beforeEnd)) {
  if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  writeEnd = pipe_[1];
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadSignals(); });
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = HandleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(kSignals[i], nullptr, &previous_[i]) != 0) continue;
    if (previous_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, this,
                   [this](QSessionManager& manager) { CommitData(manager); });
}

QuitSignals::~QuitSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (installed_[i]) ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  writeEnd = -1;
  delete notifier_;
  for (const int fd : pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void QuitSignals::ReadSignals() {
  unsigned char number = 0;
  while (::read(pipe_[0], &number, 1) == 1) OnSignal(number);
}

void QuitSignals::OnSignal(int signal) {
  switch (platform::RequestQuit()) {
    case platform::QuitRequestResult::Ending:
      EndIfStillInsideAModal();
      return;
    case platform::QuitRequestResult::Staying:
      return;
    case platform::QuitRequestResult::EndAtOnce:
      EndBySignal(signal);
  }
}

// The logout waits for the answer; キャンセル in the save question cancels it, and so does a
// question an earlier signal opened, which the user is still answering.
void QuitSignals::CommitData(QSessionManager& manager) {
  if (!manager.allowsInteraction()) return;
  switch (platform::RequestQuit()) {
    case platform::QuitRequestResult::Ending:
      manager.release();
      EndIfStillInsideAModal();
      return;
    case platform::QuitRequestResult::Staying:
    case platform::QuitRequestResult::EndAtOnce:
      manager.cancel();
      manager.release();
      return;
  }
}

}  // namespace tavrin::qt
