// SPDX-License-Identifier: GPL-3.0-or-later
// Message maps: a static table per dialog class that binds a notification of a control, the
// timer message, system commands or painting to a member function. The table is scanned in its
// own order and the first entry that matches handles the message.
#pragma once

#include <cstdint>
#include <span>

#include "platform/types.h"

namespace tavrin::platform {

struct Message {
  MessageKind kind = MessageKind::Command;
  Notification code = Notification::Clicked;  // for commands
  int controlId = 0;                          // for commands
  unsigned value = 0;                         // timer id or system command
  std::intptr_t param = 0;                    // system command parameter
};

template <class D>
struct MessageMapEntry {
  MessageKind kind = MessageKind::Command;
  Notification code = Notification::Clicked;
  int controlId = 0;
  void (D::*onCommand)() = nullptr;  // commands and painting
  void (D::*onTimer)(unsigned) = nullptr;
  void (D::*onSysCommand)(unsigned, std::intptr_t) = nullptr;
  IconHandle (D::*onQueryIcon)() = nullptr;
};

template <class D>
constexpr MessageMapEntry<D> MapClicked(int controlId, void (D::*handler)()) {
  return {
      MessageKind::Command, Notification::Clicked, controlId, handler, nullptr, nullptr, nullptr};
}
template <class D>
constexpr MessageMapEntry<D> MapEditChange(int controlId, void (D::*handler)()) {
  return {MessageKind::Command,
          Notification::EditChange,
          controlId,
          handler,
          nullptr,
          nullptr,
          nullptr};
}
template <class D>
constexpr MessageMapEntry<D> MapTimer(void (D::*handler)(unsigned)) {
  return {MessageKind::Timer, Notification::Clicked, 0, nullptr, handler, nullptr, nullptr};
}
template <class D>
constexpr MessageMapEntry<D> MapSysCommand(void (D::*handler)(unsigned, std::intptr_t)) {
  return {MessageKind::SysCommand, Notification::Clicked, 0, nullptr, nullptr, handler, nullptr};
}
template <class D>
constexpr MessageMapEntry<D> MapPaint(void (D::*handler)()) {
  return {MessageKind::Paint, Notification::Clicked, 0, handler, nullptr, nullptr, nullptr};
}
template <class D>
constexpr MessageMapEntry<D> MapTimeChange(void (D::*handler)()) {
  return {MessageKind::TimeChange, Notification::Clicked, 0, handler, nullptr, nullptr, nullptr};
}
template <class D>
constexpr MessageMapEntry<D> MapQueryDragIcon(IconHandle (D::*handler)()) {
  return {MessageKind::QueryDragIcon, Notification::Clicked, 0, nullptr, nullptr, nullptr, handler};
}

// Runs the first entry of map that matches m; false when none does.
template <class D>
bool DispatchFromMap(D& dialog, std::span<const MessageMapEntry<D>> map, const Message& m) {
  for (const MessageMapEntry<D>& e : map) {
    if (e.kind != m.kind) continue;
    switch (m.kind) {
      case MessageKind::Command:
        if (e.code != m.code || e.controlId != m.controlId) continue;
        (dialog.*e.onCommand)();
        return true;
      case MessageKind::Timer:
        (dialog.*e.onTimer)(m.value);
        return true;
      case MessageKind::SysCommand:
        (dialog.*e.onSysCommand)(m.value, m.param);
        return true;
      case MessageKind::Paint:
      case MessageKind::TimeChange:
        (dialog.*e.onCommand)();
        return true;
      case MessageKind::QueryDragIcon:
        (dialog.*e.onQueryIcon)();
        return true;
    }
  }
  return false;
}

}  // namespace tavrin::platform
