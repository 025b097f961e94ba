// SPDX-License-Identifier: GPL-3.0-or-later
// CDialog: a modal dialog built from a template. It runs its own modal loop through the
// installed backend, routes notifications, timer events and system commands through its message
// map, and offers the control, timer, message-box and data-exchange operations its handlers use.
// What the dialog does is its subclass's business; how it looks is the backend's.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/data_exchange.h"
#include "platform/dialog_template.h"
#include "platform/message_map.h"
#include "platform/platform.h"
#include "platform/types.h"
#include "platform/window.h"

namespace tavrin::platform {

class CDialog;

// One control of an open dialog, addressed by id.
class DlgItem {
 public:
  DlgItem(Window* window, int id) : window_(window), id_(id) {}
  void SetWindowText(std::string_view text) const;
  std::string GetWindowText() const;
  void EnableWindow(bool enabled) const;
  bool IsWindowEnabled() const;
  void SetCheck(int state) const;  // BST_CHECKED or BST_UNCHECKED
  int GetCheck() const;
  void SetFocus() const;
  void SetAccessibleDescription(std::string_view text) const;

 private:
  Window* window_;
  int id_;
};

class CDialog : public WindowEvents {
 public:
  // parent: the dialog it stays above; nullptr makes the application's main window its owner.
  explicit CDialog(const DialogTemplate& tmpl, CDialog* parent = nullptr);
  ~CDialog() override;
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // Shows the dialog and returns when it has ended: IDOK, IDCANCEL or EndDialog's value;
  // -1 when the window could not be made.
  int DoModal();
  void EndDialog(int result);
  bool UpdateData(bool saveAndValidate = true);

  bool IsOpen() const { return window_ != nullptr; }
  bool HasEnded() const { return ended_; }  // EndDialog was called since DoModal began
  const DialogTemplate& Template() const { return template_; }
  Window* GetWindow() const { return window_.get(); }

  DlgItem GetDlgItem(int id) const { return DlgItem(window_.get(), id); }
  void SetDlgItemText(int id, std::string_view text) const { GetDlgItem(id).SetWindowText(text); }
  std::string GetDlgItemText(int id) const { return GetDlgItem(id).GetWindowText(); }
  void CheckDlgButton(int id, int state) const { GetDlgItem(id).SetCheck(state); }
  int IsDlgButtonChecked(int id) const { return GetDlgItem(id).GetCheck(); }

  // List box operations.
  void ListResetContent(int id) const;
  int ListInsertString(int id, int index, std::string_view text) const;
  int ListGetCurSel(int id) const;
  void ListDeleteString(int id, int index) const;

  // Window timers of this dialog; events arrive in the message map's timer entry.
  void SetTimer(unsigned id, std::int64_t periodMs) const;
  void KillTimer(unsigned id) const;

  // A modal box owned by this dialog, captioned with the application's name.
  int MessageBox(std::string_view text, unsigned type = MB_OK) const;
  // An expiry alert's OK box, with its desktop notification and sound (see Platform::AlertBox).
  AlertAnswer AlertBox(std::string_view text, const DesktopNotice& notice) const;
  void FlashWindow(bool invert) const;

  void AppendSystemMenuSeparator() const;
  void AppendSystemMenuItem(unsigned command, std::string_view text) const;
  void SetIcon(IconHandle icon, bool big) const;
  bool IsIconic() const;

 protected:
  virtual void DoDataExchange(DataExchange& dx);
  // The controls exist; the base writes the members into them. True: the backend focuses the
  // first tab stop.
  virtual bool OnInitDialog();
  virtual void OnOK();      // reads the members back and ends with IDOK when that works
  virtual void OnCancel();  // ends with IDCANCEL
  // EndDialog is ending the dialog with result: its own commands, not the end of the program.
  virtual void OnEndDialog(int result);
  // The subclass's message map; see MappedDialog.
  virtual bool DispatchMapped(const Message& message);
  // The framework's own handling of the message being handled (system commands: minimize, close).
  void Default();

 private:
  bool InitDialogEvent() override;
  void NotifyEvent(Notification code, int controlId) override;
  void TimerEvent(unsigned timerId) override;
  void SysCommandEvent(unsigned command, std::intptr_t param) override;
  void PaintEvent() override;
  void TimeChangeEvent() override;
  void Handle(const Message& message);

  const DialogTemplate& template_;
  CDialog* parent_;
  std::unique_ptr<Window> window_;
  const Message* current_ = nullptr;  // the message being handled, for Default()
  bool ended_ = false;
};

// Base for dialogs with a message map: D provides
//   static std::span<const MessageMapEntry<D>> MessageMap();
template <class D>
class MappedDialog : public CDialog {
 public:
  using CDialog::CDialog;

 protected:
  bool DispatchMapped(const Message& message) override {
    return DispatchFromMap(static_cast<D&>(*this), D::MessageMap(), message);
  }
};

}  // namespace tavrin::platform
