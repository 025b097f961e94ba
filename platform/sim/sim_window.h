// SPDX-License-Identifier: GPL-3.0-or-later
// One window of the simulated backend: the controls of its template with their state, the user's
// actions on them (each refused loudly when a real user could not do it: a disabled or read-only
// control, a window under an open modal), and queries for the test to look at what a user sees.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/window.h"

namespace tavrin::sim {

class SimPlatform;
class SimModal;

class SimWindow : public platform::Window {
 public:
  SimWindow(SimPlatform& platform, const platform::DialogTemplate& tmpl,
            platform::WindowEvents& events);
  ~SimWindow() override;

  // The user's actions.
  void Click(int id);                        // a push button or radio button
  void Type(int id, std::string_view text);  // replaces the edit's text, as select-all and type
  void StepUpDown(int upDownId, int delta);  // the arrows of an up-down control (+1 up, -1 down)
  void SelectLine(int listId, int index);    // -1 clears the selection
  void PressEnter();                         // the focused push button, else the default button
  void PressEscape();
  void CloseBox();  // the title bar's close button
  void ChooseSystemMenuItem(unsigned command);
  void Minimize(bool minimized = true);

  // What the user sees.
  const platform::DialogTemplate& Template() const { return template_; }
  int DialogId() const { return template_.id; }
  bool IsShown() const { return shown_; }
  bool IsFlashed() const { return flashed_; }
  int Focus() const { return focus_; }
  const std::string& AccessibleDescription(int id) const;
  std::pair<std::int32_t, std::int32_t> ProgressRange(int id) const;
  std::int32_t ProgressPos(int id) const;
  std::pair<int, int> UpDownRange(int id) const;
  const std::vector<std::string>& ListLines(int id) const;
  const std::vector<std::pair<unsigned, std::string>>& SystemMenu() const { return sysMenu_; }
  bool HasTimer(unsigned id) const;
  std::optional<std::int64_t> TimerPeriod(unsigned id) const;  // nullopt when not armed
  platform::IconHandle Icon(bool big) const { return big ? bigIcon_ : smallIcon_; }

  // platform::Window
  void SetText(int id, std::string_view text) override;
  std::string GetText(int id) const override;
  void Enable(int id, bool enabled) override;
  bool IsEnabled(int id) const override;
  void SetCheck(int id, int state) override;
  int GetCheck(int id) const override;
  void SetFocus(int id) override;
  void SetAccessibleDescription(int id, std::string_view text) override;
  void SetProgressRange(int id, std::int32_t lower, std::int32_t upper) override;
  void SetProgressPos(int id, std::int32_t pos) override;
  void SetUpDownRange(int id, int lower, int upper) override;
  void ListReset(int id) override;
  int ListInsert(int id, int index, std::string_view text) override;
  int ListGetCurSel(int id) const override;
  void ListDelete(int id, int index) override;
  void SetTimer(unsigned id, std::int64_t periodMs) override;
  void KillTimer(unsigned id) override;
  void Flash(bool on) override;
  void AppendSystemMenuSeparator() override;
  void AppendSystemMenuItem(unsigned command, std::string_view text) override;
  void DefaultSysCommand(unsigned command) override;
  void SetIcon(platform::IconHandle icon, bool big) override;
  bool IsIconic() const override { return minimized_; }
  platform::PixelRect ClientRect() const override;
  void DrawIcon(int x, int y, platform::IconHandle icon) override;
  int SystemIconWidth() const override { return 32; }
  int SystemIconHeight() const override { return 32; }
  int RunModal() override;
  void EndModal(int result) override;

  platform::WindowEvents& Events() { return events_; }

 private:
  struct Control {
    const platform::ControlTemplate* tmpl = nullptr;
    std::string text;
    std::string description;  // for screen readers; the template's until the program sets one
    bool enabled = true;
    int check = 0;
    std::int32_t rangeLower = 0, rangeUpper = 100, pos = 0;
    std::vector<std::string> lines;
    int selection = -1;
  };

  Control& At(int id);
  const Control& At(int id) const;
  void RequireUserInput(const char* action) const;  // throws when a modal lies above this window
  void RequireUsable(int id, const char* action) const;
  int DefaultButton() const;
  int FirstTabStop() const;
  void SelectRadio(std::size_t index);
  int BuddyOf(int upDownId) const;

  SimPlatform& platform_;
  const platform::DialogTemplate& template_;
  platform::WindowEvents& events_;
  std::vector<Control> controls_;  // template order
  std::map<int, std::size_t> byId_;
  std::vector<std::pair<unsigned, std::string>> sysMenu_;
  platform::IconHandle bigIcon_, smallIcon_;
  int focus_ = platform::kNoControlId;
  bool shown_ = false;
  bool flashed_ = false;
  bool minimized_ = false;
  bool ending_ = false;
  int result_ = 0;
  SimModal* modal_ = nullptr;  // while its modal loop runs
};

}  // namespace tavrin::sim
