// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_window.h"

#include <algorithm>
#include <optional>

#include "core/cp932.h"
#include "core/timer_records.h"
#include "platform/data_exchange.h"
#include "platform/sim/sim_platform.h"

namespace tavrin::sim {
namespace {

using platform::ControlKind;
using platform::Notification;

using platform::HasStyle;

// Keeps the state of a dialog's controls in memory and plays both the user and the window system
// for it. The program's calls change the controls directly, while the user's clicks, typing and
// key presses must first pass checks that the dialog is shown and not under a modal before they
// reach the WindowEvents handler. RunModal ties the two together: it initialises the dialog and,
// unless that already ended it, puts it on the platform's stack of modals and runs a scripted
// step, during which EndModal must be called. Timers live in the platform, which forgets them when
// the window is destroyed.
bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Describe(const platform::DialogTemplate& tmpl, int id) {
  return "control " + std::to_string(id) + " of dialog " + std::to_string(tmpl.id);
}

}  // namespace

// The controls keep pointers into tmpl, so the template must outlive the window.
SimWindow::SimWindow(SimPlatform& platform, const platform::DialogTemplate& tmpl,
                     platform::WindowEvents& events)
    : platform_(platform), template_(tmpl), events_(events) {
  controls_.reserve(tmpl.controls.size());
  for (const platform::ControlTemplate& c : tmpl.controls) {
    Control control;
    control.tmpl = &c;
    control.text = std::string(c.text);
    control.description = std::string(c.accessibleDescription);
    if (c.kind == ControlKind::UpDown) control.rangeUpper = 0;
    // A control without an id cannot be looked up but still takes its place in controls_, whose
    // template order decides radio groups, the first tab stop and up-down buddies. When an id
    // occurs twice, the first control keeps it.
    if (c.id != platform::kNoControlId) byId_.emplace(c.id, controls_.size());
    controls_.push_back(std::move(control));
  }
}

SimWindow::~SimWindow() { platform_.ForgetWindow(*this); }

SimWindow::Control& SimWindow::At(int id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) throw SimScriptError("no " + Describe(template_, id));
  return controls_[it->second];
}

const SimWindow::Control& SimWindow::At(int id) const {
  return const_cast<SimWindow*>(this)->At(id);
}

void SimWindow::RequireUserInput(const char* action) const {
  if (!shown_) {
    throw SimScriptError(std::string(action) + " on dialog " + std::to_string(template_.id) +
                         ", which is not shown");
  }
  // IsUnderModal is also true with no modal open and once this dialog has been closed, so a step
  // cannot go on clicking after EndModal.
  if (platform_.IsUnderModal(*this)) {
    throw SimScriptError(std::string(action) + " on dialog " + std::to_string(template_.id) +
                         ", which lies under an open modal");
  }
}

// Only the user is held to this; the program may change a disabled control through SetText or
// SetCheck.
void SimWindow::RequireUsable(int id, const char* action) const {
  RequireUserInput(action);
  if (!At(id).enabled)
    throw SimScriptError(std::string(action) + " on disabled " + Describe(template_, id));
}

// --- the user's actions -------------------------------------------------------------------------

void SimWindow::Click(int id) {
  RequireUsable(id, "Click");
  const Control& c = At(id);
  switch (c.tmpl->kind) {
    case ControlKind::PushButton:
      focus_ = id;
      break;
    case ControlKind::RadioButton:
      focus_ = id;
      // The check moves before Clicked is sent, so a handler that reads GetCheck sees the new
      // choice.
      SelectRadio(byId_.at(id));
      break;
    default:
      throw SimScriptError("Click on " + Describe(template_, id) + ", which is not a button");
  }
  events_.NotifyEvent(Notification::Clicked, id);
}

namespace {

// The limit counts bytes of code page 932, not characters or UTF-8 bytes: 時刻 counts as 4, though
// it is 2 characters and 6 bytes of UTF-8. Text that cannot be converted does not fit.
bool FitsATitleField(std::string_view text) {
  const std::optional<Cp932Text> bytes = Cp932Text::FromUtf8(text);
  return bytes && bytes->ByteLength() <= kLongestTitleBytes;
}

}  // namespace

