// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sim/sim_platform.h"

#include <algorithm>

#include "core/time_arithmetic.h"
#include "platform/sim/sim_window.h"

namespace tavrin::sim {
namespace {

// The actions a notification offers, as the server names them, by SimNotificationAction.
constexpr const char* kActionKeys[] = {"default", "snooze", "stop"};

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// Virtual time 0 is local midnight of 2026-12-20 in Japan.
constexpr std::int64_t kFirstLocalDay = 20'807;
constexpr std::int64_t kJapanOffsetMs = 9 * 3600 * 1000LL;
// A timer armed with a period of 0 or less fires on every turn of the loop; the simulation lets
// one turn take one virtual millisecond, so such a timer cannot stall Advance.
constexpr std::int64_t kLoopTurnMs = 1;

bool BoxHasButton(unsigned type, int result) {
  switch (type & platform::kMessageBoxButtonsMask) {
    case platform::MB_YESNO:
      return result == IDYES || result == IDNO;
    case platform::MB_YESNOCANCEL:
      return result == IDYES || result == IDNO || result == IDCANCEL;
    default:
      return result == IDOK;
  }
}

// Pops the innermost modal however its step ends.
class ModalScope {
 public:
  // The vector is used as a stack, so a modal opened inside this one must be gone before the scope
  // ends. The destructor also runs when a step throws, which keeps modals_ free of pointers to
  // dead modals.
  ModalScope(std::vector<SimModal*>& modals, SimModal& modal) : modals_(modals) {
    modals_.push_back(&modal);
  }
  ~ModalScope() { modals_.pop_back(); }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  std::vector<SimModal*>& modals_;
};

}  // namespace

void SimModal::Press(int result) {
  if (!IsBox()) throw SimScriptError("Press() is for message boxes; click the dialog's buttons");
  if (closed_) throw SimScriptError("box \"" + text_ + "\" is already closed");
  // Only the innermost modal can be answered; a box under another one would otherwise close while
  // the modal above it still runs.
  if (platform_.modals_.empty() || platform_.modals_.back() != this) {
    throw SimScriptError("box \"" + text_ + "\" lies under another modal");
  }
  if (!BoxHasButton(type_, result)) {
    throw SimScriptError("box \"" + text_ + "\" has no button for result " +
                         std::to_string(result));
  }
  platform_.Record("Press " + std::to_string(result));
  result_ = result;
  closed_ = true;
}

void SimModal::PressEscape() {
  switch (type_ & platform::kMessageBoxButtonsMask) {
    case platform::MB_YESNO:
      return;  // a Yes/No box has no answer for Escape
    case platform::MB_YESNOCANCEL:
      Press(IDCANCEL);
      return;
    default:
      Press(IDOK);
      return;
  }
}

SimWindow& SimModal::Window() const {
  if (window_ == nullptr) throw SimScriptError("box \"" + text_ + "\" is not a dialog");
  return *window_;
}

int SimModal::DialogId() const { return window_ == nullptr ? 0 : window_->DialogId(); }

void SimModal::Advance(std::int64_t ms) { platform_.Advance(ms); }

// Local midnight less nine hours: virtual time 0 is 15:00 UTC of the day before, and adding the
// initial zone offset gives midnight again.
SimPlatform::SimPlatform() : utcBaseMs_(kFirstLocalDay * kMsPerDay - kJapanOffsetMs) {}
SimPlatform::~SimPlatform() = default;

void SimPlatform::Advance(std::int64_t ms) {
  const std::int64_t target = nowMs_ + std::max<std::int64_t>(ms, 0);
  // The loop this runs in is that of the innermost modal, if any: it ends when the modal closes.
  SimModal* loop = modals_.empty() ? nullptr : modals_.back();
  PassRingingLimit(nowMs_);
  TellTimeChange();
  for (;;) {
    auto due = timers_.end();
    // Searched afresh on each round, because the last handler may have armed or killed timers or
    // advanced time in a modal. The earliest deadline wins, then the lowest sequence: of two
    // timers due at 1000, the one armed first fires first.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->deadlineMs > target) continue;
      if (due == timers_.end() || it->deadlineMs < due->deadlineMs ||
          (it->deadlineMs == due->deadlineMs && it->sequence < due->sequence)) {
        due = it;
      }
    }
    if (due == timers_.end()) break;
    // A ringing limit that falls before this deadline, or on it, is recorded ahead of the timer's
    // event.
    PassRingingLimit(due->deadlineMs);
    // Time never runs backwards: after Stall, a deadline of 3000 may fire at 3500.
    nowMs_ = std::max(nowMs_, due->deadlineMs);
    // The next event is scheduled before this one is handled, so the handler may kill or re-arm.
    due->deadlineMs += due->periodMs > 0 ? due->periodMs : kLoopTurnMs;
    // Copied out because the handler may change timers_, after which due no longer points at this
    // timer.
    SimWindow* window = due->window;
    const unsigned id = due->id;
    window->Events().TimerEvent(id);
    // The handler may have run a modal above an alert whose notification was answered meanwhile;
    // with that modal gone, the alert can close now.
    AnswerChosenAlert();
    if (loop != nullptr && loop->answeredFromOutside_) return;
  }
  PassRingingLimit(target);
  nowMs_ = std::max(nowMs_, target);
}

