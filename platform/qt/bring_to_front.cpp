// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/bring_to_front.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/qt/timer_bus.h"

namespace tavrin::qt {
namespace {

// BringToFront raises the window and then, if another visible modal box is open, that box. Each
// goes through Activate, which makes the Qt calls and, given an X11 connection and a startup id,
// sends client messages to the root window. The grant is handed to one widget only, the one that
// ends up on top.
constexpr std::size_t kStartupChunk = 20;  // bytes of text in one client message
constexpr std::uint32_t kFromApplication = 1;

// xcb allocates replies with malloc and leaves them to the caller, so they need free, not delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  // Waits for the server's answer; the 0 asks it to create an atom that does not exist yet.
  std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_client_message_event_t Message(xcb_window_t window, xcb_atom_t type) {
  // Zeroed, so data a caller leaves unset goes out as zeros, also behind a short last piece of
  // text.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  return message;
}

void Send(xcb_connection_t* connection, xcb_window_t root, const xcb_client_message_event_t& m,
          std::uint32_t mask) {
  xcb_send_event(connection, 0, root, mask, reinterpret_cast<const char*>(&m));
}

// "remove: ID=..." in pieces of twenty bytes, the first of type _NET_STARTUP_INFO_BEGIN.
void EndLaunchFeedback(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                       const QString& startupId) {
  QString quoted = startupId;
  // Backslashes go first; otherwise those put before the quotes would be doubled in turn.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
      .replace(QLatin1Char('"'), QStringLiteral("\\\""));
  const std::string text = "remove: ID=\"" + quoted.toStdString() + "\"";
  // A plain id of 20 characters gives 33 bytes of text, 34 with the zero: one message of 20 and
  // one of 14.
  const std::size_t length = text.size() + 1;  // with its terminating zero
  xcb_atom_t type = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
  for (std::size_t at = 0; at < length; at += kStartupChunk) {
    xcb_client_message_event_t message = Message(window, type);
    message.format = 8;
    std::memcpy(message.data.data8, text.c_str() + at, std::min(kStartupChunk, length - at));
    Send(connection, root, message, XCB_EVENT_MASK_PROPERTY_CHANGE);
    type = more;
  }
}

// The window manager lets a window come up for a request made at the time of the user's click.
void ActivateOnX11(QWidget* widget, const QString& startupId) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  // Under Wayland there is no X11 interface, so the connection is null and nothing is sent.
  if (connection == nullptr || startupId.isEmpty()) return;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const auto window = static_cast<xcb_window_t>(widget->winId());
  const QRegularExpressionMatch time =
      QRegularExpression(QStringLiteral("_TIME(\\d+)$")).match(startupId);
  // An id ending in _TIME12345 yields 12345; without such an ending no activation is requested,
  // but the launch feedback still ends.
  if (time.hasMatch()) {
    xcb_client_message_event_t message = Message(window, Atom(connection, "_NET_ACTIVE_WINDOW"));
    message.data.data32[0] = kFromApplication;
    message.data.data32[1] = time.captured(1).toUInt();
    Send(connection, root, message,
         XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  }
  EndLaunchFeedback(connection, root, window, startupId);
  // xcb only queues requests, so they are pushed out here.
  xcb_flush(connection);
}

void Activate(QWidget* widget, const LauncherGrant& grant) {
  if (!grant.activationToken.isEmpty()) {
    // Set before activateWindow, so the token is already in the environment during that call.
    qputenv(kActivationTokenVariable, grant.activationToken.toUtf8());
  }
  widget->raise();
  widget->activateWindow();
  ActivateOnX11(widget, grant.startupId);
}

}  // namespace

void BringToFront(QWidget* window, const LauncherGrant& grant) {
  if (window == nullptr) return;
  // Raising alone does not restore a minimized window.
  if (window->isMinimized()) window->showNormal();
  QWidget* box = QApplication::activeModalWidget();
  const bool boxOnTop = box != nullptr && box->isVisible() && box != window;
  // An empty grant skips both the token and the X11 messages, keeping them for the box.
  Activate(window, boxOnTop ? LauncherGrant{} : grant);
  if (boxOnTop) Activate(box, grant);
}

}  // namespace tavrin::qt