void SimWindow::Type(int id, std::string_view text) {
  RequireUsable(id, "Type");
  const Control& c = At(id);
  if (c.tmpl->kind != ControlKind::Edit || HasStyle(*c.tmpl, platform::kReadOnly)) {
    throw SimScriptError("Type into " + Describe(template_, id) + ", which takes no typing");
  }
  focus_ = id;
  // The field refuses what the real one refuses: non-digits in a number field, characters code
  // page 932 cannot hold, or more than the longest title, in a text field.
  if (HasStyle(*c.tmpl, platform::kDigitsOnly) ? !AllDigits(text) : !FitsATitleField(text)) {
    platform_.Record("Refused " + std::to_string(id) + " " + std::string(text));
    return;
  }
  // Replaces the whole text and, if it differs, raises EditChange. An empty text counts as all
  // digits, so a number field can be cleared.
  SetText(id, text);
}

void SimWindow::StepUpDown(int upDownId, int delta) {
  RequireUsable(upDownId, "StepUpDown");
  Control& spin = At(upDownId);
  if (spin.tmpl->kind != ControlKind::UpDown) {
    throw SimScriptError("StepUpDown on " + Describe(template_, upDownId));
  }
  const int buddy = BuddyOf(upDownId);
  std::int32_t pos = spin.pos;
  platform::ParseWholeNumber(At(buddy).text, pos);
  const int lower = std::min(spin.rangeLower, spin.rangeUpper);
  const int upper = std::max(spin.rangeLower, spin.rangeUpper);
  std::int64_t next = static_cast<std::int64_t>(pos) + delta;
  // Passing an end wraps to the other end, without carrying the excess: in a range of 0 to 59, a
  // step of 5 from 58 gives 63 and so 0, and a step of -1 from 0 gives 59.
  if (next > upper) next = lower;
  if (next < lower) next = upper;
  spin.pos = static_cast<std::int32_t>(next);
  SetText(buddy, std::to_string(spin.pos));
}

void SimWindow::SelectLine(int listId, int index) {
  RequireUsable(listId, "SelectLine");
  Control& c = At(listId);
  if (index < -1 || index >= static_cast<int>(c.lines.size())) {
    throw SimScriptError("SelectLine " + std::to_string(index) + " outside the list");
  }
  c.selection = index;
}

void SimWindow::PressEnter() {
  RequireUserInput("PressEnter");
  // A focused push button takes Enter ahead of the default button, and through Click it throws if
  // disabled.
  if (focus_ != platform::kNoControlId && At(focus_).tmpl->kind == ControlKind::PushButton) {
    Click(focus_);
    return;
  }
  const int def = DefaultButton();
  if (def == platform::kNoControlId) {
    events_.NotifyEvent(Notification::Clicked, platform::IDOK);
  } else if (At(def).enabled) {
    events_.NotifyEvent(Notification::Clicked, def);
  }
}

void SimWindow::PressEscape() {
  RequireUserInput("PressEscape");
  // Sent whether or not the template has such a control; the dialog closes only if the handler
  // calls EndModal.
  events_.NotifyEvent(Notification::Clicked, platform::IDCANCEL);
}

void SimWindow::CloseBox() {
  RequireUserInput("CloseBox");
  events_.SysCommandEvent(platform::SC_CLOSE, 0);
}

void SimWindow::ChooseSystemMenuItem(unsigned command) {
  RequireUserInput("ChooseSystemMenuItem");
  const bool standard = command == platform::SC_CLOSE || command == platform::SC_MINIMIZE;
  const bool appended = std::any_of(sysMenu_.begin(), sysMenu_.end(),
                                    [&](const auto& item) { return item.first == command; });
  if (!standard && !appended) {
    throw SimScriptError("the system menu has no item " + std::to_string(command));
  }
  events_.SysCommandEvent(command, 0);
}

void SimWindow::Minimize(bool minimized) { minimized_ = minimized; }

// --- what the user sees
// ---------------------------------------------------------------------------

std::pair<std::int32_t, std::int32_t> SimWindow::ProgressRange(int id) const {
  const Control& c = At(id);
  return {c.rangeLower, c.rangeUpper};
}

std::int32_t SimWindow::ProgressPos(int id) const { return At(id).pos; }

std::pair<int, int> SimWindow::UpDownRange(int id) const {
  const Control& c = At(id);
  return {c.rangeLower, c.rangeUpper};
}

const std::vector<std::string>& SimWindow::ListLines(int id) const { return At(id).lines; }

