// SPDX-License-Identifier: GPL-3.0-or-later
// A small dialog for exercising the framework on the simulated backend: two number entries, a
// title entry, two radio groups, an up-down, a list, buttons, and a message map that records
// what reached it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/sim/sim_platform.h"
#include "platform/sim/sim_window.h"

namespace tavrin::test {

using namespace platform;

inline constexpr int kFirstNumber = 10, kSecondNumber = 11, kTitle = 12, kSpin = 13;
inline constexpr int kRadioA = 20, kRadioB = 21, kRadioC = 22, kRadioD = 23;
inline constexpr int kAction = 30, kList = 40, kReadOnly = 41;

// Order carries meaning. The up-down takes the control before it, kFirstNumber, as its buddy, and
// a radio group runs from one kGroup control to the next, so kGroup on the list ends the C-D
// group. Keep the array size equal to the number of entries: too large a size compiles and adds
// blank controls.
inline constexpr std::array<ControlTemplate, 13> kTestControls{{
    {kAction, ControlKind::PushButton, "Action", {5, 5, 40, 14}, kTabStop | kDefaultButton},
    {kFirstNumber, ControlKind::Edit, "", {5, 25, 20, 14}, kTabStop | kBorder | kDigitsOnly},
    {kSpin, ControlKind::UpDown, "", {25, 25, 9, 14}, kAutoBuddy | kUpDownWrap},
    {kSecondNumber, ControlKind::Edit, "", {40, 25, 20, 14}, kTabStop | kBorder | kDigitsOnly},
    {kTitle, ControlKind::Edit, "", {5, 45, 80, 14}, kTabStop | kBorder | kAutoHScroll},
    {kRadioA, ControlKind::RadioButton, "A", {5, 65, 20, 10}, kGroup | kTabStop},
    {kRadioB, ControlKind::RadioButton, "B", {30, 65, 20, 10}, kStyleNone},
    {kRadioC, ControlKind::RadioButton, "C", {5, 80, 20, 10}, kGroup | kTabStop},
    {kRadioD, ControlKind::RadioButton, "D", {30, 80, 20, 10}, kStyleNone},
    {kList, ControlKind::ListBox, "", {90, 5, 60, 80}, kBorder | kGroup},
    {kReadOnly, ControlKind::Edit, "", {90, 90, 60, 14}, kReadOnly},
    {IDOK, ControlKind::PushButton, "OK", {5, 100, 40, 14}, kTabStop},
    {IDCANCEL, ControlKind::PushButton, "Cancel", {50, 100, 40, 14}, kTabStop},
}};

inline const DialogTemplate kTestTemplate{
    7, "Test", {0, 0, 160, 120}, "Sans", 9, kCaption | kSystemMenu, 0, kTestControls};

// Handlers append to log in the order they run, so a test can compare the whole log and notice
// extra or missing calls as well as wrong ones.
class TestDialog : public MappedDialog<TestDialog> {
 public:
  TestDialog() : MappedDialog(kTestTemplate) {}

  // The array is static, so the returned span stays valid after the call. Its size must be raised
  // along with any entry added.
  static std::span<const MessageMapEntry<TestDialog>> MessageMap() {
    static constexpr std::array<MessageMapEntry<TestDialog>, 6> map{{
        MapClicked(kAction, &TestDialog::OnAction),
        MapEditChange(kFirstNumber, &TestDialog::OnFirstChanged),
        MapTimer(&TestDialog::OnTimer),
        MapSysCommand(&TestDialog::OnSysCommand),
        MapTimeChange(&TestDialog::OnTimeChange),
        // A second entry for the same notification is never reached: the first match wins.
        MapClicked(kAction, &TestDialog::OnActionShadowed),
    }};
    return map;
  }

  // One routine serves both directions, with dx deciding which. On opening, writing 0 into the
  // empty first field changes its text, which is why logs start with "first changed to 0". The
  // second field has no map entry, so its change leaves no line.
  void DoDataExchange(DataExchange& dx) override {
    DDX_Text(dx, kFirstNumber, first);
    DDX_Text(dx, kSecondNumber, second);
    DDX_Text(dx, kTitle, title);
  }

  std::int32_t first = 0, second = 0;
  Cp932Text title;
  std::vector<std::string> log;
  // May be left empty. A test sets it to act inside a timer event, for instance to kill the timer
  // or open a box.
  std::function<void(unsigned)> onTimer;

 private:
  void OnAction() { log.push_back("action"); }
  void OnActionShadowed() { log.push_back("shadowed"); }
  // Reads the control and not the member first, which need not match what has just been typed.
  void OnFirstChanged() { log.push_back("first changed to " + GetDlgItemText(kFirstNumber)); }
  void OnTimer(unsigned id) {
    log.push_back("timer " + std::to_string(id));
    if (onTimer) onTimer(id);
  }
  void OnTimeChange() { log.push_back("time change"); }
  void OnSysCommand(unsigned command, std::intptr_t) {
    log.push_back("syscommand " + std::to_string(command));
    // Passes the command on; without this the close box would be logged but would not lead to the
    // cancel command.
    Default();
  }
  void OnCancel() override {
    log.push_back("cancel");
    // The base call ends the dialog with IDCANCEL. Without it, scripts that finish by clicking
    // Cancel would leave the dialog open and fail.
    CDialog::OnCancel();
  }
};

// Installs a fresh simulated backend for each test.
class SimTest : public ::testing::Test {
 protected:
  // The member sim is already constructed when this body runs, and the destructor's body runs
  // before sim is destroyed, so the installed pointer does not outlive it.
  SimTest() { InstallPlatform(&sim); }
  ~SimTest() override { InstallPlatform(nullptr); }

  // Runs dialog with step as the user's part.
  int Run(CDialog& dialog, sim::SimPlatform::Step step) {
    // Queued first because DoModal runs the step. The step must close the dialog, or DoModal
    // throws SimScriptError.
    sim.ExpectModal(std::move(step));
    return dialog.DoModal();
  }

  sim::SimPlatform sim;
};

}  // namespace tavrin::test
