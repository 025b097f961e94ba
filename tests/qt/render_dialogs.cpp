// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the program's four dialogs with the Qt backend to PNG files, empty as their templates
// make them and filled with sample values, plus a question box, so that the layout can be
// compared with the templates by eye. Usage: tavrin_qt_screens OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <string>

#include "platform/icon_resources.h"
#include "platform/platform.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"
#include "resources/dialogs.h"
#include "resources/icons.h"
#include "resources/resource_ids.h"

namespace {

using tavrin::platform::DialogTemplate;
using tavrin::qt::QtWindow;

// Shows each dialog without a modal loop, grabs its widget to a picture, then fills it through the
// window's own setters and grabs it again. A table in main pairs each template with an optional
// fill function, and the receiver of the windows' events ignores what they report, since no dialog
// logic runs behind them. The question box comes last and is pictured from inside its own modal
// loop. A picture that can't be written doesn't stop the later ones; it only turns the exit status
// into 1.
class NoEvents : public tavrin::platform::WindowEvents {
 public:
  bool InitDialogEvent() override { return true; }
  void NotifyEvent(tavrin::platform::Notification, int) override {}
  void TimerEvent(unsigned) override {}
  void SysCommandEvent(unsigned, std::intptr_t) override {}
  void PaintEvent() override {}
  void TimeChangeEvent() override {}
};

// grab() paints the widget and its children into a pixmap, so the picture has no window frame and
// doesn't depend on what covers the window on the screen.
bool Save(QWidget& widget, const QDir& folder, const char* name) {
  const QString path = folder.filePath(QString::fromLatin1(name) + ".png");
  if (!widget.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

void FillMainWindow(QtWindow& window) {
  namespace main = tavrin::ids::main;
  // Indexed by row below, so it needs an entry for each row of kMainRows. The empty and the long
  // title show the field's two extremes.
  const char* titles[] = {"朝のミーティング", "昼休み", "", "長いタイトルがここに入ります", "薬"};
  for (std::size_t r = 0; r < main::kMainRows.size(); ++r) {
    const main::MainRowIds& row = main::kMainRows[r];
    window.SetText(row.title, titles[r]);
    window.SetText(row.modeWord, r % 2 == 0 ? "時刻" : "時間");
    window.SetText(row.hours, std::to_string(7 + r));
    window.SetText(row.minutes, "30");
    window.SetText(row.seconds, "0");
    window.SetProgressRange(row.bar, 0, 100);
    // Each bar stands 20 further than the one above: row 0 is empty, row 3 is at 60 of 100.
    window.SetProgressPos(row.bar, static_cast<int>(20 * r));
  }
  window.SetText(main::kEntryTitle, "お湯");
  window.SetText(main::kEntryHours, "23");
  window.SetText(main::kEntryMinutes, "59");
  window.SetText(main::kEntrySeconds, "59");
  window.SetCheck(main::kClockTimeRadio, tavrin::platform::BST_CHECKED);
  window.SetText(main::kStatusLine, "スタートしました。");
  window.SetText(main::kNextHours, "12");
  window.SetText(main::kNextMinutes, "34");
  window.SetText(main::kNextSeconds, "56");
}

void FillEditor(QtWindow& window) {
  namespace edit = tavrin::ids::edit;
  for (const edit::EditRowIds& row : edit::kEditRows) {
    window.SetText(row.title, "タイトル");
    window.SetText(row.hours, "23");
    window.SetText(row.minutes, "59");
    window.SetText(row.seconds, "59");
    window.SetCheck(row.clock, tavrin::platform::BST_CHECKED);
    window.SetCheck(row.use, tavrin::platform::BST_CHECKED);
  }
}

void FillList(QtWindow& window) {
  window.ListInsert(tavrin::ids::list::kTimerList, -1, "お湯    時刻 7：30：0");
  window.ListInsert(tavrin::ids::list::kTimerList, -1, "洗濯    時間 0：45：0");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  // Read before the platform gets argc and argv, because a Qt application removes the options it
  // recognises from them.
  const QString output = QString::fromLocal8Bit(argv[1]);
  tavrin::qt::QtPlatform platform(argc, argv);
  tavrin::platform::InstallPlatform(&platform);
  tavrin::platform::InstallIconResources(tavrin::resources::IconResources());
  QDir folder(output);
  // mkpath also makes missing parent folders, and succeeds when the folder exists already.
  if (!folder.mkpath(".")) return 1;

  struct Screen {
    const char* name;
    const DialogTemplate& (*tmpl)();
    void (*fill)(QtWindow&);
  };
  const Screen screens[] = {
      {"about_100", &tavrin::resources::AboutDialogTemplate, nullptr},
      {"main_102", &tavrin::resources::MainDialogTemplate, &FillMainWindow},
      {"standard_edit_129", &tavrin::resources::StandardEditDialogTemplate, &FillEditor},
      {"simple_list_130", &tavrin::resources::SimpleListDialogTemplate, &FillList},
  };
  bool ok = true;
  NoEvents events;
  for (const Screen& screen : screens) {
    auto window = platform.CreateDialogWindow(screen.tmpl(), events, nullptr);
    auto& qtWindow = static_cast<QtWindow&>(*window);
    qtWindow.SetIcon({tavrin::ids::kAppIcon}, true);
    qtWindow.Widget()->show();
    // show() only queues much of the work; the pending events must run before the grab for the
    // window to be laid out.
    QApplication::processEvents();
    // Save stands left of && so that it runs even after an earlier failure; the other way round,
    // one failure would skip the remaining pictures.
    ok = Save(*qtWindow.Widget(), folder, screen.name) && ok;
    if (screen.fill != nullptr) {
      screen.fill(qtWindow);
      QApplication::processEvents();
      ok = Save(*qtWindow.Widget(), folder, (std::string(screen.name) + "_filled").c_str()) && ok;
    }
    qtWindow.Widget()->hide();
  }

  // Queued before MessageBox blocks, so it runs inside the box's modal loop. The click on the last
  // button ends that loop; without it the program would wait for a user.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box != nullptr) {
      ok = Save(*box, folder, "question_box") && ok;
      static_cast<QMessageBox*>(box)->buttons().back()->click();
    }
  });
  platform.MessageBox(nullptr, "データが変更されています。保存しますか?",
                      platform.ApplicationName(),
                      tavrin::platform::MB_YESNOCANCEL | tavrin::platform::MB_ICONEXCLAMATION);
  // The platform is a local of main, so the installed pointer is cleared before the object goes.
  tavrin::platform::InstallPlatform(nullptr);
  return ok ? 0 : 1;
}
