#include "platform/qt/message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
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

// A Yes/No box ignores Escape and the close button: only its two buttons answer it.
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

int RunMessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) {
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

  box.exec();
  for (const auto& [button, answer] : answers) {
    if (box.clickedButton() == button) return answer;
  }
  return buttons == BoxButtons::Ok ? IDOK : IDCANCEL;
}

}  // namespace tavrin::qt
