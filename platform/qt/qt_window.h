// SPDX-License-Identifier: GPL-3.0-or-later
// One open dialog on Qt: the widgets made from its template, addressed by control id; its window
// timers; its system menu; the flashed look; and its modal loop. It routes what the user does
// (clicks, typing, Enter, Escape, the close button, the system menu) to the WindowEvents it was
// made for, in the terms of the dialog framework. What the events mean is the program's business.
#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/window_timers.h"
#include "platform/window.h"

class QEventLoop;
class QMenu;
class QPainter;

namespace tavrin::qt {

class UpDownControl;

inline constexpr char kMinimizeItemText[] = "最小化";
inline constexpr char kCloseItemText[] = "閉じる";

class QtWindow final : public platform::Window, private DialogHost {
 public:
  // owner: the window this one stays above, or nullptr for a top-level window of its own.
  QtWindow(const platform::DialogTemplate& tmpl, platform::WindowEvents& events, QWidget* owner);
  ~QtWindow() override;
  QtWindow(const QtWindow&) = delete;
  QtWindow& operator=(const QtWindow&) = delete;

  // The widgets, for the backend and its tests.
  QDialog* Widget() const { return dialog_; }
  QWidget* Control(int id) const;  // nullptr for an unknown id
  QMenu* SystemMenu() const { return systemMenu_; }
  bool IsFlashed() const { return dialog_->IsHighlighted(); }
  bool IsTimerArmed(unsigned id) const { return timers_.IsArmed(id); }

  // platform::Window
  void SetText(int id, std::string_view text) override;
  std::string GetText(int id) const override;
  void Enable(int id, bool enabled) override;
  bool IsEnabled(int id) const override;
  void SetCheck(int id, int state) override;
  int GetCheck(int id) const override;
  void SetFocus(int id) override;
  void SetAccessibleDescription(int id, std::string_view text) override;
  void SetProgressRange(int id, std::int32_t lower, std::int32_t upper) override;
  void SetProgressPos(int id, std::int32_t pos) override;
  void SetUpDownRange(int id, int lower, int upper) override;
  void ListReset(int id) override;
  int ListInsert(int id, int index, std::string_view text) override;
  int ListGetCurSel(int id) const override;
  void ListDelete(int id, int index) override;
  void SetTimer(unsigned id, std::int64_t periodMs) override;
  void KillTimer(unsigned id) override;
  void Flash(bool on) override;
  void AppendSystemMenuSeparator() override;
  void AppendSystemMenuItem(unsigned command, std::string_view text) override;
  void DefaultSysCommand(unsigned command) override;
  void SetIcon(platform::IconHandle icon, bool big) override;
  bool IsIconic() const override;
  platform::PixelRect ClientRect() const override;
  void DrawIcon(int x, int y, platform::IconHandle icon) override;
  int SystemIconWidth() const override;
  int SystemIconHeight() const override;
  int RunModal() override;
  void EndModal(int result) override;

 private:
  struct Entry {
    const platform::ControlTemplate* tmpl = nullptr;
    QWidget* widget = nullptr;
    std::string text;  // a static's text as the program gave it, mnemonic marks included
  };

  // DialogHost
  void EnterPressed() override;
  void EscapePressed() override;
  void CloseRequested() override;
  void SystemMenuRequested(const QPoint& globalPos) override;
  void ActivationChanged(bool active) override;
  void PaintMinimized(QPainter& painter) override;

  void SetUpWindow(QWidget* owner);
  void BuildControls();
  void ChainTabOrder();
  void Wire(const Entry& entry);
  void BuildSystemMenu();
  void ChooseSystemMenuItem(unsigned command);
  void WriteEdit(QWidget* widget, const QString& text);
  void FollowFocus(QWidget* now);
  void FocusFirstTabStop();
  void ShowFlashedLook(bool on);
  const Entry* DefaultButton() const;
  const Entry* FocusedPushButton() const;
  const Entry* Find(int id, const char* operation) const;
  template <class W>
  W* Find(int id, const char* operation) const;

  const platform::DialogTemplate& template_;
  platform::WindowEvents& events_;
  QPointer<DialogWidget> dialog_;
  std::vector<Entry> controls_;  // template order
  std::map<int, std::size_t> byId_;
  WindowTimers timers_;
  QMenu* systemMenu_ = nullptr;
  QMetaObject::Connection followFocus_;
  platform::IconHandle bigIcon_, smallIcon_;
  bool askedForAttention_ = false;  // the urgency hint is set until the window is activated
  QPainter* painter_ = nullptr;     // while painting the minimized window
  QEventLoop* loop_ = nullptr;      // while the modal loop runs
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace tavrin::qt
