// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"

#include "platform/window.h"

namespace tavrin::platform {

// Forwards ranges and positions to the bound window by control id; before Bind supplies a window,
// each call is silently dropped.
void CProgressCtrl::SetRange32(std::int32_t lower, std::int32_t upper) {
  if (window_ != nullptr) window_->SetProgressRange(id_, lower, upper);
}

void CProgressCtrl::SetPos(std::int32_t pos) {
  if (window_ != nullptr) window_->SetProgressPos(id_, pos);
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  if (window_ != nullptr) window_->SetUpDownRange(id_, lower, upper);
}

}  // namespace tavrin::platform
