// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the framework's UTF-8 strings and Qt's strings, in one place.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tavrin::qt {

inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace tavrin::qt
