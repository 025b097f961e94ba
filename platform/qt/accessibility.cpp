// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>
#include <algorithm>
#include <cstdint>

#include "platform/accessible_name.h"
#include "platform/data_exchange.h"
#include "platform/qt/dialog_widget.h"
#include "platform/qt/icons.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/up_down.h"

namespace tavrin::qt {
namespace {

// Marks a widget that only divides the window.
constexpr char kDecorationProperty[] = "tavrinDecoration";

bool IsDecoration(const QObject& object) { return object.property(kDecorationProperty).toBool(); }

// The arrows of a number field are part of its spin button, not a control of their own.
bool IsHiddenFromTree(QWidget& widget) {
  auto* upDown = qobject_cast<UpDownControl*>(&widget);
  return upDown != nullptr && upDown->Buddy() != nullptr;
}

// A dialog whose children are its controls, less the arrows of the spin buttons.
class DialogAccessible : public QAccessibleWidget {
 public:
  explicit DialogAccessible(QWidget* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

  int childCount() const override { return static_cast<int>(Children().size()); }

  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = Children();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  // The child widgets Qt would list (no windows, menus or focus frames), in the same order.
  QList<QWidget*> Children() const {
    QList<QWidget*> children;
    for (QObject* object : widget()->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      if (child == nullptr || child->isWindow() || qobject_cast<QMenu*>(child) != nullptr ||
          qobject_cast<QFocusFrame*>(child) != nullptr || IsHiddenFromTree(*child)) {
        continue;
      }
      children.append(child);
    }
    return children;
  }
};

// A number field with its up-down: a spin button whose value is the field's number, with the
// up-down's range and its arrows as the increase and decrease actions. The field's text stays
// readable and its caret and selection followable, as in any text field, and a tool that fills
// fields may edit it: each edit goes into the field as typing does, through its own checks (digits
// only) and with its change notification.
class SpinAccessible : public QAccessibleWidget,
                       public QAccessibleValueInterface,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  SpinAccessible(QLineEdit* entry, UpDownControl* upDown)
      : QAccessibleWidget(entry, QAccessible::SpinBox), upDown_(upDown) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Entry()->text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !Entry()->isReadOnly();
    state.readOnly = Entry()->isReadOnly();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
      case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
      default:
        return QAccessibleWidget::interface_cast(type);
    }
  }

  // --- actions: the arrows ---
  QStringList actionNames() const override {
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (upDown_ == nullptr || !Entry()->isEnabled()) return;
    if (action == increaseAction()) {
      upDown_->Step(+1);
    } else if (action == decreaseAction()) {
      upDown_->Step(-1);
    } else {
      QAccessibleWidget::doAction(action);
    }
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    if (action == increaseAction()) return {QStringLiteral("Up")};
    if (action == decreaseAction()) return {QStringLiteral("Down")};
    return QAccessibleWidget::keyBindingsForAction(action);
  }

  // --- value: the field's number within the up-down's range ---
  QVariant currentValue() const override {
    std::int32_t value = 0;
    if (platform::ParseWholeNumber(ToUtf8(Entry()->text()), value)) return value;
    return upDown_ != nullptr ? upDown_->Position() : 0;
  }
  void setCurrentValue(const QVariant& value) override {
    if (upDown_ != nullptr && Entry()->isEnabled()) upDown_->SetPosition(value.toInt());
  }
  QVariant minimumValue() const override {
    return upDown_ != nullptr ? std::min(upDown_->Lower(), upDown_->Upper()) : 0;
  }
  QVariant maximumValue() const override {
    return upDown_ != nullptr ? std::max(upDown_->Lower(), upDown_->Upper()) : 0;
  }
  QVariant minimumStepSize() const override { return 1; }

