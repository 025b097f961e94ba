// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's sound settings as X11 desktops publish them (the XSETTINGS protocol, kept by
// the settings manager of GNOME, Xfce, MATE and the GTK settings of Plasma): whether event
// sounds are on and the sound theme's name. Read when a sound is about to play, so a change in
// the desktop's settings counts from the next alert. Without X11 or a settings manager the
// defaults hold: sounds on, the default theme.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <variant>

namespace tavrin::qt {

struct DesktopSoundSettings {
  bool eventSounds = true;
  std::string themeName;  // empty: the default theme
};

DesktopSoundSettings ReadDesktopSoundSettings();

// The integer and string settings of an _XSETTINGS_SETTINGS property; colours are skipped. A
// property cut short gives the settings read up to the cut.
using XSettingValue = std::variant<std::int32_t, std::string>;
std::map<std::string, XSettingValue> ParseXSettings(std::span<const std::uint8_t> bytes);

}  // namespace tavrin::qt
