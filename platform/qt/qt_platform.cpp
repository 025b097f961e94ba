#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>
#include <ctime>

#include "platform/qt/blink_limiter.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/quit_signals.h"

namespace tavrin::qt {
namespace {

// The program speaks Japanese whatever the locale; Qt's own texts (the edit fields' context
// menu) follow when the translation is installed.
constexpr char kQtTranslation[] = "qtbase_ja";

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

}  // namespace

QtPlatform::QtPlatform(int& argc, char** argv)
    : app_(std::make_unique<QApplication>(argc, argv)),
      translator_(std::make_unique<QTranslator>()),
      applicationName_(ProgramBaseName(argc, argv)) {
  // Dialogs end through the program, never because their last window closed.
  QApplication::setQuitOnLastWindowClosed(false);
  // No animated menus, combo boxes or tool tips: an idle window should not wake the program.
  QApplication::setEffectEnabled(Qt::UI_General, false);
  if (translator_->load(QString::fromLatin1(kQtTranslation),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator_.get());
  }
  blinkLimiter_ = std::make_unique<CursorBlinkLimiter>();
  quitSignals_ = std::make_unique<QuitSignals>();
}

QtPlatform::~QtPlatform() {
  quitSignals_.reset();
  blinkLimiter_.reset();
  QCoreApplication::removeTranslator(translator_.get());
}

std::unique_ptr<platform::Window> QtPlatform::CreateDialogWindow(
    const platform::DialogTemplate& tmpl, platform::WindowEvents& events, platform::Window* owner) {
  QtWindow* ownerWindow = AsQtWindow(owner);
  return std::make_unique<QtWindow>(tmpl, events,
                                    ownerWindow != nullptr ? ownerWindow->Widget() : nullptr);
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
  return RunMessageBox(BoxParent(owner), ToQString(text), ToQString(caption), type);
}

platform::LocalTime QtPlatform::LocalTimeNow() {
  // One instant, one conversion: hour, minute and second always belong together.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  return {local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec};
}

bool QtPlatform::OpenUrl(std::string_view url) {
  const QUrl address(ToQString(url), QUrl::StrictMode);
  return address.isValid() && QDesktopServices::openUrl(address);
}

std::string QtPlatform::ApplicationName() const { return ToUtf8(applicationName_); }

}  // namespace tavrin::qt
