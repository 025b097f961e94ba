// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog.h"

#include "platform/app.h"
#include "platform/platform.h"

namespace tavrin::platform {

// Connects a dialog object to its backend window: operations go out to the window by control id,
// and window events come back as Message values. DoModal owns the window's lifetime, so the
// forwarding calls here, which mostly do not check for null, need an open dialog. Each event
// except initialization goes through Handle, which offers it to the subclass's map first and then
// applies the built-in OK, Cancel and system command behaviour. EndDialog records the end and asks
// the window to leave its modal loop, after which DoModal destroys it.
void DlgItem::SetWindowText(std::string_view text) const { window_->SetText(id_, text); }
std::string DlgItem::GetWindowText() const { return window_->GetText(id_); }
void DlgItem::EnableWindow(bool enabled) const { window_->Enable(id_, enabled); }
bool DlgItem::IsWindowEnabled() const { return window_->IsEnabled(id_); }
void DlgItem::SetCheck(int state) const { window_->SetCheck(id_, state); }
int DlgItem::GetCheck() const { return window_->GetCheck(id_); }
void DlgItem::SetFocus() const { window_->SetFocus(id_); }
void DlgItem::SetAccessibleDescription(std::string_view text) const {
  window_->SetAccessibleDescription(id_, text);
}

CDialog::CDialog(const DialogTemplate& tmpl, CDialog* parent) : template_(tmpl), parent_(parent) {}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
  Window* owner = nullptr;
  if (parent_ != nullptr) {
    owner = parent_->GetWindow();
  } else if (CWinApp* app = AfxGetApp();
             app != nullptr && app->m_pMainWnd != this && app->m_pMainWnd != nullptr) {
    owner = app->m_pMainWnd->GetWindow();
  }
  // Cleared for each showing, since the same object can be run again and HasEnded would still
  // report the previous end.
  ended_ = false;
  window_ = CurrentPlatform().CreateDialogWindow(template_, *this, owner);
  if (!window_) return -1;
  const int result = window_->RunModal();
  // From here IsOpen is false, and window pointers held by DlgItem values or bound controls no
  // longer point to a live window.
  window_.reset();
  return result;
}

void CDialog::EndDialog(int result) {
  // Set before the hook runs, so an override of OnEndDialog already sees HasEnded as true. Leaving
  // the modal loop comes last.
  ended_ = true;
  OnEndDialog(result);
  if (window_) window_->EndModal(result);
}

void CDialog::OnEndDialog(int) {}

bool CDialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(*this, saveAndValidate);
  DoDataExchange(dx);
  // A failed read is not rolled back: with entries "12" and "x" in two number fields, the first
  // member already holds 12 while the second keeps its old value.
  return !dx.Failed();
}

void CDialog::ListResetContent(int id) const { window_->ListReset(id); }
int CDialog::ListInsertString(int id, int index, std::string_view text) const {
  return window_->ListInsert(id, index, text);
}
int CDialog::ListGetCurSel(int id) const { return window_->ListGetCurSel(id); }
void CDialog::ListDeleteString(int id, int index) const { window_->ListDelete(id, index); }

void CDialog::SetTimer(unsigned id, std::int64_t periodMs) const {
  window_->SetTimer(id, periodMs);
}
void CDialog::KillTimer(unsigned id) const { window_->KillTimer(id); }

int CDialog::MessageBox(std::string_view text, unsigned type) const {
  Platform& platform = CurrentPlatform();
  return platform.MessageBox(window_.get(), text, platform.ApplicationName(), type);
}

AlertAnswer CDialog::AlertBox(std::string_view text, const DesktopNotice& notice) const {
  Platform& platform = CurrentPlatform();
  return platform.AlertBox(window_.get(), text, platform.ApplicationName(), notice);
}

void CDialog::FlashWindow(bool invert) const { window_->Flash(invert); }
void CDialog::AppendSystemMenuSeparator() const { window_->AppendSystemMenuSeparator(); }
void CDialog::AppendSystemMenuItem(unsigned command, std::string_view text) const {
  window_->AppendSystemMenuItem(command, text);
}
void CDialog::SetIcon(IconHandle icon, bool big) const { window_->SetIcon(icon, big); }
bool CDialog::IsIconic() const { return window_->IsIconic(); }

void CDialog::DoDataExchange(DataExchange&) {}

bool CDialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void CDialog::OnOK() {
  // A failed read leaves the dialog open, so the user can correct the entry.
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Reports nothing as handled, so a dialog without a map gets just the built-in behaviour in
// Handle.
bool CDialog::DispatchMapped(const Message&) { return false; }

void CDialog::Default() {
  // Has an effect only while a system command is being handled; called from a timer or button
  // handler it does nothing.
  if (current_ != nullptr && current_->kind == MessageKind::SysCommand && window_) {
    window_->DefaultSysCommand(current_->value);
  }
}

bool CDialog::InitDialogEvent() { return OnInitDialog(); }

void CDialog::NotifyEvent(Notification code, int controlId) {
  Message m;
  m.kind = MessageKind::Command;
  m.code = code;
  m.controlId = controlId;
  Handle(m);
}

void CDialog::TimerEvent(unsigned timerId) {
  Message m;
  m.kind = MessageKind::Timer;
  m.value = timerId;
  Handle(m);
}

void CDialog::SysCommandEvent(unsigned command, std::intptr_t param) {
  Message m;
  m.kind = MessageKind::SysCommand;
  m.value = command;
  m.param = param;
  Handle(m);
}

void CDialog::PaintEvent() {
  Message m;
  m.kind = MessageKind::Paint;
  Handle(m);
}

void CDialog::TimeChangeEvent() {
  Message m;
  m.kind = MessageKind::TimeChange;
  Handle(m);
}

void CDialog::Handle(const Message& message) {
  // Handlers nest (a modal box inside a handler delivers timer events), so the message that
  // Default() refers to is kept per level.
  const Message* outer = current_;
  // The pointer refers to a local of the calling event method, so it must not outlive this call.
  current_ = &message;
  const bool handled = DispatchMapped(message);
  // A mapped handler that reports the message as handled replaces the built-in action; one for a
  // system command can still call Default() itself.
  if (!handled) {
    if (message.kind == MessageKind::Command && message.code == Notification::Clicked) {
      if (message.controlId == IDOK) OnOK();
      if (message.controlId == IDCANCEL) OnCancel();
    } else if (message.kind == MessageKind::SysCommand) {
      Default();
    }
  }
  // Restored rather than cleared: if a close handler shows a box and a timer event arrives
  // meanwhile, Default() called afterwards must still find the close command.
  current_ = outer;
}

}  // namespace tavrin::platform