bool SimWindow::HasTimer(unsigned id) const { return platform_.HasTimer(*this, id); }

std::optional<std::int64_t> SimWindow::TimerPeriod(unsigned id) const {
  return platform_.TimerPeriod(*this, id);
}

// --- platform::Window
// -----------------------------------------------------------------------------

void SimWindow::SetText(int id, std::string_view text) {
  Control& c = At(id);
  // Setting the same text raises nothing, so an EditChange handler that writes back what it read
  // does not call itself for ever.
  if (c.text == text) return;
  c.text = std::string(text);
  if (c.tmpl->kind == ControlKind::Edit) events_.NotifyEvent(Notification::EditChange, id);
}

std::string SimWindow::GetText(int id) const { return At(id).text; }

void SimWindow::Enable(int id, bool enabled) { At(id).enabled = enabled; }

bool SimWindow::IsEnabled(int id) const { return At(id).enabled; }

// Touches this control alone: unlike a user's click, it neither clears the rest of the radio group
// nor raises Clicked.
void SimWindow::SetCheck(int id, int state) { At(id).check = state; }

int SimWindow::GetCheck(int id) const { return At(id).check; }

void SimWindow::SetFocus(int id) {
  At(id);
  focus_ = id;
}

void SimWindow::SetAccessibleDescription(int id, std::string_view text) {
  At(id).description = std::string(text);
}

const std::string& SimWindow::AccessibleDescription(int id) const { return At(id).description; }

void SimWindow::SetProgressRange(int id, std::int32_t lower, std::int32_t upper) {
  Control& c = At(id);
  c.rangeLower = lower;
  c.rangeUpper = upper;
  // A new range pulls the position in: 80 becomes 50 when the range becomes 0 to 50. std::clamp
  // needs its bounds in order, and the range may be reversed.
  c.pos = std::clamp(c.pos, std::min(lower, upper), std::max(lower, upper));
}

void SimWindow::SetProgressPos(int id, std::int32_t pos) {
  Control& c = At(id);
  // A bar shows a position inside its range, as the real control does.
  c.pos =
      std::clamp(pos, std::min(c.rangeLower, c.rangeUpper), std::max(c.rangeLower, c.rangeUpper));
}

void SimWindow::SetUpDownRange(int id, int lower, int upper) {
  Control& c = At(id);
  c.rangeLower = lower;
  c.rangeUpper = upper;
}

void SimWindow::ListReset(int id) {
  Control& c = At(id);
  c.lines.clear();
  c.selection = -1;
}

int SimWindow::ListInsert(int id, int index, std::string_view text) {
  Control& c = At(id);
  const int size = static_cast<int>(c.lines.size());
  if (index > size) return platform::LB_ERR;  // as the real list box answers
  const int at = index < 0 ? size : index;
  c.lines.insert(c.lines.begin() + at, std::string(text));
  if (c.selection >= at) ++c.selection;
  return at;
}

int SimWindow::ListGetCurSel(int id) const {
  const Control& c = At(id);
  return c.selection < 0 ? platform::LB_ERR : c.selection;
}

void SimWindow::ListDelete(int id, int index) {
  Control& c = At(id);
  if (index < 0 || index >= static_cast<int>(c.lines.size())) return;
  c.lines.erase(c.lines.begin() + index);
  // Deleting the selected line leaves nothing selected; deleting one above it moves the index
  // down, say from 3 to 2, so the same line stays selected.
  if (c.selection == index) {
    c.selection = -1;
  } else if (c.selection > index) {
    --c.selection;
  }
}

void SimWindow::SetTimer(unsigned id, std::int64_t periodMs) {
  platform_.Record("SetTimer " + std::to_string(id) + " " + std::to_string(periodMs));
  platform_.ArmTimer(*this, id, periodMs);
}

void SimWindow::KillTimer(unsigned id) {
  platform_.Record("KillTimer " + std::to_string(id));
  platform_.DisarmTimer(*this, id);
}

void SimWindow::Flash(bool on) {
  platform_.Record(on ? "Flash 1" : "Flash 0");
  flashed_ = on;
}

void SimWindow::AppendSystemMenuSeparator() { sysMenu_.emplace_back(0, ""); }

void SimWindow::AppendSystemMenuItem(unsigned command, std::string_view text) {
  sysMenu_.emplace_back(command, std::string(text));
}

