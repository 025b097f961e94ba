// SPDX-License-Identifier: GPL-3.0-or-later
// Requests from outside to end the program, turned into the framework's RequestQuit on the UI
// thread: the termination signals (SIGTERM, SIGINT, SIGHUP: a logout, a closed terminal, Ctrl+C, a
// service manager stopping the session) and the X session manager's logout (Qt's commit-data
// request). A signal handler only writes the signal's number into a pipe, which a socket notifier
// reads in the event loop; all the work happens there. A signal that comes while the quit it
// started is still asking ends the program at once, without saving, as the signal would have.
// Signals ignored when the program started (nohup) stay ignored. Before it ends the program at
// once, beforeEnd tidies what the program leaves on the desktop.
#pragma once

#include <QObject>
#include <array>
#include <csignal>
#include <functional>

class QSessionManager;
class QSocketNotifier;

namespace tavrin::qt {

class QuitSignals : public QObject {
 public:
  explicit QuitSignals(std::function<void()> beforeEnd);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

  void ReadSignals();
  void OnSignal(int signal);
  void CommitData(QSessionManager& manager);
  [[noreturn]] void EndBySignal(int signal);
  void EndIfStillInsideAModal();

  std::function<void()> beforeEnd_;
  std::array<int, 2> pipe_{-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::array<struct sigaction, kSignals.size()> previous_{};
  std::array<bool, kSignals.size()> installed_{};
};

}  // namespace tavrin::qt
