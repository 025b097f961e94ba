// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/qt/qt_test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <memory>

namespace tavrin::qt::test {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

// Gives the Qt tests their shared tools: the platform, the probe templates, an event recorder,
// clicks, waits and a dialog that logs its handlers. SetPlatform stores this bare pointer and
// Platform() dereferences it unchecked, so it must be set before a window is made, and the
// platform must outlive the tests. SpinUntil and SpinFor run the event loop themselves, while
// WhenModalOpens works from a timer started before a call that blocks.
QtPlatform* installed = nullptr;

constexpr std::uint32_t kSpinStyles = platform::kUpDownWrap | platform::kUpDownArrowKeys |
                                      platform::kUpDownSetBuddyInt | platform::kUpDownAlignRight |
                                      platform::kAutoBuddy;

// The order of the entries matters: kSpin comes right after kNumber, the field it takes as its
// automatic buddy, and kGroup on kA1 and kB1 starts a new radio group each. The array size must
// match the list, as missing entries would be filled with empty controls. Only the styles of
// kApply vary.
constexpr std::array<ControlTemplate, 18> MakeProbeControls(std::uint32_t applyStyles) {
  return {{
      {probe::kTitle,
       ControlKind::Edit,
       {},
       {5, 5, 80, 14},
       platform::kBorder | platform::kAutoHScroll | platform::kTabStop},
      {probe::kNumber,
       ControlKind::Edit,
       {},
       {5, 22, 24, 14},
       platform::kBorder | platform::kDigitsOnly | platform::kRightAlign | platform::kTabStop},
      {probe::kSpin, ControlKind::UpDown, {}, {20, 30, 9, 14}, kSpinStyles},
      {probe::kA1,
       ControlKind::RadioButton,
       "A1",
       {5, 40, 30, 10},
       platform::kGroup | platform::kTabStop},
      {probe::kA2, ControlKind::RadioButton, "A2", {40, 40, 30, 10}},
      {probe::kB1,
       ControlKind::RadioButton,
       "B1",
       {5, 52, 30, 10},
       platform::kGroup | platform::kTabStop},
      {probe::kB2, ControlKind::RadioButton, "B2", {40, 52, 30, 10}},
      {probe::kApply, ControlKind::PushButton, "適用", {5, 66, 40, 14}, applyStyles},
      {probe::kOther, ControlKind::PushButton, "他", {50, 66, 40, 14}, platform::kTabStop},
      {platform::IDOK, ControlKind::PushButton, "OK", {95, 66, 40, 14}, platform::kTabStop},
      {platform::IDCANCEL,
       ControlKind::PushButton,
       "キャンセル",
       {140, 66, 50, 14},
       platform::kTabStop},
      {probe::kLabel, ControlKind::Static, "A&B&&C", {95, 5, 50, 10}},
      {probe::kLiteral, ControlKind::Static, "A&B&&C", {95, 17, 50, 10}, platform::kNoPrefix},
      {probe::kBar, ControlKind::Progress, {}, {5, 84, 150, 6}, platform::kSmooth},
      {probe::kVerticalBar,
       ControlKind::Progress,
       {},
       {190, 5, 6, 60},
       platform::kBorder | platform::kVerticalBar},
      {probe::kList,
       ControlKind::ListBox,
       {},
       {5, 94, 150, 40},
       platform::kBorder | platform::kVScrollAlways | platform::kTabStop},
      {probe::kStatus,
       ControlKind::Edit,
       {},
       {95, 29, 60, 14},
       platform::kBorder | platform::kReadOnly},
      {probe::kGroupBox, ControlKind::GroupBox, "枠", {160, 90, 40, 40}, platform::kCentered},
  }};
}

constexpr auto kProbeControls = MakeProbeControls(platform::kTabStop | platform::kDefaultButton);
// No button is the default in this set; OK is there, but as an ordinary push button.
constexpr auto kProbeControlsWithoutDefault = MakeProbeControls(platform::kTabStop);

constexpr std::uint32_t kProbeWindow =
    platform::kCaption | platform::kSystemMenu | platform::kMinimizeBox | platform::kModalFrame;

constexpr platform::DialogTemplate kProbe{
    900, "試験", {0, 0, 205, 140}, "ＭＳ Ｐゴシック", 9, kProbeWindow, 0, kProbeControls};
constexpr platform::DialogTemplate kProbeWithoutDefault{901,
                                                        "試験",
                                                        {0, 0, 205, 140},
                                                        "ＭＳ Ｐゴシック",
                                                        9,
                                                        kProbeWindow,
                                                        0,
                                                        kProbeControlsWithoutDefault};

}  // namespace

