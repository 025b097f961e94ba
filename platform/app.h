// SPDX-License-Identifier: GPL-3.0-or-later
// The application object and the services that belong to the whole program rather than to one
// dialog: the application-wide message box, the clock, the shell and the string and icon lookups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/instants.h"
#include "platform/types.h"

namespace tavrin::platform {

class CDialog;

class CWinApp {
 public:
  virtual ~CWinApp() = default;
  // Runs the program; returning false ends it (there is no message loop of the application's own).
  virtual bool InitInstance() = 0;

  CDialog* m_pMainWnd = nullptr;  // the main window while it exists
};

// Makes app the current application, runs InitInstance and returns the exit status (0).
int RunApplication(CWinApp& app);
CWinApp* AfxGetApp();

// Modal box over the main window (or over nothing before it exists), captioned with the
// application's name.
int AfxMessageBox(std::string_view text, unsigned type = MB_OK);

// The clock window timers run on (it counts suspend).
BootInstant BootClockNow();
// That clock and the wall clock (its instant and the local date and time it shows), read together.
ClockReading ReadClocks();
// The UTC instant at which the local clock shows local, in the present time zone.
UtcInstant UtcOfLocal(LocalInstant local);

// Opens an address in the user's web browser; false when that failed.
bool ShellOpen(std::string_view url);

// How a request from outside the program to end it went.
enum class QuitRequestResult {
  Ending,     // the main window has ended, or there is none: the program is on its way out
  Staying,    // the main window stays open: the user chose to go on (キャンセル)
  EndAtOnce,  // an earlier request is still being answered, or no main window is open to answer:
              // the caller ends the program at once, saving nothing
};

// A request from outside to end the program: a termination signal, the desktop session's logout.
// The main window gets the close command, as from its close box, so the program quits the normal
// way (the save question when there are unsaved edits). Backends call it from their event loop,
// never from a signal handler.
QuitRequestResult RequestQuit();

}  // namespace tavrin::platform
