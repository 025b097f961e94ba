// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/remote_control.h"

namespace tavrin::platform {
namespace {

class NoRemoteControl final : public RemoteControl {
 public:
  void Serve(RemoteCommands*, Window*) override {}
  void Announce(TimerNews, TimerKind, int, std::string_view) override {}
};

NoRemoteControl g_none;
RemoteControl* g_control = nullptr;

}  // namespace

void InstallRemoteControl(RemoteControl* control) { g_control = control; }

RemoteControl& CurrentRemoteControl() { return g_control != nullptr ? *g_control : g_none; }

}  // namespace tavrin::platform