void SetPlatform(QtPlatform* platform) { installed = platform; }

QtPlatform& Platform() { return *installed; }

// InitGoogleTest must have run before. The platform lives in this frame, so it is uninstalled
// before it is destroyed. argc stays a reference because QApplication needs it to remain valid for
// its whole life.
int RunAllTestsOnQtPlatform(int& argc, char** argv) {
  QtPlatform platform(argc, argv);
  platform::InstallPlatform(&platform);
  SetPlatform(&platform);
  const int status = RUN_ALL_TESTS();
  platform::InstallPlatform(nullptr);
  return status;
}

// Records before it calls the hook, so the hook already finds this event in the list. The two
// methods below keep the same order.
void RecordingEvents::NotifyEvent(platform::Notification code, int controlId) {
  notified.emplace_back(code, controlId);
  if (onNotify) onNotify(code, controlId);
}

void RecordingEvents::TimerEvent(unsigned timerId) {
  timers.push_back(timerId);
  if (onTimer) onTimer(timerId);
}

void RecordingEvents::SysCommandEvent(unsigned command, std::intptr_t) {
  sysCommands.push_back(command);
  if (onSysCommand) onSysCommand(command);
}

int RecordingEvents::Count(platform::Notification code, int controlId) const {
  return static_cast<int>(std::count(notified.begin(), notified.end(),
                                     std::pair<platform::Notification, int>(code, controlId)));
}

int RecordingEvents::TimerCount(unsigned timerId) const {
  return static_cast<int>(std::count(timers.begin(), timers.end(), timerId));
}

std::unique_ptr<QtWindow> MakeWindow(const platform::DialogTemplate& tmpl,
                                     platform::WindowEvents& events, platform::Window* owner) {
  std::unique_ptr<platform::Window> window = Platform().CreateDialogWindow(tmpl, events, owner);
  // The cast holds because Platform() is a QtPlatform, whose windows are QtWindow objects.
  // release() hands the ownership straight to the new pointer.
  return std::unique_ptr<QtWindow>(static_cast<QtWindow*>(window.release()));
}

// activateWindow only asks for activation, so the wait processes events until it is granted or the
// wait times out. The result is dropped, and a timeout shows up only in the caller's own checks.
void ShowAndActivate(QtWindow& window) {
  window.Widget()->show();
  window.Widget()->activateWindow();
  (void)QTest::qWaitForWindowActive(window.Widget());
}

// Clicks the top-level native window at the target's centre, so Qt finds the receiver by position
// and applies modal blocking as with a real mouse. The window must have been shown before, as
// windowHandle() is null until a native window exists.
void ClickAsUser(QWidget* target) {
  QWidget* window = target->window();
  const QPoint at = target->mapTo(window, target->rect().center());
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// Tests the condition first, so one that already holds returns true without processing an event.
// The limit is looked at only after the condition has failed, so a success in the last round still
// counts.
bool SpinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > limit.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QTest::qSleep(1);
  }
  return true;
}

// Keeps the event loop running for the full time with no early exit, which suits a check that
// something does not happen.
void SpinFor(std::chrono::milliseconds duration) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < duration.count()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QTest::qSleep(1);
  }
}

