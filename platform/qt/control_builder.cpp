// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/control_builder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/accessible_name.h"
#include "platform/qt/entry_validator.h"
#include "platform/qt/icons.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/radio_focus.h"
#include "platform/qt/up_down.h"

namespace tavrin::qt {
namespace {

using platform::ControlKind;
using platform::ControlTemplate;

Qt::FocusPolicy FocusPolicyFor(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
    case ControlKind::Icon:
    case ControlKind::UpDown:
    case ControlKind::Progress:
      return Qt::NoFocus;
    case ControlKind::Edit:
    case ControlKind::PushButton:
    case ControlKind::RadioButton:
    case ControlKind::ListBox:
      // Only tab stops are reached with Tab; a click focuses any of them, as on Windows.
      return HasStyle(control, platform::kTabStop) ? Qt::StrongFocus : Qt::ClickFocus;
  }
  return Qt::NoFocus;
}

// Labels, frames and pictures let clicks through to what lies under them, as statics do; a right
// click on them reaches the window's background.
void LetClicksThrough(QWidget& widget) { widget.setAttribute(Qt::WA_TransparentForMouseEvents); }

// Radio buttons with the indicator and gap of the Windows controls the templates were laid out
// for (a 13-pixel circle, a few pixels to the label), so short labels such as しない keep room.
class RadioButtonStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    switch (metric) {
      case PM_ExclusiveIndicatorWidth:
      case PM_ExclusiveIndicatorHeight:
        return kIndicator;
      case PM_RadioButtonLabelSpacing:
        return kLabelSpacing;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

 private:
  static constexpr int kIndicator = 13;
  static constexpr int kLabelSpacing = 4;
};

QStyle* SharedRadioButtonStyle() {
  static QPointer<QStyle> style;
  if (style == nullptr) {
    style = new RadioButtonStyle;
    style->setParent(QApplication::instance());  // goes with the application
  }
  return style;
}

}  // namespace

QString StaticDisplayText(std::string_view text, Ampersands ampersands) {
  if (ampersands == Ampersands::Literal) return ToQString(text);
  return ToQString(platform::WithoutMnemonics(text));
}

QWidget* ControlBuilder::Build(const ControlTemplate& control) {
  if (HasStyle(control, platform::kGroup)) ++group_;
  QWidget* widget = Make(control);
  widget->setFocusPolicy(FocusPolicyFor(control));
  if (control.kind != ControlKind::UpDown && control.kind != ControlKind::Icon) {
    widget->setGeometry(ToPixels(control.rect, units_));
  }
  previous_ = widget;
  return widget;
}

QWidget* ControlBuilder::Make(const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::Static:
      return MakeStatic(control);
    case ControlKind::GroupBox:
      return MakeGroupBox(control);
    case ControlKind::Icon:
      return MakeIcon(control);
    case ControlKind::Edit:
      return MakeEdit(control);
    case ControlKind::PushButton:
      return MakePushButton(control);
    case ControlKind::RadioButton:
      return MakeRadioButton(control);
    case ControlKind::UpDown:
      return MakeUpDown(control);
    case ControlKind::Progress:
      return MakeProgress(control);
    case ControlKind::ListBox:
      return MakeListBox(control);
  }
  return MakeStatic(control);
}

QWidget* ControlBuilder::MakeStatic(const ControlTemplate& control) {
  const Ampersands ampersands =
      HasStyle(control, platform::kNoPrefix) ? Ampersands::Literal : Ampersands::Mnemonic;
  auto* label = new QLabel(&dialog_);
  label->setTextFormat(Qt::PlainText);
  label->setText(StaticDisplayText(control.text, ampersands));
  label->setWordWrap(true);
  const Qt::Alignment horizontal =
      HasStyle(control, platform::kCentered) ? Qt::AlignHCenter : Qt::AlignLeft;
  label->setAlignment(horizontal | Qt::AlignTop);
  if (HasStyle(control, platform::kSunken)) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
  }
  LetClicksThrough(*label);
  return label;
}

QWidget* ControlBuilder::MakeGroupBox(const ControlTemplate& control) {
  auto* box = new QGroupBox(ToQString(control.text), &dialog_);
  box->setAlignment(HasStyle(control, platform::kCentered) ? Qt::AlignHCenter : Qt::AlignLeft);
  // The frame stands half a line below the box's top with the caption on the line, as the
  // templates are laid out for; the styles' own group box puts it a whole line down, through the
  // first controls inside.
  const int halfLine = box->fontMetrics().height() / 2;
  box->setStyleSheet(
      QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                     " margin-top: %1px; }"
                     "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top %2;"
                     " padding: 0 2px; }")
          .arg(halfLine)
          .arg(HasStyle(control, platform::kCentered) ? "center" : "left"));
  LetClicksThrough(*box);
  // A frame is drawn under whatever it frames.
  box->lower();
  return box;
}

