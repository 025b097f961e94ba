// SPDX-License-Identifier: GPL-3.0-or-later
// How a window looks and what it costs while idle: the flashed look and its end on activation, the
// window icon, painting while minimized, and the cursor blink that stops after a while without
// typing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include "platform/qt/blink_limiter.h"
#include "platform/qt/icons.h"
#include "resources/resource_ids.h"
#include "tests/qt/qt_test_support.h"

namespace tavrin::qt::test {
namespace {

// The fixture gives each test a shown and active probe window, and the tests judge it from
// outside: by pixels grabbed from the widget, by counted Qt events and by the window's own state
// queries. Results that arrive through the event loop are waited for with the spinning helpers,
// while state that must change at once is checked right after the call. The minimized case builds
// its own window, since it needs a template without controls.
class WindowLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = MakeWindow(ProbeTemplate(), events_);
    ShowAndActivate(*window_);
  }
  // What the background looks like in the corner, where no control lies.
  QColor Background() const { return window_->Widget()->grab().toImage().pixelColor(1, 1); }

  // Declared before window_, which is given a reference to it: members are destroyed in reverse
  // order, so the window goes while its event receiver still exists.
  RecordingEvents events_;
  std::unique_ptr<QtWindow> window_;
};

TEST_F(WindowLookTest, FlashTogglesAClearlyDifferentLook) {
  const QColor normal = Background();
  window_->Flash(true);
  EXPECT_TRUE(window_->IsFlashed());
  EXPECT_NE(Background(), normal);
  // The controls keep their own colours: no palette is pushed down to them.
  EXPECT_FALSE(window_->Widget()->testAttribute(Qt::WA_SetPalette));
  window_->Flash(true);  // on stays on
  EXPECT_TRUE(window_->IsFlashed());
  window_->Flash(false);
  EXPECT_FALSE(window_->IsFlashed());
  EXPECT_EQ(Background(), normal);
}

TEST_F(WindowLookTest, AToggleRepaintsTheWindowsEdgeAndNoControl) {
  SpinFor(100ms);  // the first paint is over
  // Counting starts only after the first paint, so the numbers below come from the toggles alone.
  EventCounter window(QEvent::Paint), controls(QEvent::Paint);
  window.Watch(window_->Widget());
  controls.Watch(window_->Control(probe::kApply));
  controls.Watch(window_->Control(probe::kList));
  for (const bool on : {true, false, true, false}) {
    window_->Flash(on);
    // Lets the paint of this toggle arrive before the next one. Qt merges updates that are still
    // pending, so four toggles in a row could otherwise end in fewer than four paint events.
    SpinFor(30ms);
  }
  EXPECT_EQ(window.count, 4);
  EXPECT_EQ(controls.count, 0);
}

TEST_F(WindowLookTest, FlashedLookEndsWhenTheWindowIsActivatedAgain) {
  RecordingEvents otherEvents;
  // A second window has to take the activation first; activating a window that is already active
  // would change nothing.
  auto other = MakeWindow(ProbeTemplate(), otherEvents);
  ShowAndActivate(*other);
  ASSERT_FALSE(window_->Widget()->isActiveWindow());
  window_->Flash(true);
  EXPECT_TRUE(window_->IsFlashed());
  other->Widget()->hide();
  ShowAndActivate(*window_);
  EXPECT_TRUE(SpinUntil([this] { return !window_->IsFlashed(); }));
}

