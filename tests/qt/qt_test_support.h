// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the Qt backend's tests: a recorder of what a window reports, a small dialog
// template with one control of each kind, and ways to act on a window or box once it is open,
// without timing assumptions (every wait has a generous limit and only guards against a hang).
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/message_map.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_window.h"
#include "platform/window.h"

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace tavrin::qt::test {

using namespace std::chrono_literals;

void SetPlatform(QtPlatform* platform);
QtPlatform& Platform();
// Runs every test on a Qt platform installed for them, and returns the tests' status.
int RunAllTestsOnQtPlatform(int& argc, char** argv);

// Everything a window reported, in order, with optional reactions.
class RecordingEvents : public platform::WindowEvents {
 public:
  bool InitDialogEvent() override { return onInit ? onInit() : true; }
  void NotifyEvent(platform::Notification code, int controlId) override;
  void TimerEvent(unsigned timerId) override;
  void SysCommandEvent(unsigned command, std::intptr_t param) override;
  void PaintEvent() override {
    ++paints;
    if (onPaint) onPaint();
  }
  void TimeChangeEvent() override { ++timeChanges; }

  int Count(platform::Notification code, int controlId) const;
  int TimerCount(unsigned timerId) const;

  std::function<bool()> onInit;
  std::function<void(platform::Notification, int)> onNotify;
  std::function<void(unsigned)> onTimer;
  std::function<void(unsigned)> onSysCommand;
  std::function<void()> onPaint;

  std::vector<std::pair<platform::Notification, int>> notified;
  std::vector<unsigned> timers;
  std::vector<unsigned> sysCommands;
  int paints = 0;
  int timeChanges = 0;
};

std::unique_ptr<QtWindow> MakeWindow(const platform::DialogTemplate& tmpl,
                                     platform::WindowEvents& events,
                                     platform::Window* owner = nullptr);

// Shows the window as RunModal would, without a modal loop, and waits until it is active.
void ShowAndActivate(QtWindow& window);

// A click as the user makes it, through the window system, so that a window lying under an open
// modal refuses it (a click sent to the widget itself would get through).
void ClickAsUser(QWidget* target);

// Counts the events of one type that reach the objects it watches.
class EventCounter : public QObject {
 public:
  explicit EventCounter(QEvent::Type type) : type_(type) {}
  void Watch(QObject* object) { object->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++count;
    return false;
  }

 private:
  QEvent::Type type_;
};

// Turns the event loop until done() holds or the limit passes; returns done().
bool SpinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s);
// Turns the event loop for a while (for checks that something does NOT happen).
void SpinFor(std::chrono::milliseconds duration);

// Runs action on the next modal box or dialog that opens above the ones open now, from inside
// its modal loop, once ready() holds (at the latest after a generous limit).
void WhenModalOpens(
    std::function<void(QWidget*)> action, std::function<bool()> ready = [] { return true; });

// The button of a message box whose text is text; nullptr when there is none.
QAbstractButton* BoxButton(QWidget* box, const QString& text);
QMessageBox* AsBox(QWidget* widget);

// --- the probe dialog: one control of each kind -------------------------------------------------

namespace probe {
inline constexpr int kTitle = 10;   // text field, code page 932 only
inline constexpr int kNumber = 11;  // digits only
inline constexpr int kSpin = 12;    // up-down on kNumber, wraps, arrow keys
inline constexpr int kA1 = 20;      // radio group A
inline constexpr int kA2 = 21;
inline constexpr int kB1 = 22;  // radio group B
inline constexpr int kB2 = 23;
inline constexpr int kApply = 30;  // the default button
inline constexpr int kOther = 31;
inline constexpr int kLabel = 40;    // '&' marks a mnemonic
inline constexpr int kLiteral = 41;  // '&' as it is
inline constexpr int kBar = 50;
inline constexpr int kVerticalBar = 51;
inline constexpr int kList = 60;
inline constexpr int kStatus = 70;  // read-only field
inline constexpr int kGroupBox = 80;
}  // namespace probe

const platform::DialogTemplate& ProbeTemplate();
// The same controls without a default button.
const platform::DialogTemplate& ProbeTemplateWithoutDefault();

// A dialog on the probe template with a message map, logging what its handlers saw.
class ProbeDialog : public platform::MappedDialog<ProbeDialog> {
 public:
  explicit ProbeDialog(const platform::DialogTemplate& tmpl = ProbeTemplate(),
                       platform::CDialog* parent = nullptr)
      : MappedDialog(tmpl, parent) {}
  static std::span<const platform::MessageMapEntry<ProbeDialog>> MessageMap();

  QtWindow& Window() const { return static_cast<QtWindow&>(*GetWindow()); }

  std::vector<std::string> log;
  std::function<void()> onShown;  // runs once, inside the modal loop, after the window shows

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void OnApply() { log.push_back("apply"); }
  void OnOther() { log.push_back("other"); }
  void OnTitleChange() { log.push_back("title changed"); }
  void OnSysCommand(unsigned command, std::intptr_t);
};

}  // namespace tavrin::qt::test
