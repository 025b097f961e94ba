// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt dialog with a button and a progress bar, titled like the program's window, for
// bench/desktop_costs.sh to measure side by side with the program: what Qt alone costs.
#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Tavrin"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QPushButton(QStringLiteral("スタート"), &dialog));
  layout->addWidget(new QProgressBar(&dialog));
  dialog.show();
  return app.exec();
}