void SimPlatform::PassRingingLimit(std::int64_t upToMs) {
  if (!ringing_ || ringingUntilMs_ > upToMs) return;
  nowMs_ = std::max(nowMs_, ringingUntilMs_);
  ringing_ = false;
  Record("RingingLimit");
}

void SimPlatform::Stall(std::int64_t ms) {
  const std::int64_t target = nowMs_ + std::max<std::int64_t>(ms, 0);
  // Each timer keeps its schedule: it stands at its last missed deadline, fires once below and is
  // then due one period later, after the jump.
  for (Timer& t : timers_) {
    if (t.deadlineMs > target) continue;
    if (t.periodMs > 0) {
      // Whole periods only: with a deadline of 1000, a period of 1000 and a target of 3500, the
      // deadline becomes 3000. Advance(0) then fires it once at 3500 and sets the next to 4000.
      t.deadlineMs += (target - t.deadlineMs) / t.periodMs * t.periodMs;
    } else {
      t.deadlineMs = target;
    }
  }
  nowMs_ = target;
  Advance(0);
}

platform::WallTime SimPlatform::Wall() const {
  const std::int64_t utc = utcBaseMs_ + nowMs_;
  return {utc, utc + zoneOffsetMs_};
}

void SimPlatform::SetLocalTime(int hour, int minute, int second) {
  const std::int64_t local = Wall().localMs;
  // The second modulo keeps the remainder from 0 up for local times before 1970 too, so midnight
  // is never later than local.
  const std::int64_t midnight = local - ((local % kMsPerDay) + kMsPerDay) % kMsPerDay;
  const std::int64_t wanted =
      midnight + (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * 1000;
  // Only the base moves, not nowMs_, so timers keep their deadlines. Setting 00:10 at 23:30 goes
  // back 23 hours 20 minutes, to the same date.
  utcBaseMs_ += wanted - local;
  ClockMoved();
}

void SimPlatform::MoveClock(std::int64_t ms) {
  utcBaseMs_ += ms;
  ClockMoved();
}

void SimPlatform::SetZoneOffset(std::int32_t seconds) {
  zoneOffsetMs_ = static_cast<std::int64_t>(seconds) * 1000;
  ClockMoved();
}

std::int64_t SimPlatform::UtcOfLocal(std::int64_t localMs) { return localMs - zoneOffsetMs_; }

// Like the real clock, a setting tells the windows even when it lands where the clock was.
void SimPlatform::ClockMoved() {
  if (!windows_.empty()) timeChangePending_ = true;
}

void SimPlatform::TellTimeChange() {
  if (!timeChangePending_) return;
  // Cleared first: a handler that opens a modal and advances time would otherwise be told again,
  // and a clock moved by a handler must stay pending for the next turn.
  timeChangePending_ = false;
  Record("TimeChange");
  const std::vector<SimWindow*> windows = windows_;  // a handler may open or close windows
  for (SimWindow* window : windows) {
    // A window destroyed by an earlier handler has left windows_, and its pointer in the copy must
    // not be used.
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) {
      window->Events().TimeChangeEvent();
    }
  }
}

