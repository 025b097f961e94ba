// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <limits>

#include "platform/qt/accessibility.h"
#include "platform/qt/control_builder.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/entry_validator.h"
#include "platform/qt/icons.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/up_down.h"

namespace tavrin::qt {
namespace {

using platform::ControlKind;
using platform::Notification;

using platform::HasWindowStyle;

Ampersands AmpersandsOf(const platform::ControlTemplate& control) {
  return HasStyle(control, platform::kNoPrefix) ? Ampersands::Literal : Ampersands::Mnemonic;
}

EntryValidator* ValidatorOf(QLineEdit& edit) {
  return edit.findChild<EntryValidator*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

QtWindow::QtWindow(const platform::DialogTemplate& tmpl, platform::WindowEvents& events,
                   QWidget* owner)
    : template_(tmpl),
      events_(events),
      dialog_(new DialogWidget(*this, owner)),
      timers_([this](unsigned id) { events_.TimerEvent(id); }) {
  SetUpWindow(owner);
  BuildControls();
  BuildSystemMenu();
}

QtWindow::~QtWindow() {
  // The focus moves while the widgets go; this window no longer follows it.
  QObject::disconnect(followFocus_);
  // The owner's widget would take this one with it, but owned windows end first.
  delete dialog_.data();
}

void QtWindow::SetUpWindow(QWidget* owner) {
  // Fixed size, a caption, the system menu and the close button; a minimize button where the
  // template has one, never a maximize button. The main window is a window of its own on the
  // task bar; every other dialog belongs to its owner.
  Qt::WindowFlags flags = HasWindowStyle(template_, platform::kAppWindow) ? Qt::Window : Qt::Dialog;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (HasWindowStyle(template_, platform::kSystemMenu)) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  if (HasWindowStyle(template_, platform::kMinimizeBox)) flags |= Qt::WindowMinimizeButtonHint;
  dialog_->setWindowFlags(flags);
  dialog_->setWindowTitle(ToQString(template_.caption));
  dialog_->setFont(DialogFont(template_));
  // Windows under an open dialog take no input; the main window has no owner to block.
  if (owner != nullptr) dialog_->setWindowModality(Qt::WindowModal);
  if (template_.iconId != 0) dialog_->setWindowIcon(WindowIcon(template_.iconId, template_.iconId));
}

void QtWindow::BuildControls() {
  const BaseUnits units = MeasureBaseUnits(dialog_->font());
  dialog_->setFixedSize(HorizontalPixels(template_.rect.width, units),
                        VerticalPixels(template_.rect.height, units));
  ControlBuilder builder(*dialog_, units);
  controls_.reserve(template_.controls.size());
  for (const platform::ControlTemplate& control : template_.controls) {
    controls_.push_back({&control, builder.Build(control), std::string(control.text)});
    if (control.id != platform::kNoControlId) byId_.emplace(control.id, controls_.size() - 1);
  }
  for (std::size_t index = 0; index < controls_.size(); ++index) {
    ApplyAccessibility(*controls_[index].widget, template_, index);
  }
  ChainTabOrder();
  for (const Entry& entry : controls_) Wire(entry);
  followFocus_ = QObject::connect(qApp, &QApplication::focusChanged, dialog_,
                                  [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

void QtWindow::ChainTabOrder() {
  QWidget* previous = nullptr;
  for (const Entry& entry : controls_) {
    if (entry.widget->focusPolicy() == Qt::NoFocus) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, entry.widget);
    previous = entry.widget;
  }
}

void QtWindow::Wire(const Entry& entry) {
  const int id = entry.tmpl->id;
  switch (entry.tmpl->kind) {
    case ControlKind::Edit: {
      auto* edit = static_cast<QLineEdit*>(entry.widget);
      EntryValidator* validator = ValidatorOf(*edit);
      // Qt also signals typing that leaves the text as it was (a selection typed over with the
      // same characters); the program hears only of texts that differ.
      QObject::connect(edit, &QLineEdit::textChanged, edit,
                       [this, id, validator, last = edit->text()](const QString& now) mutable {
                         if (validator != nullptr) validator->Accept(now);
                         if (now == last) return;
                         last = now;
                         if (id != platform::kNoControlId) {
                           events_.NotifyEvent(Notification::EditChange, id);
                         }
                       });
      break;
    }
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
      if (id == platform::kNoControlId) break;
      QObject::connect(static_cast<QAbstractButton*>(entry.widget), &QAbstractButton::clicked,
                       entry.widget,
                       [this, id] { events_.NotifyEvent(Notification::Clicked, id); });
      break;
    case ControlKind::UpDown: {
      auto* upDown = static_cast<UpDownControl*>(entry.widget);
      upDown->SetBuddyWriter([this, upDown](const QString& text) {
        if (upDown->Buddy() != nullptr) WriteEdit(upDown->Buddy(), text);
      });
      break;
    }
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Icon:
    case ControlKind::Progress:
    case ControlKind::ListBox:
      break;
  }
}

void QtWindow::BuildSystemMenu() {
  systemMenu_ = new QMenu(dialog_);
  QAction* minimize = systemMenu_->addAction(QString::fromUtf8(kMinimizeItemText));
  minimize->setData(platform::SC_MINIMIZE);
  minimize->setEnabled(HasWindowStyle(template_, platform::kMinimizeBox));
  systemMenu_->addAction(QString::fromUtf8(kCloseItemText))->setData(platform::SC_CLOSE);
  systemMenu_->addSeparator();
  QObject::connect(systemMenu_, &QMenu::triggered, dialog_,
                   [this](QAction* action) { ChooseSystemMenuItem(action->data().toUInt()); });
  // Alt+Space, and the menu key or Shift+F10 where the desktop keeps Alt+Space for its own menu;
  // the menu opens at the window's top left.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::ALT | Qt::Key_Space), QKeySequence(Qt::Key_Menu),
        QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
    auto* shortcut = new QShortcut(keys, dialog_);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, dialog_,
                     [this] { SystemMenuRequested(dialog_->mapToGlobal(QPoint(0, 0))); });
  }
}

void QtWindow::ChooseSystemMenuItem(unsigned command) {
  // The command arrives after the menu has closed, as a posted system command does.
  QMetaObject::invokeMethod(
      dialog_, [this, command] { events_.SysCommandEvent(command, 0); }, Qt::QueuedConnection);
}

QWidget* QtWindow::Control(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : controls_[it->second].widget;
}

const QtWindow::Entry* QtWindow::Find(int id, const char* operation) const {
  auto it = byId_.find(id);
  if (it == byId_.end()) {
    qWarning("tavrin: %s: dialog %d has no control %d", operation, template_.id, id);
    return nullptr;
  }
  return &controls_[it->second];
}

template <class W>
W* QtWindow::Find(int id, const char* operation) const {
  const Entry* entry = Find(id, operation);
  if (entry == nullptr) return nullptr;
  W* widget = qobject_cast<W*>(entry->widget);
  if (widget == nullptr) {
    qWarning("tavrin: %s: control %d of dialog %d is not a %s", operation, id, template_.id,
             W::staticMetaObject.className());
  }
  return widget;
}

// --- texts -------------------------------------------------------------------------------------

void QtWindow::SetText(int id, std::string_view text) {
  Entry* found = const_cast<Entry*>(Find(id, "SetText"));
  if (found == nullptr) return;
  Entry& entry = *found;
  const QString shown = ToQString(text);
  switch (entry.tmpl->kind) {
    case ControlKind::Edit:
      WriteEdit(entry.widget, shown);
      return;
    case ControlKind::Static:
      static_cast<QLabel*>(entry.widget)
          ->setText(StaticDisplayText(text, AmpersandsOf(*entry.tmpl)));
      break;
    case ControlKind::GroupBox:
      static_cast<QGroupBox*>(entry.widget)->setTitle(shown);
      break;
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
      static_cast<QAbstractButton*>(entry.widget)->setText(shown);
      break;
    case ControlKind::Icon:
    case ControlKind::UpDown:
    case ControlKind::Progress:
    case ControlKind::ListBox:
      break;  // kept, but these show no text
  }
  entry.text = std::string(text);
}

std::string QtWindow::GetText(int id) const {
  const Entry* entry = Find(id, "GetText");
  if (entry == nullptr) return {};
  switch (entry->tmpl->kind) {
    case ControlKind::Edit:
      return ToUtf8(static_cast<QLineEdit*>(entry->widget)->text());
    case ControlKind::GroupBox:
      return ToUtf8(static_cast<QGroupBox*>(entry->widget)->title());
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
      return ToUtf8(static_cast<QAbstractButton*>(entry->widget)->text());
    case ControlKind::Static:
    case ControlKind::Icon:
    case ControlKind::UpDown:
    case ControlKind::Progress:
    case ControlKind::ListBox:
      return entry->text;
  }
  return entry->text;
}

void QtWindow::WriteEdit(QWidget* widget, const QString& text) {
  auto* edit = static_cast<QLineEdit*>(widget);
  if (edit->text() == text) return;
  // What the program writes is not checked: the next typing is compared with it instead.
  if (EntryValidator* validator = ValidatorOf(*edit)) validator->Accept(text);
  edit->setText(text);
}

// --- states ------------------------------------------------------------------------------------

void QtWindow::Enable(int id, bool enabled) {
  if (const Entry* entry = Find(id, "Enable")) entry->widget->setEnabled(enabled);
}

bool QtWindow::IsEnabled(int id) const {
  const Entry* entry = Find(id, "IsEnabled");
  return entry != nullptr && entry->widget->isEnabledTo(dialog_);
}

void QtWindow::SetCheck(int id, int state) {
  auto* button = Find<QAbstractButton>(id, "SetCheck");
  if (button == nullptr) return;
  if (state != platform::BST_UNCHECKED) {
    button->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; the program may clear them all.
  QButtonGroup* group = button->group();
  const bool exclusive = group != nullptr && group->exclusive();
  if (exclusive) group->setExclusive(false);
  button->setChecked(false);
  if (exclusive) group->setExclusive(true);
}

int QtWindow::GetCheck(int id) const {
  auto* button = Find<QAbstractButton>(id, "GetCheck");
  return button != nullptr && button->isChecked() ? platform::BST_CHECKED : platform::BST_UNCHECKED;
}

void QtWindow::SetFocus(int id) {
  const Entry* entry = Find(id, "SetFocus");
  if (entry == nullptr) return;
  // A field that gets the focus this way has its text selected, ready to be typed over.
  entry->widget->setFocus(entry->tmpl->kind == ControlKind::Edit ? Qt::TabFocusReason
                                                                 : Qt::OtherFocusReason);
}

void QtWindow::SetAccessibleDescription(int id, std::string_view text) {
  if (const Entry* entry = Find(id, "SetAccessibleDescription")) {
    entry->widget->setAccessibleDescription(ToQString(text));
  }
}

void QtWindow::SetProgressRange(int id, std::int32_t lower, std::int32_t upper) {
  auto* bar = Find<QProgressBar>(id, "SetProgressRange");
  if (bar == nullptr) return;
  const int position = bar->value();
  if (upper > lower) {
    bar->setRange(lower, upper);
  } else {
    // An empty range shows an empty bar; Qt would show an animated busy bar instead.
    const int low = std::min(lower, std::numeric_limits<std::int32_t>::max() - 1);
    bar->setRange(low, low + 1);
  }
  bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

void QtWindow::SetProgressPos(int id, std::int32_t pos) {
  auto* bar = Find<QProgressBar>(id, "SetProgressPos");
  if (bar == nullptr) return;
  // A position outside the range shows as its nearest end (Qt would ignore it).
  bar->setValue(std::clamp(pos, bar->minimum(), bar->maximum()));
}

void QtWindow::SetUpDownRange(int id, int lower, int upper) {
  if (auto* upDown = Find<UpDownControl>(id, "SetUpDownRange")) upDown->SetRange(lower, upper);
}

// --- list boxes --------------------------------------------------------------------------------

void QtWindow::ListReset(int id) {
  if (auto* list = Find<QListWidget>(id, "ListReset")) list->clear();
}

int QtWindow::ListInsert(int id, int index, std::string_view text) {
  auto* list = Find<QListWidget>(id, "ListInsert");
  if (list == nullptr) return platform::LB_ERR;
  const int count = list->count();
  if (index == -1) index = count;
  if (index < 0 || index > count) return platform::LB_ERR;
  list->insertItem(index, ToQString(text));
  return index;
}

int QtWindow::ListGetCurSel(int id) const {
  auto* list = Find<QListWidget>(id, "ListGetCurSel");
  if (list == nullptr) return platform::LB_ERR;
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? platform::LB_ERR : list->row(selected.front());
}

void QtWindow::ListDelete(int id, int index) {
  auto* list = Find<QListWidget>(id, "ListDelete");
  if (list == nullptr || index < 0 || index >= list->count()) return;
  // Deleting the selected line leaves no line selected (Qt would select the next one).
  const bool wasSelected = list->item(index)->isSelected();
  delete list->takeItem(index);
  if (wasSelected) list->clearSelection();
}

// --- timers, flash, system menu, icons ---------------------------------------------------------

void QtWindow::SetTimer(unsigned id, std::int64_t periodMs) { timers_.Set(id, periodMs); }

void QtWindow::KillTimer(unsigned id) { timers_.Kill(id); }

void QtWindow::Flash(bool on) {
  ShowFlashedLook(on);
  // The desktop's attention signal (the urgency hint) lasts until the window is activated: asked
  // for once, not with every toggle, since each request is a round of messages with the X server.
  if (on && !askedForAttention_) {
    QApplication::alert(dialog_);
    askedForAttention_ = !dialog_->isActiveWindow();
  }
}

void QtWindow::ShowFlashedLook(bool on) { dialog_->SetHighlighted(on); }

void QtWindow::ActivationChanged(bool active) {
  // Like a flashed title bar, the look ends when the user comes back to the window.
  if (active) {
    ShowFlashedLook(false);
    askedForAttention_ = false;
  }
}

void QtWindow::AppendSystemMenuSeparator() { systemMenu_->addSeparator(); }

void QtWindow::AppendSystemMenuItem(unsigned command, std::string_view text) {
  systemMenu_->addAction(ToQString(text))->setData(command);
}

void QtWindow::SystemMenuRequested(const QPoint& globalPos) { systemMenu_->popup(globalPos); }

void QtWindow::DefaultSysCommand(unsigned command) {
  switch (command & platform::kSysCommandMask) {
    case platform::SC_CLOSE:
      events_.NotifyEvent(Notification::Clicked, platform::IDCANCEL);
      break;
    case platform::SC_MINIMIZE:
      dialog_->showMinimized();
      break;
    default:
      break;
  }
}

void QtWindow::SetIcon(platform::IconHandle icon, bool big) {
  (big ? bigIcon_ : smallIcon_) = icon;
  dialog_->setWindowIcon(WindowIcon(bigIcon_.resourceId, smallIcon_.resourceId));
}

bool QtWindow::IsIconic() const { return dialog_->isMinimized(); }

platform::PixelRect QtWindow::ClientRect() const {
  return {0, 0, dialog_->width(), dialog_->height()};
}

void QtWindow::DrawIcon(int x, int y, platform::IconHandle icon) {
  // Only inside the painting of a minimized window, the one place the program draws.
  if (painter_ != nullptr) {
    PaintIcon(*painter_, QRectF(x, y, kLargeIconSize, kLargeIconSize), icon.resourceId);
  }
}

int QtWindow::SystemIconWidth() const { return kLargeIconSize; }

int QtWindow::SystemIconHeight() const { return kLargeIconSize; }

void QtWindow::PaintMinimized(QPainter& painter) {
  painter_ = &painter;
  events_.PaintEvent();
  painter_ = nullptr;
}

// --- keys and focus ----------------------------------------------------------------------------

const QtWindow::Entry* QtWindow::DefaultButton() const {
  for (const Entry& entry : controls_) {
    if (entry.tmpl->kind == ControlKind::PushButton &&
        HasStyle(*entry.tmpl, platform::kDefaultButton)) {
      return &entry;
    }
  }
  return nullptr;
}

const QtWindow::Entry* QtWindow::FocusedPushButton() const {
  QWidget* focus = dialog_->focusWidget();
  for (const Entry& entry : controls_) {
    if (entry.widget == focus && entry.tmpl->kind == ControlKind::PushButton) return &entry;
  }
  return nullptr;
}

void QtWindow::EnterPressed() {
  // The focused push button, else the default button while it is enabled, else OK.
  if (const Entry* focused = FocusedPushButton()) {
    static_cast<QPushButton*>(focused->widget)->click();
  } else if (const Entry* byDefault = DefaultButton()) {
    if (byDefault->widget->isEnabled()) {
      events_.NotifyEvent(Notification::Clicked, byDefault->tmpl->id);
    }
  } else {
    events_.NotifyEvent(Notification::Clicked, platform::IDOK);
  }
}

void QtWindow::EscapePressed() { events_.NotifyEvent(Notification::Clicked, platform::IDCANCEL); }

void QtWindow::CloseRequested() { events_.SysCommandEvent(platform::SC_CLOSE, 0); }

void QtWindow::FollowFocus(QWidget* now) {
  if (now == nullptr || now->window() != dialog_) return;
  // As on Windows, a focused push button looks like the default one, and the default button
  // gets its look back when the focus moves elsewhere.
  const Entry* looks = FocusedPushButton();
  if (looks == nullptr) looks = DefaultButton();
  QWidget* looksDefault = looks != nullptr ? looks->widget : nullptr;
  for (const Entry& entry : controls_) {
    if (entry.tmpl->kind == ControlKind::PushButton) {
      static_cast<QPushButton*>(entry.widget)->setDefault(entry.widget == looksDefault);
    }
  }
}

void QtWindow::FocusFirstTabStop() {
  for (const Entry& entry : controls_) {
    if (HasStyle(*entry.tmpl, platform::kTabStop) && entry.widget->isEnabledTo(dialog_) &&
        !entry.widget->isHidden()) {
      entry.widget->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// --- the modal loop ----------------------------------------------------------------------------

int QtWindow::RunModal() {
  ended_ = false;
  const bool focusFirst = events_.InitDialogEvent();
  if (ended_) return result_;  // ended while it was being set up: never shown
  if (focusFirst) FocusFirstTabStop();
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
  QEventLoop loop;
  loop_ = &loop;
  if (!ended_) loop.exec();
  loop_ = nullptr;
  dialog_->hide();
  return result_;
}

void QtWindow::EndModal(int result) {
  result_ = result;
  ended_ = true;
  // Hidden at once, which also gives input back to the windows under it.
  if (dialog_->isVisible()) dialog_->hide();
  if (loop_ != nullptr) loop_->exit();
}

}  // namespace tavrin::qt