  // --- text: the field's own ---
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !Entry()->hasSelectedText()) return;
    *start = Entry()->selectionStart();
    *end = *start + Entry()->selectionLength();
  }
  int selectionCount() const override { return Entry()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Entry()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) Entry()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return Entry()->cursorPosition(); }
  void setCursorPosition(int position) override { Entry()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    return Entry()->text().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Entry()->text().size()); }
  QRect characterRect(int offset) const override {
    const QString shown = Entry()->text();
    if (offset < 0 || offset >= shown.size()) return {};
    QStyleOptionFrame option;
    option.initFrom(Entry());
    const QRect contents =
        Entry()->style()->subElementRect(QStyle::SE_LineEditContents, &option, Entry());
    const QFontMetrics metrics = Entry()->fontMetrics();
    const int width = metrics.horizontalAdvance(shown);
    const bool right = (Entry()->alignment() & Qt::AlignRight) != 0;
    const int left = right ? contents.right() - width : contents.left();
    const QRect character(left + metrics.horizontalAdvance(shown.left(offset)), contents.top(),
                          metrics.horizontalAdvance(shown.at(offset)), contents.height());
    return character.translated(Entry()->mapToGlobal(QPoint(0, 0)));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Entry()->cursorPositionAt(Entry()->mapFromGlobal(point));
  }
  void scrollToSubstring(int, int end) override { Entry()->setCursorPosition(end); }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // --- editable text: as typed ---
  void deleteText(int start, int end) override { TypeOver(start, end, {}); }
  void insertText(int offset, const QString& text) override { TypeOver(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override { TypeOver(start, end, text); }

 private:
  QLineEdit* Entry() const { return static_cast<QLineEdit*>(widget()); }

  // Selects start..end and types text over it: the field's validator refuses what typing could
  // not put there (the field is then as it was), and a change is heard as any typed one.
  void TypeOver(int start, int end, const QString& text) {
    QLineEdit* entry = Entry();
    if (entry->isReadOnly() || !entry->isEnabled()) return;
    const int length = static_cast<int>(entry->text().size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    if (end > start) {
      entry->setSelection(start, end - start);
    } else {
      entry->setCursorPosition(start);
    }
    entry->insert(text);
  }

  QPointer<UpDownControl> upDown_;
};

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (dynamic_cast<DialogWidget*>(widget) != nullptr) return new DialogAccessible(widget);
  if (IsDecoration(*widget)) return new QAccessibleWidget(widget, QAccessible::Separator);
  // The icon static paints its picture itself; to a screen reader it is a picture, as a label
  // with a pixmap would be.
  if (qobject_cast<IconPicture*>(widget) != nullptr) {
    return new QAccessibleWidget(widget, QAccessible::Graphic);
  }
  if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
    if (UpDownControl* upDown = UpDownControl::Of(*entry)) return new SpinAccessible(entry, upDown);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() { QAccessible::installFactory(&MakeInterface); }

void ApplyAccessibility(QWidget& widget, const platform::DialogTemplate& tmpl, std::size_t index) {
  // Qt makes the widget's interface as the name is set, so what picks the interface comes first.
  const platform::ControlTemplate& control = tmpl.controls[index];
  switch (control.accessibleRole) {
    case platform::AccessibleRole::Decoration:
      widget.setProperty(kDecorationProperty, true);
      return;  // a separator says nothing
    case platform::AccessibleRole::Control:
      break;
  }
  const std::string name = platform::AccessibleName(tmpl, index);
  if (!name.empty()) widget.setAccessibleName(ToQString(name));
  if (!control.accessibleDescription.empty()) {
    widget.setAccessibleDescription(ToQString(control.accessibleDescription));
  }
}

void ReportSpinValueChanged(QLineEdit& entry) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(&entry);
  QAccessibleValueInterface* value = spin != nullptr ? spin->valueInterface() : nullptr;
  if (value == nullptr) return;
  QAccessibleValueChangeEvent event(&entry, value->currentValue());
  QAccessible::updateAccessibility(&event);
}

}  // namespace tavrin::qt
