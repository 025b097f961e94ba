#include "platform/qt/icons.h"

#include "resources/icons.h"

namespace tavrin::qt {

QPixmap IconPixmap(int iconId, int size) {
  const std::span<const char* const> xpm = resources::IconXpm(iconId, size);
  if (xpm.empty()) return {};
  return QPixmap(xpm.data());
}

QIcon WindowIcon(int largeIconId, int smallIconId) {
  QIcon icon;
  if (QPixmap large = IconPixmap(largeIconId, kLargeIconSize); !large.isNull()) {
    icon.addPixmap(large);
  }
  if (QPixmap small = IconPixmap(smallIconId, kSmallIconSize); !small.isNull()) {
    icon.addPixmap(small);
  }
  return icon;
}

}  // namespace tavrin::qt
