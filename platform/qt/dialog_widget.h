// SPDX-License-Identifier: GPL-3.0-or-later
// The top-level widget of one dialog. It keeps Qt's own dialog handling out of the way (only the
// window that owns it ends the dialog) and hands the keys and window events that mean something
// to the program to its host: Enter and Escape, the close button, the right click that opens the
// system menu, activation (which ends a flashed look) and painting while minimized. It paints the
// flashed look itself: a band of the highlight colour along its edges, the controls as they are.
#pragma once

#include <QDialog>

class QPainter;

namespace tavrin::qt {

class DialogHost {
 public:
  virtual void EnterPressed() = 0;
  virtual void EscapePressed() = 0;
  virtual void CloseRequested() = 0;
  virtual void SystemMenuRequested(const QPoint& globalPos) = 0;
  virtual void ActivationChanged(bool active) = 0;
  virtual void PaintMinimized(QPainter& painter) = 0;

 protected:
  ~DialogHost() = default;
};

class DialogWidget : public QDialog {
 public:
  DialogWidget(DialogHost& host, QWidget* parent) : QDialog(parent), host_(host) {}

  // QDialog would end itself through these; the window ends the dialog instead.
  void done(int) override {}
  void accept() override {}
  void reject() override {}

  // Repaints the band alone; no palette reaches the controls.
  void SetHighlighted(bool on);
  bool IsHighlighted() const { return highlighted_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  DialogHost& host_;
  bool highlighted_ = false;
};

}  // namespace tavrin::qt
