// SPDX-License-Identifier: GPL-3.0-or-later
// Control objects that a dialog binds to a control by id in its data exchange, for the
// operations the program makes on progress bars and up-down controls.
#pragma once

#include <cstdint>

namespace tavrin::platform {

class Window;

class BoundControl {
 public:
  void Bind(Window* window, int controlId) {
    window_ = window;
    id_ = controlId;
  }
  int ControlId() const { return id_; }

 protected:
  Window* window_ = nullptr;  // valid while the dialog that bound it is open
  int id_ = 0;
};

class CProgressCtrl : public BoundControl {
 public:
  void SetRange32(std::int32_t lower, std::int32_t upper);
  void SetPos(std::int32_t pos);
};

class CSpinButtonCtrl : public BoundControl {
 public:
  void SetRange32(int lower, int upper);
};

}  // namespace tavrin::platform