void SimWindow::DefaultSysCommand(unsigned command) {
  platform_.Record("DefaultSysCommand " + std::to_string(command));
  if (command == platform::SC_CLOSE) {
    events_.NotifyEvent(Notification::Clicked, platform::IDCANCEL);
  } else if (command == platform::SC_MINIMIZE) {
    minimized_ = true;
  }
}

void SimWindow::SetIcon(platform::IconHandle icon, bool big) {
  (big ? bigIcon_ : smallIcon_) = icon;
}

platform::PixelRect SimWindow::ClientRect() const {
  // The size a minimized window's client area has on desktops that paint it.
  return {0, 0, 160, 31};
}

void SimWindow::DrawIcon(int x, int y, platform::IconHandle icon) {
  platform_.Record("DrawIcon " + std::to_string(icon.resourceId) + " " + std::to_string(x) + " " +
                   std::to_string(y));
}

int SimWindow::RunModal() {
  platform_.Record("DoModal " + std::to_string(template_.id));
  // Runs before the dialog is shown, so user actions on it throw here, while the handler may open
  // boxes or call EndModal.
  const bool focusFirst = events_.InitDialogEvent();
  if (ending_) return result_;  // ended during its initialisation: never shown
  if (focusFirst) focus_ = FirstTabStop();
  shown_ = true;
  SimModal modal(platform_);
  modal.window_ = this;
  // The destructor also runs when the step throws. Clearing modal_ matters because modal dies with
  // this call, and EndModal would write through the pointer.
  struct Scope {
    SimWindow& w;
    std::vector<SimModal*>& modals;
    ~Scope() {
      modals.pop_back();
      w.shown_ = false;
      w.modal_ = nullptr;
    }
  };
  modal_ = &modal;
  platform_.modals_.push_back(&modal);
  Scope scope{*this, platform_.modals_};
  platform_.RunStep(modal, "dialog " + std::to_string(template_.id));
  return result_;
}

// Only marks the dialog closed: the handler and the step run on to their end, and RunModal then
// returns result. During initialisation modal_ is still null, and ending_ alone makes RunModal
// return early.
void SimWindow::EndModal(int result) {
  platform_.Record("EndModal " + std::to_string(template_.id) + " " + std::to_string(result));
  ending_ = true;
  result_ = result;
  if (modal_ != nullptr) {
    modal_->closed_ = true;
    modal_->result_ = result;
  }
}

// --- helpers
// ----------------------------------------------------------------------------------------

int SimWindow::DefaultButton() const {
  for (const Control& c : controls_) {
    if (c.tmpl->kind == ControlKind::PushButton && HasStyle(*c.tmpl, platform::kDefaultButton)) {
      return c.tmpl->id;
    }
  }
  return platform::kNoControlId;
}

int SimWindow::FirstTabStop() const {
  for (const Control& c : controls_) {
    if (HasStyle(*c.tmpl, platform::kTabStop) && c.enabled) return c.tmpl->id;
  }
  return platform::kNoControlId;
}

void SimWindow::SelectRadio(std::size_t index) {
  // The group runs from the nearest group start at or before the button to the next one.
  std::size_t first = index;
  while (first > 0 && !HasStyle(*controls_[first].tmpl, platform::kGroup)) --first;
  for (std::size_t i = first; i < controls_.size(); ++i) {
    // The first control is exempt because it may carry the group style itself. With group starts
    // at 3 and 6, a click on 5 clears the radio buttons from 3 to 5 and stops at 6.
    if (i > first && HasStyle(*controls_[i].tmpl, platform::kGroup)) break;
    if (controls_[i].tmpl->kind == ControlKind::RadioButton) controls_[i].check = 0;
  }
  controls_[index].check = platform::BST_CHECKED;
}

int SimWindow::BuddyOf(int upDownId) const {
  const std::size_t index = byId_.at(upDownId);
  // The buddy is the control directly before the up-down in the template; index 0 has none, and
  // testing it first keeps index - 1 from wrapping.
  if (index == 0 || controls_[index - 1].tmpl->kind != ControlKind::Edit) {
    throw SimScriptError("up-down " + std::to_string(upDownId) + " has no edit before it");
  }
  return controls_[index - 1].tmpl->id;
}

}  // namespace tavrin::sim
