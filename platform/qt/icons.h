// The program's icon resources as Qt images, made from the XPM pictures in resources/. Which icon
// a window or control shows is the template's and the program's business.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace tavrin::qt {

inline constexpr int kLargeIconSize = 32;
inline constexpr int kSmallIconSize = 16;

// The picture of iconId at size pixels square; a null pixmap when there is none.
QPixmap IconPixmap(int iconId, int size);

// Both sizes of iconId in one icon, for window decorations and task bars.
QIcon WindowIcon(int largeIconId, int smallIconId);

}  // namespace tavrin::qt
