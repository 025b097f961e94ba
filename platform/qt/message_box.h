// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes: the caption, a plain text, the buttons of the box type (OK; はい/いいえ;
// はい/いいえ/キャンセル) with the warning icon when asked for, and the answer as IDOK, IDCANCEL,
// IDYES or IDNO. Escape answers OK in an OK box and キャンセル in a Yes/No/Cancel box; a Yes/No box
// has no way out but its two buttons. Which window the box stays above is the caller's choice.
#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace tavrin::qt {

inline constexpr char kOkButtonText[] = "OK";
inline constexpr char kYesButtonText[] = "はい(&Y)";
inline constexpr char kNoButtonText[] = "いいえ(&N)";
inline constexpr char kCancelButtonText[] = "キャンセル";
// The view that shows a text too big for the screen, scrolling.
inline constexpr char kLongTextViewName[] = "tavrin_long_text";

// Runs the box modally over parent (nullptr: over every window) and returns the answer. Timer
// events keep flowing while it is open. opened, when given, is told of the box as it opens, so
// that the caller may answer it from elsewhere, as by clicking a button.
int RunMessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type,
                  const std::function<void(QMessageBox&)>& opened = {});

}  // namespace tavrin::qt
