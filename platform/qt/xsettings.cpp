// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/xsettings.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <optional>

namespace tavrin::qt {
namespace {

// Fetches the desktop's settings from the X server and picks out the two that concern sound.
// ReadDesktopSoundSettings calls ReadXSettings, which finds the window owning the screen's
// settings selection and hands that window's property to ParseXSettings. The parser walks the
// bytes through Reader, whose position moves forward only when a read succeeds. Nothing is cached,
// so each call asks the server anew and waits for its replies.
constexpr char kEnableEventSounds[] = "Net/EnableEventSounds";
constexpr char kSoundThemeName[] = "Net/SoundThemeName";
constexpr std::uint8_t kIntegerSetting = 0;
constexpr std::uint8_t kStringSetting = 1;
constexpr std::uint8_t kColorSetting = 2;
constexpr std::uint32_t kMaxPropertyWords = 64 * 1024;  // 256 kB, far beyond any desktop's

// Reads the property's fields in the byte order it names.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Any first byte other than 'B' is read as little-endian.
  bool BigEndian() const { return !bytes_.empty() && bytes_[0] == 'B'; }
  bool Skip(std::size_t n) {
    // at_ never passes the end, so this subtraction cannot wrap, whereas at_ + n could.
    if (bytes_.size() - at_ < n) return false;
    at_ += n;
    return true;
  }
  std::optional<std::uint32_t> Card(std::size_t width) {
    if (bytes_.size() - at_ < width) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      // Takes the most significant byte first in either order: bytes 01 02 give 0x0102 when
      // big-endian and 0x0201 when little-endian.
      const std::uint32_t byte = bytes_[at_ + (BigEndian() ? i : width - 1 - i)];
      value = value << 8 | byte;
    }
    at_ += width;
    return value;
  }
  std::optional<std::string> Text(std::size_t length) {
    // Texts are padded to a multiple of four: length 5 takes up 8 bytes, length 8 stays 8.
    const std::size_t padded = (length + 3) / 4 * 4;
    // The first test also catches a length so large that rounding it up would wrap to a small
    // number.
    if (length > bytes_.size() || bytes_.size() - at_ < padded) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += padded;
    return text;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

struct FreeReply {
  // xcb allocates replies with malloc, so they need free, not delete.
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
      nullptr));
  // The request creates a missing atom, so NONE here means that the request itself failed.
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::map<std::string, XSettingValue> ReadXSettings() {
  // Null when Qt runs on a platform other than X11, which ends in an empty map.
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return {};
  // The screen of DISPLAY ("host:display.screen"), 0 when it names none.
  const QString display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
  // "host:10.1" leaves "10.1" after the colon and so gives screen 1; ":0" has no part after a dot,
  // and the empty text converts to 0.
  const int screen = display.mid(display.lastIndexOf(u':') + 1).section(u'.', 1).toInt();
  const xcb_atom_t selection = Atom(connection, "_XSETTINGS_S" + std::to_string(screen));
  const xcb_atom_t property = Atom(connection, "_XSETTINGS_SETTINGS");
  if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE) return {};
  std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> owner(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), nullptr));
  if (!owner || owner->owner == XCB_WINDOW_NONE) return {};  // no settings manager
  std::unique_ptr<xcb_get_property_reply_t, FreeReply> value(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, owner->owner, property, property, 0, kMaxPropertyWords),
      nullptr));
  // A property that does not exist comes back with format 0, so it ends here too.
  if (!value || value->format != 8) return {};
  // Points into the reply's own buffer, so value must outlive the parsing; the map holds copies.
  const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(value.get()));
  return ParseXSettings(
      {data, static_cast<std::size_t>(xcb_get_property_value_length(value.get()))});
}

}  // namespace

std::map<std::string, XSettingValue> ParseXSettings(std::span<const std::uint8_t> bytes) {
  std::map<std::string, XSettingValue> settings;
  Reader in(bytes);
  if (!in.Skip(4) || !in.Card(4)) return settings;  // byte order, padding, serial
  const std::optional<std::uint32_t> count = in.Card(4);
  // A huge count does no harm to the running time: each entry uses at least 8 bytes or ends the
  // loop.
  for (std::uint32_t i = 0; count && i < *count; ++i) {
    const std::optional<std::uint32_t> type = in.Card(1);
    if (!type || !in.Skip(1)) break;
    const std::optional<std::uint32_t> nameLength = in.Card(2);
    if (!nameLength) break;
    const std::optional<std::string> name = in.Text(*nameLength);
    if (!name || !in.Card(4)) break;  // the last change's serial
    if (*type == kIntegerSetting) {
      const std::optional<std::uint32_t> value = in.Card(4);
      if (!value) break;
      // The unsigned field is reinterpreted as signed: 0xFFFFFFFF becomes -1. A repeated name
      // keeps its last value.
      settings[*name] = static_cast<std::int32_t>(*value);
    } else if (*type == kStringSetting) {
      const std::optional<std::uint32_t> length = in.Card(4);
      const std::optional<std::string> value = length ? in.Text(*length) : std::nullopt;
      if (!value) break;
      settings[*name] = *value;
    } else if (*type == kColorSetting) {
      // The colour's bytes must still be consumed, or the next entry would be read from the wrong
      // place.
      if (!in.Skip(8)) break;
    } else {
      break;  // a kind the protocol does not know: nothing after it can be read
    }
  }
  return settings;
}

DesktopSoundSettings ReadDesktopSoundSettings() {
  const std::map<std::string, XSettingValue> settings = ReadXSettings();
  DesktopSoundSettings sound;
  if (auto it = settings.find(kEnableEventSounds); it != settings.end()) {
    // A value of the wrong type leaves the default in place; any nonzero integer counts as on.
    if (const auto* on = std::get_if<std::int32_t>(&it->second)) sound.eventSounds = *on != 0;
  }
  if (auto it = settings.find(kSoundThemeName); it != settings.end()) {
    if (const auto* name = std::get_if<std::string>(&it->second)) sound.themeName = *name;
  }
  return sound;
}

}  // namespace tavrin::qt
