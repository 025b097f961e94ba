// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/message_box.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/types.h"

namespace tavrin::qt {
namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

enum class BoxButtons { Ok, YesNo, YesNoCancel };

BoxButtons ButtonsOf(unsigned type) {
  switch (type & platform::kMessageBoxButtonsMask) {
    case platform::MB_YESNO:
      return BoxButtons::YesNo;
    case platform::MB_YESNOCANCEL:
      return BoxButtons::YesNoCancel;
    default:
      return BoxButtons::Ok;
  }
}

struct ButtonSpec {
  const char* text;
  QMessageBox::ButtonRole role;
  int answer;
};

std::vector<ButtonSpec> ButtonsFor(BoxButtons buttons) {
  const ButtonSpec ok{kOkButtonText, QMessageBox::AcceptRole, IDOK};
  const ButtonSpec yes{kYesButtonText, QMessageBox::YesRole, IDYES};
  const ButtonSpec no{kNoButtonText, QMessageBox::NoRole, IDNO};
  const ButtonSpec cancel{kCancelButtonText, QMessageBox::RejectRole, IDCANCEL};
  switch (buttons) {
    case BoxButtons::Ok:
      return {ok};
    case BoxButtons::YesNo:
      return {yes, no};
    case BoxButtons::YesNoCancel:
      return {yes, no, cancel};
  }
  return {ok};
}

// Room kept free around a box that fills the screen, for the window frame.
constexpr int kFrameAllowance = 48;
constexpr int kProbeWidth = 400;

QRect AvailableArea(const QWidget& box) {
  const QWidget* near = box.parentWidget() != nullptr ? box.parentWidget() : &box;
  const QScreen* screen = near->screen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The read-only view that takes the place of the box's label: it wraps anywhere and scrolls.
QTextEdit* MakeTextView(QMessageBox& box, const QString& text) {
  auto* view = new QTextEdit(&box);
  view->setObjectName(QString::fromLatin1(kLongTextViewName));
  view->setReadOnly(true);
  view->setFrameShape(QFrame::NoFrame);
  view->setFocusPolicy(Qt::ClickFocus);  // Return and Escape stay with the buttons
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  view->viewport()->setAutoFillBackground(false);
  view->setPlainText(text);
  return view;
}

// Sizes the view and the box to the room: the room the rest of the box takes is measured with
// the view at a probe size wider than the buttons' row.
void SizeToRoom(QMessageBox& box, QGridLayout& grid, QTextEdit& view, const QSize& room) {
  const QSize probe(std::min(kProbeWidth, room.width() / 2), 1);
  view.setFixedSize(probe);
  grid.invalidate();
  grid.activate();
  const QSize around = grid.totalMinimumSize() - probe;
  const int width = std::min(box.width(), room.width()) - around.width();
  view.document()->setTextWidth(width);
  const int textHeight = static_cast<int>(std::ceil(view.document()->size().height()));
  // Taller than the room, it scrolls, its scroll bar taking a share of the width.
  view.setFixedSize(width, std::min(textHeight, room.height() - around.height()));
  view.verticalScrollBar()->setValue(0);  // the probe's one-pixel height had scrolled it
  box.setFixedSize(around + view.size());
}

// Centred over the parent's window, or the screen, as Qt places a box, and kept within area.
void PlaceWithin(QWidget& box, const QRect& area) {
  QRect placed = box.geometry();
  placed.moveCenter(box.parentWidget() != nullptr
                        ? box.parentWidget()->window()->frameGeometry().center()
                        : area.center());
  placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() - placed.width()));
  placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() - placed.height()));
  box.move(placed.topLeft());
}

// Qt sizes a box to its text as it is shown, wrapping long lines but never cutting the height.
// A box too big for the screen shows its text in a read-only view of fixed size instead, which
// Qt's own sizing then keeps to, so the box keeps within the screen and its buttons stay in view;
// the text itself stays whole. Qt's label stays, hidden, and keeps the text as the box's.
void FitToScreen(QMessageBox& box) {
  const QRect area = AvailableArea(box);
  if (area.isEmpty()) return;
  const QSize room = area.size() - QSize(kFrameAllowance, kFrameAllowance);
  if (box.width() <= room.width() && box.height() <= room.height()) return;
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  const int index = grid != nullptr && label != nullptr ? grid->indexOf(label) : -1;
  if (index < 0) return;
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);

  QTextEdit* view = MakeTextView(box, label->text());
  label->hide();
  grid->addWidget(view, row, column, rowSpan, columnSpan);
  view->show();  // the box is shown already; a child added now would stay hidden
  SizeToRoom(box, *grid, *view, room);
  PlaceWithin(box, area);
}

// A Yes/No box ignores Escape and the close button: only its two buttons answer it. Every box
// keeps within the screen.
class AnswerBox : public QMessageBox {
 public:
  AnswerBox(QWidget* parent, bool mustAnswer) : QMessageBox(parent), mustAnswer_(mustAnswer) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (mustAnswer_ && event->key() == Qt::Key_Escape) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    FitToScreen(*this);
  }
  void closeEvent(QCloseEvent* event) override {
    if (mustAnswer_ && clickedButton() == nullptr) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }

 private:
  bool mustAnswer_;
};

}  // namespace

int RunMessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type,
                  const std::function<void(QMessageBox&)>& opened) {
  const BoxButtons buttons = ButtonsOf(type);
  AnswerBox box(parent, buttons == BoxButtons::YesNo);
  box.setWindowTitle(caption);
  // The text may hold a title from the timer file: never read it as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  const bool warning = (type & platform::kMessageBoxIconMask) == platform::MB_ICONEXCLAMATION;
  box.setIcon(warning ? QMessageBox::Warning : QMessageBox::NoIcon);
  box.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  // QMessageBox makes a window-modal box a sheet, which Wayland shows without a title bar: keep
  // it a dialog, a decorated transient child of the window it blocks.
  box.setWindowFlags((box.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  if (buttons == BoxButtons::YesNo) {
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);
  }

  std::vector<std::pair<QAbstractButton*, int>> answers;
  for (const ButtonSpec& spec : ButtonsFor(buttons)) {
    QPushButton* button = box.addButton(QString::fromUtf8(spec.text), spec.role);
    answers.emplace_back(button, spec.answer);
  }
  // The first button is the default; Escape (and the close button) give the cancel answer, or OK
  // when OK is the only button.
  box.setDefaultButton(static_cast<QPushButton*>(answers.front().first));
  switch (buttons) {
    case BoxButtons::Ok:
    case BoxButtons::YesNoCancel:
      box.setEscapeButton(answers.back().first);
      break;
    case BoxButtons::YesNo:
      break;
  }

  if (opened) opened(box);
  box.exec();
  for (const auto& [button, answer] : answers) {
    if (box.clickedButton() == button) return answer;
  }
  return buttons == BoxButtons::Ok ? IDOK : IDCANCEL;
}

}  // namespace tavrin::qt
