// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <chrono>
#include <ctime>

#include "platform/qt/accessibility.h"
#include "platform/qt/alert_sound.h"
#include "platform/qt/blink_limiter.h"
#include "platform/qt/bring_to_front.h"
#include "platform/qt/clocks.h"
#include "platform/qt/desktop_notifications.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_translation.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/quit_signals.h"
#include "platform/qt/time_change_watcher.h"
#include "platform/qt/xsettings.h"

namespace tavrin::qt {
namespace {

QString ProgramBaseName(int argc, char** argv) {
  if (argc > 0 && argv != nullptr && argv[0] != nullptr && argv[0][0] != '\0') {
    return QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName();
  }
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QtWindow* AsQtWindow(platform::Window* window) { return dynamic_cast<QtWindow*>(window); }

bool IsWithin(const QWidget* widget, const QWidget* ancestor) {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (widget == ancestor) return true;
  }
  return false;
}

// How long the end of the program waits for the notification service and the bus.

// On X11, a window drawn through shared memory gets a completion event from the server for
// every repaint, which wakes two threads of the program; the flash of an alert left open would
// cost about fifteen wake-ups a second that way. A dialog this small is drawn as cheaply over the
// connection itself. A choice the user made in the environment stands.
void DrawWithoutSharedMemory() {
  if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

QApplication* MakeApplication(int& argc, char** argv) {
  DrawWithoutSharedMemory();
  return new QApplication(argc, argv);
}

}  // namespace

QtPlatform::QtPlatform(int& argc, char** argv)
    : app_(MakeApplication(argc, argv)),
      translator_(std::make_unique<QTranslator>()),
      applicationName_(ProgramBaseName(argc, argv)) {
  // Dialogs end through the program, never because their last window closed.
  QApplication::setQuitOnLastWindowClosed(false);
  // No animated menus, combo boxes or tool tips: an idle window should not wake the program.
  QApplication::setEffectEnabled(Qt::UI_General, false);
  InstallQtTranslation(*translator_);
  blinkLimiter_ = std::make_unique<CursorBlinkLimiter>();
  timeWatcher_ = std::make_unique<TimeChangeWatcher>([this] { TellTimeChange(); },
                                                     TimeChangeWatcher::Sources{});
  quitSignals_ = std::make_unique<QuitSignals>([this] { EndAlerts(); });
  InstallAccessibleInterfaces();
}

QtPlatform::~QtPlatform() {
  quitSignals_.reset();
  EndAlerts();
  timeWatcher_.reset();
  blinkLimiter_.reset();
  QCoreApplication::removeTranslator(translator_.get());
}

std::unique_ptr<platform::Window> QtPlatform::CreateDialogWindow(
    const platform::DialogTemplate& tmpl, platform::WindowEvents& events, platform::Window* owner) {
  QtWindow* ownerWindow = AsQtWindow(owner);
  auto window = std::make_unique<QtWindow>(
      tmpl, events, ownerWindow != nullptr ? ownerWindow->Widget() : nullptr);
  std::erase_if(windows_, [](const OpenWindow& w) { return w.widget.isNull(); });
  windows_.push_back({window->Widget(), &events});
  return window;
}

void QtPlatform::TellTimeChange() {
  // A handler may open or close windows meanwhile: only those still open hear it.
  const std::vector<OpenWindow> windows = windows_;
  for (const OpenWindow& w : windows) {
    if (!w.widget.isNull()) w.events->TimeChangeEvent();
  }
}

QWidget* QtPlatform::BoxParent(platform::Window* owner) {
  QtWindow* window = AsQtWindow(owner);
  QWidget* base = window != nullptr ? window->Widget() : nullptr;
  // A window not shown yet (a message during its set-up) cannot hold a box.
  if (base != nullptr && !base->isVisible()) base = nullptr;
  QWidget* top = QApplication::activeModalWidget();
  if (top != nullptr && top->isVisible() && (base == nullptr || IsWithin(top, base))) return top;
  return base;
}

int QtPlatform::MessageBox(platform::Window* owner, std::string_view text, std::string_view caption,
                           unsigned type) {
  const int answer = RunMessageBox(BoxParent(owner), ToQString(text), ToQString(caption), type);
  AnswerChosenAlertSoon();  // an alert under this box may have been answered meanwhile
  return answer;
}

platform::AlertAnswer QtPlatform::AlertBox(platform::Window* owner, std::string_view text,
                                           std::string_view caption,
                                           const platform::DesktopNotice& notice) {
  using namespace std::chrono;
  if (!notifications_) notifications_ = std::make_unique<DesktopNotifications>();
  if (!sound_) {
    sound_ = std::make_unique<AlertSound>(milliseconds(platform::kRingingLimitMs),
                                          milliseconds(platform::kRingingPauseMs));
  }
  QtWindow* window = AsQtWindow(owner);
  const QPointer<QWidget> ownerWidget = window != nullptr ? window->Widget() : nullptr;
  const auto alert = std::make_shared<OpenAlert>();
  alerts_.push_back(alert);
  const DesktopNotifications::Ticket ticket = notifications_->Post(
      ToQString(notice.summary), ToQString(notice.body), ActionsOf(alert, ownerWidget));
  Ring();
  RunMessageBox(BoxParent(owner), ToQString(text), ToQString(caption), platform::MB_OK,
                [&alert](QMessageBox& box) { alert->box = &box; });
  notifications_->Withdraw(ticket);
  std::erase(alerts_, alert);
  if (alerts_.empty()) sound_->Stop();
  AnswerChosenAlertSoon();
  return alert->chosen.value_or(platform::AlertAnswer::Ok);
}

// What the user chooses in the alert's notification: the default action raises the window and
// its box; stop and snooze answer the box.
std::function<void(NotificationAction, const QString&)> QtPlatform::ActionsOf(
    const std::shared_ptr<OpenAlert>& alert, const QPointer<QWidget>& owner) {
  return [this, owner, weak = std::weak_ptr<OpenAlert>(alert)](NotificationAction action,
                                                               const QString& token) {
    switch (action) {
      case NotificationAction::Show:
        BringToFront(owner, LauncherGrant{token, {}});
        return;
      case NotificationAction::Stop:
        ChooseInNotification(weak, platform::AlertAnswer::Ok);
        return;
      case NotificationAction::Snooze:
        ChooseInNotification(weak, platform::AlertAnswer::Snooze);
        return;
    }
  };
}

// One ringing for all open alerts: a new one starts its time limit over. The desktop may have
// event sounds off; the box and the notification come all the same.
void QtPlatform::Ring() {
  if (const DesktopSoundSettings sound = ReadDesktopSoundSettings(); sound.eventSounds) {
    sound_->Ring(sound.themeName);
  } else {
    sound_->Stop();
  }
}

void QtPlatform::ChooseInNotification(const std::weak_ptr<OpenAlert>& alert,
                                      platform::AlertAnswer answer) {
  const std::shared_ptr<OpenAlert> open = alert.lock();
  if (!open || open->chosen) return;  // closed already, or chosen before
  open->chosen = answer;
  AnswerChosenAlert();
}

// The innermost alert box is answered as its OK button would, once no other box lies above it;
// those under it wait for their turn, in order, as each closes.
void QtPlatform::AnswerChosenAlert() {
  if (alerts_.empty()) return;
  const OpenAlert& innermost = *alerts_.back();
  if (!innermost.chosen || innermost.box.isNull()) return;
  if (QApplication::activeModalWidget() != innermost.box) return;
  if (QPushButton* ok = innermost.box->defaultButton(); ok != nullptr) ok->click();
}

// After a box has closed, from the loop of the box under it, so the handler that opened the box
// that closed finishes first.
void QtPlatform::AnswerChosenAlertSoon() {
  if (alerts_.empty()) return;
  QTimer::singleShot(0, app_.get(), [this] { AnswerChosenAlert(); });
}

void QtPlatform::EndAlerts() {
  if (notifications_) notifications_->WithdrawAll(DesktopNotifications::kEndPatience);
  if (sound_) sound_->Stop();  // not waited for: a sound server that hangs must not hold the end
}

std::int64_t QtPlatform::BootClockMs() { return BootTimeMs(); }

platform::WallTime QtPlatform::WallTimeNow() { return WallTimeNowFromSystem(); }

std::int64_t QtPlatform::UtcOfLocal(std::int64_t localMs) { return UtcOfLocalFromSystem(localMs); }

bool QtPlatform::OpenUrl(std::string_view url) {
  const QUrl address(ToQString(url), QUrl::StrictMode);
  return address.isValid() && QDesktopServices::openUrl(address);
}

std::string QtPlatform::ApplicationName() const { return ToUtf8(applicationName_); }

}  // namespace tavrin::qt
