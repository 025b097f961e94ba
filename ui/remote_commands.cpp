// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/remote_commands.h"

#include <algorithm>

#include "platform/app.h"
#include "ui/texts.h"
#include "ui/timer_dlg.h"

namespace tavrin {
namespace {

using platform::CallerMessages;
using platform::CommandOutcome;

// What the title field takes: printable characters with a code page 932 form; nullopt otherwise.
std::optional<Cp932Text> TypableTitle(std::string_view title) {
  // Works on the UTF-8 bytes: those of a multibyte character are all 0x80 or above, so only ASCII
  // controls such as tab or line feed, and DEL, match.
  const bool controls = std::any_of(title.begin(), title.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  if (controls) return std::nullopt;
  return Cp932Text::FromUtf8(title);
}

// Callers count the standard timers from 1 while m_standard is indexed from 0, so this check comes
// before each number - 1.
bool IsStandardNumber(int number) { return number >= 1 && number <= kStandardTimerCount; }

// A simple timer gets 0, which IsStandardNumber refuses, so it cannot be mistaken for a standard
// one.
int NumberOf(TimerKind kind, int index) { return kind == TimerKind::Standard ? index + 1 : 0; }

}  // namespace

void AnnounceTimer(platform::TimerNews news, TimerKind kind, int index, const Cp932Text& title) {
  platform::CurrentRemoteControl().Announce(news, kind, NumberOf(kind, index), title.ToUtf8());
}

void RemoteTimerCommands::ShowWindow() {
  platform::CurrentRemoteControl().Serve(nullptr, window_.GetWindow());
}

void RemoteTimerCommands::Open() {
  open_ = true;
  Serve();
}

void RemoteTimerCommands::Close() {
  // Cleared so that a Hold ending after this does not hand the window out again.
  open_ = false;
  platform::CurrentRemoteControl().Serve(nullptr, nullptr);
}

void RemoteTimerCommands::Serve() {
  platform::CurrentRemoteControl().Serve(open_ && holds_ == 0 ? this : nullptr,
                                         window_.GetWindow());
}

// Holds are counted, so they may overlap: with two alive, the end of one leaves holds_ at 1 and
// commands still wait.
RemoteTimerCommands::Hold::Hold(RemoteTimerCommands& commands) : commands_(commands) {
  ++commands_.holds_;
  commands_.Serve();
}

RemoteTimerCommands::Hold::~Hold() {
  --commands_.holds_;
  if (commands_.open_) commands_.Serve();
}

CommandOutcome RemoteTimerCommands::AddSimpleTimer(std::optional<TimerMode> mode,
                                                   const HoursMinutesSeconds& entered,
                                                   std::string_view title) {
  if (!mode) return std::string(texts::kNoModeChosen);
  const std::optional<Cp932Text> text = TypableTitle(title);
  if (!text) return std::string(texts::kTitleNotTypable);
  // What the user typed into the panel stays; the panel's checks speak to the caller.
  CallerMessages messages;
  if (window_.StartSimple(*mode, entered, *text)) {
    window_.AfterSimpleStart();
  }
  // StartSimple also returns true when no slot is free, having only shown a message, so the
  // outcome comes from the messages and not from its result.
  return messages.First();
}

CommandOutcome RemoteTimerCommands::StartStandardTimer(int number) {
  if (!IsStandardNumber(number)) return std::string(texts::kNoSuchStandardTimer);
  // OnStartStop serves both start and stop, so a timer that already runs must not reach it; the
  // command then counts as done.
  if (window_.m_standard[number - 1].running == 1) return std::nullopt;
  CallerMessages messages;
  window_.OnStartStop(number - 1);
  return messages.First();
}

CommandOutcome RemoteTimerCommands::StopStandardTimer(int number) {
  if (!IsStandardNumber(number)) return std::string(texts::kNoSuchStandardTimer);
  const StandardTimer& timer = window_.m_standard[number - 1];
  // Comes before the running check, so a timer not in use is refused, while one that is set up but
  // idle succeeds with nothing done.
  if (timer.inUse == 0) return std::string(texts::kTimerNotConfigured);
  if (timer.running == 0) return std::nullopt;
  CallerMessages messages;  // its stop message is the caller's to say
  window_.OnStartStop(number - 1);
  return std::nullopt;
}

CommandOutcome RemoteTimerCommands::StopAllStandardTimers() {
  // Catches what OnStopAll would say; the text is dropped and the command succeeds.
  CallerMessages messages;
  window_.OnStopAll();
  return std::nullopt;
}

std::vector<platform::RunningTimer> RemoteTimerCommands::RunningTimers() {
  // One reading serves all lines, so their due times are worked out from the same moment.
  const ClockReading now = platform::ReadClocks();
  std::vector<platform::RunningTimer> standard, simple;
  std::vector<std::int32_t> order;  // the simple ones' places in the start order
  window_.ForEachRunning([&](const CTimerDlg::RunningTimer& running) {
    const bool isStandard = running.kind == TimerKind::Standard;
    const Cp932Text& title = isStandard ? window_.m_standard[running.index].title
                                        : window_.m_simple[running.index].title;
    platform::RunningTimer line{running.kind,      NumberOf(running.kind, running.index),
                                title.ToUtf8(),    running.run.Mode(),
                                running.remaining, running.run.DueUtc(now).ms};
    (isStandard ? standard : simple).push_back(std::move(line));
    if (!isStandard) order.push_back(window_.m_simple[running.index].listOrder);
  });
  // Sorts positions rather than the lines themselves, because order is matched to simple by index:
  // an order of 2, 0, 1 gives places 1, 2, 0. The simple timers then follow the standard ones.
  std::vector<std::size_t> places(simple.size());
  for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
  std::sort(places.begin(), places.end(),
            [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
  for (const std::size_t i : places) standard.push_back(simple[i]);
  return standard;
}

}  // namespace tavrin