std::int32_t SimPlatform::LocalSecondsOfDay() const { return TimeOfDayOfLocal(Wall().localMs); }

void SimPlatform::ExpectModal(Step step) { steps_.push_back(std::move(step)); }

void SimPlatform::AnswerNextBox(int result) {
  ExpectModal([result](SimModal& box) { box.Press(result); });
}

std::vector<std::string> SimPlatform::BoxTexts() const {
  static const std::string prefix = "MessageBox ";
  std::vector<std::string> texts;
  for (const std::string& call : calls_) {
    if (call.rfind(prefix, 0) == 0) texts.push_back(call.substr(prefix.size()));
  }
  return texts;
}

SimWindow* SimPlatform::FindWindow(int dialogId) const {
  for (SimWindow* w : windows_) {
    if (w->DialogId() == dialogId) return w;
  }
  return nullptr;
}

bool SimPlatform::IsUnderModal(const SimWindow& window) const {
  // A window can be used only while its own modal is innermost and still open. A message box on
  // top has no window and so blocks them all, and once a dialog's step has closed it, further
  // clicks are refused.
  return modals_.empty() || modals_.back()->window_ != &window || modals_.back()->closed_;
}

std::unique_ptr<platform::Window> SimPlatform::CreateDialogWindow(
    const platform::DialogTemplate& tmpl, platform::WindowEvents& events, platform::Window*) {
  auto window = std::make_unique<SimWindow>(*this, tmpl, events);
  // The caller owns the window; windows_ holds a plain pointer that ~SimWindow removes through
  // ForgetWindow.
  windows_.push_back(window.get());
  return window;
}

int SimPlatform::RunBox(std::string_view text, std::string_view caption, unsigned type,
                        std::string_view kind, const std::function<void(SimModal&)>& opened) {
  Record("MessageBox " + std::string(text));
  SimModal box(*this);
  box.text_ = std::string(text);
  box.caption_ = std::string(caption);
  box.type_ = type;
  if (opened) opened(box);
  ModalScope scope(modals_, box);
  RunStep(box, std::string(kind) + " \"" + box.text_ + "\"");
  return box.result_;
}

int SimPlatform::MessageBox(platform::Window*, std::string_view text, std::string_view caption,
                            unsigned type) {
  return RunBox(text, caption, type, "box");
}

platform::AlertAnswer SimPlatform::AlertBox(platform::Window*, std::string_view text,
                                            std::string_view caption,
                                            const platform::DesktopNotice& notice) {
  notices_.push_back(notice);
  notifications_.push_back(
      {actionsOffered_ ? std::vector<std::string>(std::begin(kActionKeys), std::end(kActionKeys))
                       : std::vector<std::string>{}});
  // The number is kept instead of a reference, since alerts opened while this one is up may grow
  // notifications_ and move its elements.
  const std::size_t n = notices_.size();
  const std::string number = std::to_string(n);
  Record("Notify " + number);
  Record(ringing_ ? "RestartRingingLimit" : "StartRinging");
  ringing_ = true;
  ringingUntilMs_ = nowMs_ + platform::kRingingLimitMs;

  alerts_.push_back({n, nullptr, std::nullopt});
  // The box exists only inside RunBox, so its address is filled in through the callback, before
  // the step can choose in the notification.
  RunBox(text, caption, platform::MB_OK, "alert",
         [&](SimModal& box) { alerts_.back().box = &box; });
  const std::optional<platform::AlertAnswer> chosen = alerts_.back().chosen;
  alerts_.pop_back();
  notifications_[n - 1].withdrawn = true;
  Record("CloseNotification " + number);
  // While an outer alert is still open the ringing goes on. It may also have ended at its limit,
  // and then no StopRinging is recorded.
  if (alerts_.empty() && ringing_) {
    ringing_ = false;
    Record("StopRinging");
  }
  return chosen.value_or(platform::AlertAnswer::Ok);
}

