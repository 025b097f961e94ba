// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated backend, for tests only: virtual time that the test advances, a settable local
// clock, timers that fire in deadline order (ties in the order they were armed), windows that keep
// their controls' state and raise the same notifications as the real backend, every platform call
// recorded in order, and modal boxes and dialogs that run a nested loop driven by a scripted user.
//
// A modal (box or dialog) that opens takes the next step the test queued with ExpectModal; the
// step looks at the state, lets time pass, types and clicks, and must close the modal. A modal
// with no step waiting, a step that leaves its modal open, or a click on a window under an open
// modal throws SimScriptError, so a wrong script cannot pass quietly.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tavrin::sim {

class SimPlatform;
class SimWindow;

class SimScriptError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// What a user may choose in an expiry alert's notification.
enum class SimNotificationAction { Show, Snooze, Stop };

// What the scripted user sees of the modal that just opened.
class SimModal {
 public:
  bool IsBox() const { return window_ == nullptr; }
  // Message boxes.
  const std::string& Text() const { return text_; }
  const std::string& Caption() const { return caption_; }
  unsigned Type() const { return type_; }
  void Press(int result);  // IDOK, IDCANCEL, IDYES or IDNO, as the box's buttons allow
  void PressEscape();      // OK box: IDOK; Yes/No/Cancel: IDCANCEL; Yes/No: ignored
  // Dialogs.
  SimWindow& Window() const;
  int DialogId() const;
  // Both.
  void Advance(std::int64_t ms);
  SimPlatform& Platform() const { return platform_; }
  bool Closed() const { return closed_; }

 private:
  friend class SimPlatform;
  friend class SimWindow;
  explicit SimModal(SimPlatform& platform) : platform_(platform) {}
  SimPlatform& platform_;
  SimWindow* window_ = nullptr;
  std::string text_, caption_;
  unsigned type_ = 0;
  bool closed_ = false;
  bool answeredFromOutside_ = false;  // closed by its notification: its loop ends
  int result_ = 0;
};

class SimPlatform : public platform::Platform {
 public:
  using Step = std::function<void(SimModal&)>;

  SimPlatform();
  ~SimPlatform() override;

  // Virtual time, which counts suspend as the real timers' clock does. Advance fires every timer
  // that falls due, in deadline order, each at its own instant; handlers may open modals, whose
  // steps may advance time further.
  std::int64_t NowMs() const { return nowMs_; }
  void Advance(std::int64_t ms);
  // The loop does not run for ms (a stopped process, or the machine asleep, which looks the same
  // to the program): time jumps, and then every timer that fell due meanwhile gives one event,
  // however many of its periods it missed, in the order of the last deadline each one missed.
  void Stall(std::int64_t ms);

  // The wall clock goes on with virtual time; these move it, as a user, NTP or a journey does.
  // Each one tells the windows at the next turn of the loop (the start of the next Advance or
  // Stall), moves in between coalescing into one event. Before any window exists they only set
  // the clock.
  void SetLocalTime(int hour, int minute, int second);  // on the present local date
  void MoveClock(std::int64_t ms);                      // steps the wall clock (back when < 0)
  void SetZoneOffset(std::int32_t seconds);             // local time = UTC + seconds
  std::int32_t LocalSecondsOfDay() const;
  platform::WallTime Wall() const;

  // The scripted user: steps for the modals to come, in the order they open.
  void ExpectModal(Step step);
  void AnswerNextBox(int result);  // a step that presses one button
  // A user who answers every modal no queued step waits for (long scripted runs); without one,
  // such a modal throws.
  void SetFallbackStep(Step step) { fallback_ = std::move(step); }
  std::size_t PendingSteps() const { return steps_.size(); }

  // What happened.
  const std::vector<std::string>& Calls() const { return calls_; }
  std::vector<std::string> BoxTexts() const;  // every message box's text, in order
  // Every desktop notification asked for, in order; its number is its place here, from 1. An
  // alert box records "Notify <n>", the ringing's start ("StartRinging") or, when it rings
  // already, "RestartRingingLimit", and its "MessageBox <text>" as it opens, and
  // "CloseNotification <n>" when it has been closed; the last one to close records
  // "StopRinging". Five minutes after the latest alert opened, "RingingLimit" ends the ringing.
  const std::vector<platform::DesktopNotice>& Notices() const { return notices_; }
  bool IsRinging() const { return ringing_; }
  // Whether the desktop's notification service shows actions (it does unless a test says not);
  // the actions notification n offered: "default", "snooze", "stop", or none.
  void SetNotificationActions(bool offered) { actionsOffered_ = offered; }
  const std::vector<std::string>& OfferedActions(std::size_t notice) const;
  // The user chooses an action in notification n, as the desktop's service tells the program.
  // Show records "BringToFront <n>"; snooze and stop answer that alert's box as its OK button
  // would, at once when it is the innermost modal, else as soon as the modals above it have
  // closed, and end the loop of the step that runs in it. A notification already withdrawn, or
  // one that offered no actions, does nothing. Records "NotificationAction <n> <key>" either way.
  void ChooseInNotification(std::size_t notice, SimNotificationAction action);
  void ClearCalls() { calls_.clear(); }
  void Record(std::string call) { calls_.push_back(std::move(call)); }