QWidget* ControlBuilder::MakeIcon(const ControlTemplate& control) {
  auto* picture = new IconPicture(control.iconId, &dialog_);
  // An icon static takes the size of its picture, whatever the template says.
  const QRect place = ToPixels(control.rect, units_);
  const bool known = !IconPixmap(control.iconId, kLargeIconSize).isNull();
  picture->setGeometry(
      QRect(place.topLeft(), known ? QSize(kLargeIconSize, kLargeIconSize) : place.size()));
  LetClicksThrough(*picture);
  return picture;
}

QWidget* ControlBuilder::MakeEdit(const ControlTemplate& control) {
  auto* edit = new QLineEdit(&dialog_);
  edit->setFrame(HasStyle(control, platform::kBorder));
  const Qt::Alignment horizontal =
      HasStyle(control, platform::kRightAlign) ? Qt::AlignRight : Qt::AlignLeft;
  edit->setAlignment(horizontal | Qt::AlignVCenter);
  if (HasStyle(control, platform::kReadOnly)) {
    edit->setReadOnly(true);
    // A read-only field shows the window's background, as on Windows.
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::Base, Qt::transparent);
    edit->setPalette(palette);
  } else {
    const EntryRule rule =
        HasStyle(control, platform::kDigitsOnly) ? EntryRule::Digits : EntryRule::Cp932;
    edit->setValidator(new EntryValidator(rule, edit));
  }
  return edit;
}

QWidget* ControlBuilder::MakePushButton(const ControlTemplate& control) {
  auto* button = new QPushButton(ToQString(control.text), &dialog_);
  // Enter is routed by the window: the focused push button, else the default one.
  button->setAutoDefault(false);
  button->setDefault(HasStyle(control, platform::kDefaultButton));
  return button;
}

QWidget* ControlBuilder::MakeRadioButton(const ControlTemplate& control) {
  auto* button = new QRadioButton(ToQString(control.text), &dialog_);
  button->setStyle(SharedRadioButtonStyle());
  CurrentRadioGroup()->addButton(button);
  return button;
}

QButtonGroup* ControlBuilder::CurrentRadioGroup() {
  if (radioGroup_ == nullptr || radioGroupOf_ != group_) {
    radioGroup_ = new QButtonGroup(&dialog_);
    radioGroup_->setExclusive(true);
    TabToCheckedButton(*radioGroup_);
    radioGroupOf_ = group_;
  }
  return radioGroup_;
}

QWidget* ControlBuilder::MakeUpDown(const ControlTemplate& control) {
  auto* buddy =
      HasStyle(control, platform::kAutoBuddy) ? qobject_cast<QLineEdit*>(previous_) : nullptr;
  const UpDownOptions options{
      .wrap = HasStyle(control, platform::kUpDownWrap),
      .arrowKeys = HasStyle(control, platform::kUpDownArrowKeys),
      .writeBuddy = HasStyle(control, platform::kUpDownSetBuddyInt),
  };
  auto* upDown = new UpDownControl(buddy, options, &dialog_);
  QRect place = ToPixels(control.rect, units_);
  if (buddy != nullptr && HasStyle(control, platform::kUpDownAlignRight)) {
    // The arrows take the right end of the field, which narrows to make room for them.
    const QRect field = buddy->geometry();
    const int width = std::min(place.width(), field.width() / 2);
    place = QRect(field.right() + 1 - width, field.top(), width, field.height());
    buddy->setGeometry(field.adjusted(0, 0, -width, 0));
  }
  upDown->setGeometry(place);
  return upDown;
}

QWidget* ControlBuilder::MakeProgress(const ControlTemplate& control) {
  auto* bar = new QProgressBar(&dialog_);
  bar->setTextVisible(false);
  bar->setOrientation(HasStyle(control, platform::kVerticalBar) ? Qt::Vertical : Qt::Horizontal);
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

QWidget* ControlBuilder::MakeListBox(const ControlTemplate& control) {
  auto* list = new QListWidget(&dialog_);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSortingEnabled(false);
  list->setUniformItemSizes(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(
      HasStyle(control, platform::kVScrollAlways) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  if (!HasStyle(control, platform::kBorder)) list->setFrameShape(QFrame::NoFrame);
  return list;
}

}  // namespace tavrin::qt