TEST_F(WindowLookTest, WindowIconHoldsEverySizeTheDesktopAsksFor) {
  window_->SetIcon({ids::kAppIcon}, true);
  window_->SetIcon({ids::kAppIcon}, false);
  const QList<QSize> sizes = window_->Widget()->windowIcon().availableSizes();
  for (int size : kWindowIconSizes) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

TEST(MinimizedPaintTest, MinimizedWindowPaintsWhatItsHandlerDraws) {
  static constexpr platform::DialogTemplate kEmpty{
      903,
      "空",
      {0, 0, 60, 40},
      "ＭＳ Ｐゴシック",
      9,
      platform::kCaption | platform::kSystemMenu | platform::kMinimizeBox,
      0,
      {}};
  RecordingEvents events;
  auto window = MakeWindow(kEmpty, events);
  ShowAndActivate(*window);
  EXPECT_EQ(window->SystemIconWidth(), 32);
  EXPECT_EQ(window->SystemIconHeight(), 32);
  // The client area is the whole widget, without the frame the desktop adds.
  const platform::PixelRect client = window->ClientRect();
  EXPECT_EQ(client.Width(), window->Widget()->width());
  EXPECT_EQ(client.Height(), window->Widget()->height());
  window->DrawIcon(0, 0, {ids::kAppIcon});  // outside painting: nothing happens
  EXPECT_EQ(events.paints, 0) << "a window that is not minimized paints as usual";

  // Set only now, so the outside call above and this drawing from within the paint handler stay
  // separate cases.
  events.onPaint = [&] { window->DrawIcon(10, 10, {ids::kAppIcon}); };
  window->Widget()->showMinimized();
  ASSERT_TRUE(window->IsIconic());
  // grab() renders the widget at once, so the handler runs although the desktop may send no paint
  // to a minimized window.
  const QImage painted = window->Widget()->grab().toImage();
  window->Widget()->showNormal();
  EXPECT_GE(events.paints, 1);
  const QImage icon = IconPixmap(ids::kAppIcon, kLargeIconSize).toImage();
  // Finds the first fully opaque pixel, row by row. A translucent one would blend with the
  // background and not compare equal to the icon's own colour.
  const QPoint opaque = [&] {
    for (int y = 0; y < icon.height(); ++y) {
      for (int x = 0; x < icon.width(); ++x) {
        if (icon.pixelColor(x, y).alpha() == 255) return QPoint(x, y);
      }
    }
    return QPoint(0, 0);
  }();
  // The icon was drawn at (10, 10), so its pixel (3, 2), for example, is looked up at (13, 12) in
  // the grabbed image.
  EXPECT_EQ(painted.pixelColor(opaque + QPoint(10, 10)), icon.pixelColor(opaque));
}

TEST_F(WindowLookTest, CursorStopsBlinkingAfterAWhileWithoutTypingAndBlinksAgainOnTyping) {
  auto* title = qobject_cast<QLineEdit*>(window_->Control(probe::kTitle));
  title->setFocus();
  QTest::keyClick(title, Qt::Key_A);  // blinking as the desktop wants
  // Read before the limiter exists, because stopping the blink sets this application-wide value to
  // 0. It must be above 0 here, or the later check for 0 would prove nothing.
  const int desktopFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
  ASSERT_GT(desktopFlashTime, 0);

  CursorBlinkLimiter limiter(std::chrono::milliseconds(50));
  // The timer events of the edit's inner parts: its cursor blink.
  EventCounter blinks(QEvent::Timer);
  for (QObject* part : title->children()) blinks.Watch(part);
  ASSERT_TRUE(SpinUntil([&] { return limiter.Stopped(); }));
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
  // Drops the blinks counted while waiting for the stop.
  blinks.count = 0;
  // Longer than a full on and off cycle: with a flash time of 1000 ms this waits 1200 ms, in which
  // a running blink timer would fire about every 500 ms.
  SpinFor(std::chrono::milliseconds(desktopFlashTime + 200));
  EXPECT_EQ(blinks.count, 0) << "a stopped cursor wakes nobody";

  QTest::keyClick(title, Qt::Key_B);
  // No spinning in between: the key press itself must restore the blink before keyClick returns.
  EXPECT_FALSE(limiter.Stopped());
  EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), desktopFlashTime);
  // Both keys reached the field, so the limiter watches typing without swallowing it.
  EXPECT_EQ(window_->GetText(probe::kTitle), "ab");
}

}  // namespace
}  // namespace tavrin::qt::test