  // Windows alive, in creation order; the innermost open modal window or nullptr.
  const std::vector<SimWindow*>& Windows() const { return windows_; }
  SimWindow* FindWindow(int dialogId) const;
  bool IsUnderModal(const SimWindow& window) const;
  void SetOpenUrlResult(bool ok) { openUrlResult_ = ok; }
  void SetApplicationName(std::string name) { appName_ = std::move(name); }

  // platform::Platform
  std::unique_ptr<platform::Window> CreateDialogWindow(const platform::DialogTemplate& tmpl,
                                                       platform::WindowEvents& events,
                                                       platform::Window* owner) override;
  int MessageBox(platform::Window* owner, std::string_view text, std::string_view caption,
                 unsigned type) override;
  platform::AlertAnswer AlertBox(platform::Window* owner, std::string_view text,
                                 std::string_view caption,
                                 const platform::DesktopNotice& notice) override;
  std::int64_t BootClockMs() override { return nowMs_; }
  platform::WallTime WallTimeNow() override { return Wall(); }
  std::int64_t UtcOfLocal(std::int64_t localMs) override;
  bool OpenUrl(std::string_view url) override;
  std::string ApplicationName() const override { return appName_; }

 private:
  friend class SimWindow;
  friend class SimModal;
  // A box's modal loop, recorded as "MessageBox <text>" and stepped as kind; opened sees the box
  // before the step runs.
  int RunBox(std::string_view text, std::string_view caption, unsigned type, std::string_view kind,
             const std::function<void(SimModal&)>& opened = {});
  struct Timer {
    SimWindow* window;
    unsigned id;
    std::int64_t periodMs;
    std::int64_t deadlineMs;
    std::uint64_t sequence;
  };

  void ArmTimer(SimWindow& window, unsigned id, std::int64_t periodMs);
  void DisarmTimer(SimWindow& window, unsigned id);
  void ForgetWindow(SimWindow& window);
  bool HasTimer(const SimWindow& window, unsigned id) const;
  std::optional<std::int64_t> TimerPeriod(const SimWindow& window, unsigned id) const;
  // Runs the next queued step for modal; throws when there is none or it leaves modal open.
  void RunStep(SimModal& modal, const std::string& what);
  void ClockMoved();
  void TellTimeChange();
  // Ends the ringing when its time limit has come by upToMs.
  void PassRingingLimit(std::int64_t upToMs);
  // Answers the innermost alert when its notification chose and no modal lies above it.
  void AnswerChosenAlert();

  struct Notification {
    std::vector<std::string> actions;
    bool withdrawn = false;
  };
  struct OpenAlert {
    std::size_t notice;
    SimModal* box = nullptr;
    std::optional<platform::AlertAnswer> chosen;
  };

  std::int64_t nowMs_ = 0;
  std::int64_t utcBaseMs_;                         // the wall clock at virtual time 0
  std::int64_t zoneOffsetMs_ = 9 * 3600 * 1000LL;  // Japan, until a test travels
  bool timeChangePending_ = false;
  std::uint64_t nextSequence_ = 0;
  std::vector<Timer> timers_;
  std::deque<Step> steps_;
  Step fallback_;
  std::vector<std::string> calls_;
  std::vector<platform::DesktopNotice> notices_;
  std::vector<Notification> notifications_;  // beside notices_
  std::vector<OpenAlert> alerts_;            // open alert boxes, innermost last
  bool actionsOffered_ = true;
  bool ringing_ = false;
  std::int64_t ringingUntilMs_ = 0;
  std::vector<SimWindow*> windows_;
  std::vector<SimModal*> modals_;  // open modals, innermost last
  bool openUrlResult_ = true;
  std::string appName_ = "tavrin";
};

}  // namespace tavrin::sim