// Polls for a visible modal other than the one open now, then runs the action once, as soon as
// ready() holds or ten seconds have passed. The clock starts at this call: a box that opens after
// four seconds leaves ready() six more.
void WhenModalOpens(std::function<void(QWidget*)> action, std::function<bool()> ready) {
  // Becomes null if that widget is deleted meanwhile, so a new modal at the same address is not
  // mistaken for it.
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto* poll = new QTimer;
  // Shared, because the lambda's own copies are const and the target must last from one tick to
  // the next. If the target is destroyed early it reads as null, and the search starts again.
  auto target = std::make_shared<QPointer<QWidget>>();
  QElapsedTimer clock;
  clock.start();
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    if (target->isNull()) {
      // The first modal that opens above the ones open before is the one to act on.
      QWidget* now = QApplication::activeModalWidget();
      if (now == nullptr || now == before || !now->isVisible()) return;
      *target = now;
    }
    if (!ready() && clock.elapsed() < 10000) return;
    // Stopped before the action, which may run the event loop and would otherwise let the timer
    // fire again. deleteLater is needed as this code runs inside the timer's own signal.
    poll->stop();
    poll->deleteLater();
    // ready() may have run code that destroyed the box, so the pointer is tested once more.
    if (!target->isNull()) action(target->data());
  });
  poll->start(2);
}

QMessageBox* AsBox(QWidget* widget) { return qobject_cast<QMessageBox*>(widget); }

// Compares the whole text with its mnemonic, so "はい" does not find "はい(&Y)". Gives null for an
// unknown text and for a widget that is not a message box.
QAbstractButton* BoxButton(QWidget* box, const QString& text) {
  QMessageBox* messageBox = AsBox(box);
  if (messageBox == nullptr) return nullptr;
  for (QAbstractButton* button : messageBox->buttons()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// --- the probe dialog
// -----------------------------------------------------------------------------

const platform::DialogTemplate& ProbeTemplate() { return kProbe; }
const platform::DialogTemplate& ProbeTemplateWithoutDefault() { return kProbeWithoutDefault; }

std::span<const platform::MessageMapEntry<ProbeDialog>> ProbeDialog::MessageMap() {
  // Static, because the returned span only refers to the array. OK and Cancel have no entry here
  // and reach OnOK and OnCancel through the base class.
  static constexpr platform::MessageMapEntry<ProbeDialog> kMap[] = {
      platform::MapClicked(probe::kApply, &ProbeDialog::OnApply),
      platform::MapClicked(probe::kOther, &ProbeDialog::OnOther),
      platform::MapEditChange(probe::kTitle, &ProbeDialog::OnTitleChange),
      platform::MapSysCommand(&ProbeDialog::OnSysCommand),
  };
  return kMap;
}

bool ProbeDialog::OnInitDialog() {
  const bool focusFirst = CDialog::OnInitDialog();
  if (onShown) {
    // Runs the hook from the event loop, after this method has returned and the dialog's loop has
    // taken over.
    QTimer::singleShot(0, [this] {
      // Moved out and cleared first, so the hook runs once and may set a new one without
      // destroying itself while it runs.
      std::function<void()> shown = std::move(onShown);
      onShown = nullptr;
      shown();
    });
  }
  return focusFirst;
}

void ProbeDialog::OnOK() {
  // Logged before the base class ends the dialog; OnCancel does the same.
  log.push_back("ok");
  CDialog::OnOK();
}

void ProbeDialog::OnCancel() {
  log.push_back("cancel");
  CDialog::OnCancel();
}

void ProbeDialog::OnSysCommand(unsigned command, std::intptr_t) {
  log.push_back("syscommand " + std::to_string(command));
  // Passes the command on to the default handling. Without it a close request would stop here and
  // never reach OnCancel.
  Default();
}

}  // namespace tavrin::qt::test