const std::vector<std::string>& SimPlatform::OfferedActions(std::size_t notice) const {
  return notifications_.at(notice - 1).actions;
}

void SimPlatform::ChooseInNotification(std::size_t notice, SimNotificationAction action) {
  const char* key = kActionKeys[static_cast<std::size_t>(action)];
  Record("NotificationAction " + std::to_string(notice) + " " + key);
  const Notification& n = notifications_.at(notice - 1);
  if (n.withdrawn || n.actions.empty()) return;
  if (action == SimNotificationAction::Show) {
    Record("BringToFront " + std::to_string(notice));
    return;
  }
  for (OpenAlert& alert : alerts_) {
    // The first choice stands; a later one for the same alert is ignored while it waits to close.
    if (alert.notice != notice || alert.chosen) continue;
    alert.chosen = action == SimNotificationAction::Snooze ? platform::AlertAnswer::Snooze
                                                           : platform::AlertAnswer::Ok;
  }
  AnswerChosenAlert();
}

void SimPlatform::AnswerChosenAlert() {
  if (alerts_.empty() || modals_.empty()) return;
  OpenAlert& innermost = alerts_.back();
  // Only the innermost alert is looked at. An outer one with a choice waits until the alerts and
  // modals above it have closed.
  if (!innermost.chosen || modals_.back() != innermost.box || innermost.box->closed_) return;
  innermost.box->Press(IDOK);
  // Tells the Advance running in this box's step to stop at the present instant.
  innermost.box->answeredFromOutside_ = true;
}

bool SimPlatform::OpenUrl(std::string_view url) {
  Record("OpenUrl " + std::string(url));
  return openUrlResult_;
}

void SimPlatform::ArmTimer(SimWindow& window, unsigned id, std::int64_t periodMs) {
  // A window has at most one timer per id: arming again replaces it with a fresh deadline and a
  // new place among ties.
  DisarmTimer(window, id);
  const std::int64_t first = periodMs > 0 ? periodMs : 0;
  timers_.push_back({&window, id, periodMs, nowMs_ + first, nextSequence_++});
}

void SimPlatform::DisarmTimer(SimWindow& window, unsigned id) {
  std::erase_if(timers_, [&](const Timer& t) { return t.window == &window && t.id == id; });
}

void SimPlatform::ForgetWindow(SimWindow& window) {
  std::erase_if(timers_, [&](const Timer& t) { return t.window == &window; });
  std::erase(windows_, &window);
}

bool SimPlatform::HasTimer(const SimWindow& window, unsigned id) const {
  return TimerPeriod(window, id).has_value();
}

std::optional<std::int64_t> SimPlatform::TimerPeriod(const SimWindow& window, unsigned id) const {
  for (const Timer& t : timers_) {
    if (t.window == &window && t.id == id) return t.periodMs;
  }
  return std::nullopt;
}

void SimPlatform::RunStep(SimModal& modal, const std::string& what) {
  Step step;
  if (!steps_.empty()) {
    // Taken off the queue before it runs, because a modal opened inside the step takes the next
    // one.
    step = std::move(steps_.front());
    steps_.pop_front();
  } else if (fallback_) {
    step = fallback_;
  } else {
    throw SimScriptError("no scripted step for " + what);
  }
  step(modal);
  if (!modal.closed_) throw SimScriptError(what + " was left open by its step");
}

}  // namespace tavrin::sim
