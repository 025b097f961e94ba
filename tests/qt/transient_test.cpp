// SPDX-License-Identifier: GPL-3.0-or-later
// Boxes and dialogs opened over a window: each is a decorated dialog window (never a sheet, which
// Wayland shows without a title bar), a transient child of the window it blocks, and placed over
// it, on every platform; timers of the window below keep firing meanwhile.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <ostream>

#include "resources/dialogs.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

struct SeenWindow {
  Qt::WindowType type = Qt::Widget;
  bool titled = false;
  QWindow* transientParent = nullptr;
  QPoint centre;
};

SeenWindow Look(QWidget* widget) {
  return {widget->windowType(), widget->windowFlags().testFlag(Qt::WindowTitleHint),
          widget->windowHandle() != nullptr ? widget->windowHandle()->transientParent() : nullptr,
          widget->frameGeometry().center()};
}

// Opens the kind of window over owner, looks at it once it shows and once ready() holds, and
// closes it.
using Opener = std::function<SeenWindow(QtWindow& owner, const std::function<bool()>& ready)>;

SeenWindow OpenBox(QtWindow& owner, const std::function<bool()>& ready) {
  SeenWindow seen;
  WhenModalOpens(
      [&](QWidget* box) {
        seen = Look(box);
        BoxButton(box, "OK")->click();
      },
      ready);
  Platform().MessageBox(&owner, "全てのタイマーをスタートします。", "tavrin", platform::MB_OK);
  return seen;
}

SeenWindow OpenDialog(QtWindow& owner, const std::function<bool()>& ready) {
  RecordingEvents events;
  auto editor = MakeWindow(resources::StandardEditDialogTemplate(), events, &owner);
  SeenWindow seen;
  QTimer::singleShot(0, [&] {
    SpinUntil([&] { return editor->Widget()->isVisible() && ready(); });
    seen = Look(editor->Widget());
    editor->EndModal(platform::IDCANCEL);
  });
  editor->RunModal();
  return seen;
}

struct OverCase {
  const char* name;
  Opener open;
};

void PrintTo(const OverCase& c, std::ostream* os) { *os << c.name; }

class OverItsParentTest : public ::testing::TestWithParam<OverCase> {};

TEST_P(OverItsParentTest, IsADecoratedTransientChildPlacedOverIt) {
  RecordingEvents events;
  auto main = MakeWindow(resources::MainDialogTemplate(), events);
  main->Widget()->move(300, 200);  // away from the screen's corner, so placement shows
  ShowAndActivate(*main);
  main->SetTimer(7, 10);

  const SeenWindow seen = GetParam().open(*main, [&] { return events.TimerCount(7) >= 1; });
  main->KillTimer(7);

  EXPECT_EQ(seen.type, Qt::Dialog);
  EXPECT_TRUE(seen.titled);
  EXPECT_EQ(seen.transientParent, main->Widget()->windowHandle());
  EXPECT_TRUE(main->Widget()->frameGeometry().contains(seen.centre))
      << seen.centre.x() << "," << seen.centre.y();
  EXPECT_GE(events.TimerCount(7), 1) << "the window below keeps its timers";
}

INSTANTIATE_TEST_SUITE_P(Kinds, OverItsParentTest,
                         ::testing::Values(OverCase{"MessageBox", &OpenBox},
                                           OverCase{"Dialog", &OpenDialog}),
                         [](const ::testing::TestParamInfo<OverCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavrin::qt::test
