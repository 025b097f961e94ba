// SPDX-License-Identifier: GPL-3.0-or-later
// Stops the text cursor's blinking after a while without typing, as GTK does, and lets it blink
// again at the next key press, click or focus change. A focused line edit otherwise wakes the
// program several times a second for as long as it has the focus. The setting is application
// wide: Qt's line edits read the cursor flash time whenever it changes.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace tavrin::qt {

inline constexpr std::chrono::milliseconds kBlinkIdleTimeout{10000};

class CursorBlinkLimiter : public QObject {
 public:
  // Watches the application's input; idle is how long the cursor blinks without input.
  explicit CursorBlinkLimiter(std::chrono::milliseconds idle = kBlinkIdleTimeout);
  ~CursorBlinkLimiter() override;  // the cursor blinks as the desktop wants again

  bool Stopped() const { return stopped_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Resume();
  void Stop();

  QTimer idle_;
  int flashTime_ = 0;  // the desktop's cursor flash time
  bool stopped_ = false;
};

}  // namespace tavrin::qt
