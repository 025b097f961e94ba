// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote_control.h"

#include "platform/types.h"

namespace tavrin::platform {
namespace {

// Holds two program-wide pointers, the installed remote control and the innermost CallerMessages,
// and falls back to a remote control that does nothing while none is installed.
class NoRemoteControl final : public RemoteControl {
 public:
  void Serve(RemoteCommands*, Window*) override {}
  void Announce(TimerNews, TimerKind, int, std::string_view) override {}
};

NoRemoteControl g_none;
RemoteControl* g_control = nullptr;
CallerMessages* g_callerMessages = nullptr;

constexpr unsigned kButtonsMask = 0x0F;

}  // namespace

void InstallRemoteControl(RemoteControl* control) { g_control = control; }

RemoteControl& CurrentRemoteControl() { return g_control != nullptr ? *g_control : g_none; }

CallerMessages::CallerMessages() : outer_(g_callerMessages) { g_callerMessages = this; }

// Puts the outer one back, so they must be destroyed in the reverse order of their construction.
CallerMessages::~CallerMessages() { g_callerMessages = outer_; }

CommandOutcome CallerMessages::First() const {
  if (texts_.empty()) return std::nullopt;
  return texts_.front();
}

bool CallerMessages::Keep(std::string_view text, unsigned type) {
  // Only the low four bits of type decide, so an OK box is kept whatever its higher bits say.
  if (g_callerMessages == nullptr || (type & kButtonsMask) != MB_OK) return false;
  g_callerMessages->texts_.emplace_back(text);
  return true;
}

}  // namespace tavrin::platform
