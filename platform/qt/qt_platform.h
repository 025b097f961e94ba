// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt 6 backend as a whole: it owns the QApplication, makes a QtWindow for each dialog, shows
// message boxes, reads the local clock and hands addresses to the desktop's URL handler. It keeps
// the desktop's animations and, after a while without typing, the cursor blink off, so that an
// idle window does not wake the program. Termination signals and the session's logout reach the
// main window as its close command (QuitSignals). Expiry alerts also post a desktop notification
// and play the alarm sound. The program installs it with InstallPlatform.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

class QApplication;
class QDialog;
class QMessageBox;
class QTranslator;
class QWidget;

namespace tavrin::qt {

class AlertSound;
class CursorBlinkLimiter;
enum class NotificationAction;
class DesktopNotifications;
class TimeChangeWatcher;
class QuitSignals;

class QtPlatform : public platform::Platform {
 public:
  // argc must outlive the platform, as QApplication requires.
  QtPlatform(int& argc, char** argv);
  ~QtPlatform() override;
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  std::unique_ptr<platform::Window> CreateDialogWindow(const platform::DialogTemplate& tmpl,
                                                       platform::WindowEvents& events,
                                                       platform::Window* owner) override;
  int MessageBox(platform::Window* owner, std::string_view text, std::string_view caption,
                 unsigned type) override;
  platform::AlertAnswer AlertBox(platform::Window* owner, std::string_view text,
                                 std::string_view caption,
                                 const platform::DesktopNotice& notice) override;
  std::int64_t BootClockMs() override;
  platform::WallTime WallTimeNow() override;
  std::int64_t UtcOfLocal(std::int64_t localMs) override;
  bool OpenUrl(std::string_view url) override;
  std::string ApplicationName() const override;

  // The widget a box over owner stays above: the innermost dialog or box open above owner, as
  // the window the user works in is the one a box must block.
  static QWidget* BoxParent(platform::Window* owner);

 private:
  // Every window made here that is still open, told when the wall clock or the zone changed.
  struct OpenWindow {
    QPointer<QDialog> widget;
    platform::WindowEvents* events;
  };
  void TellTimeChange();

  // An alert box open now; the answer chosen in its notification waits until no box lies above
  // it.
  struct OpenAlert {
    QPointer<QMessageBox> box;
    std::optional<platform::AlertAnswer> chosen;
  };
  std::function<void(NotificationAction, const QString&)> ActionsOf(
      const std::shared_ptr<OpenAlert>& alert, const QPointer<QWidget>& owner);
  void Ring();
  void ChooseInNotification(const std::weak_ptr<OpenAlert>& alert, platform::AlertAnswer answer);
  void AnswerChosenAlert();
  void AnswerChosenAlertSoon();
  // The program ends at once with alert boxes open: their notifications go, the alarm stops.
  void EndAlerts();

  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QTranslator> translator_;
  std::unique_ptr<CursorBlinkLimiter> blinkLimiter_;
  // Made at the first expiry alert: a program that never alerts never reaches the bus or the
  // sound server.
  std::unique_ptr<DesktopNotifications> notifications_;
  std::unique_ptr<AlertSound> sound_;
  std::vector<std::shared_ptr<OpenAlert>> alerts_;  // innermost last
  std::unique_ptr<QuitSignals> quitSignals_;
  QString applicationName_;
  std::unique_ptr<TimeChangeWatcher> timeWatcher_;
  std::vector<OpenWindow> windows_;
};

}  // namespace tavrin::qt
