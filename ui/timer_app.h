// SPDX-License-Identifier: GPL-3.0-or-later
// CTimerApp: the application object. It runs the main window modally and ends the program when
// that window closes; it has no state of its own.
#pragma once

#include "platform/app.h"

namespace tavrin {

class CTimerApp : public platform::CWinApp {
 public:
  bool InitInstance() override;
};

}  // namespace tavrin
