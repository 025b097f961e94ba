// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the desktop's settings from an XSETTINGS property: integers and strings in either byte
// order, colours skipped, and a property cut short read up to the cut.
#include "platform/qt/xsettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrin::qt::test {
namespace {

// Writes a property as a settings manager does.
class Property {
 public:
  explicit Property(bool bigEndian) : big_(bigEndian) {
    // The header takes 12 bytes: the byte order mark with three unused bytes, the serial, and a
    // setting count that starts at 0 and is rewritten by Head().
    bytes_ = {static_cast<std::uint8_t>(big_ ? 'B' : 'l'), 0, 0, 0};
    Card(7, 4);  // serial
    countAt_ = bytes_.size();
    Card(0, 4);
  }
  Property& Int(const std::string& name, std::int32_t value) {
    Head(0, name);
    // The cast keeps the bit pattern, so -1 is written as four 0xff bytes.
    Card(static_cast<std::uint32_t>(value), 4);
    return *this;
  }
  Property& String(const std::string& name, const std::string& value) {
    Head(1, name);
    // The length is that of the text alone; the padding Text() adds is not counted.
    Card(static_cast<std::uint32_t>(value.size()), 4);
    Text(value);
    return *this;
  }
  Property& Color(const std::string& name) {
    Head(2, name);
    // Four 16-bit channels make 8 bytes, so the next setting starts on a multiple of four without
    // padding.
    for (int i = 0; i < 4; ++i) Card(0xffff, 2);
    return *this;
  }
  std::vector<std::uint8_t> Bytes() const { return bytes_; }

 private:
  void Head(std::uint8_t type, const std::string& name) {
    bytes_.push_back(type);
    bytes_.push_back(0);
    Card(static_cast<std::uint32_t>(name.size()), 2);
    Text(name);
    Card(1, 4);  // serial of the last change
    ++count_;
    // Rewrites the count in place, in the chosen byte order, so the property is complete after
    // every added setting.
    for (int i = 0; i < 4; ++i) {
      const int shift = 8 * (big_ ? 3 - i : i);
      bytes_[countAt_ + i] = static_cast<std::uint8_t>(count_ >> shift);
    }
  }
  // Appends the low width bytes of value: 7 in four bytes gives 0 0 0 7 in big endian and 7 0 0 0
  // in little endian.
  void Card(std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
      const int shift = 8 * (big_ ? width - 1 - i : i);
      bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  // Pads to a multiple of four of the whole buffer, which equals padding the text because each
  // text starts on such a boundary: "ocean" gets three zero bytes.
  void Text(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }

  bool big_;
  std::vector<std::uint8_t> bytes_;
  std::size_t countAt_ = 0;
  std::uint32_t count_ = 0;
};

TEST(XSettingsTest, ReadsIntegersAndStringsInEitherByteOrderAndSkipsColours) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "big endian" : "little endian");
    // The colour stands before other settings on purpose: skipping it by a wrong size would garble
    // the string and the integer after it.
    const std::vector<std::uint8_t> bytes = Property(big)
                                                .Int("Net/EnableEventSounds", 0)
                                                .Color("Gtk/Colour")
                                                .String("Net/SoundThemeName", "freedesktop")
                                                .Int("Xft/DPI", -1)
                                                .Bytes();
    const auto settings = ParseXSettings(bytes);
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(std::get<std::int32_t>(settings.at("Net/EnableEventSounds")), 0);
    EXPECT_EQ(std::get<std::string>(settings.at("Net/SoundThemeName")), "freedesktop");
    EXPECT_EQ(std::get<std::int32_t>(settings.at("Xft/DPI")), -1);
  }
}

TEST(XSettingsTest, APropertyCutShortGivesWhatCameBeforeTheCut) {
  const std::vector<std::uint8_t> whole =
      Property(false).Int("Net/EnableEventSounds", 1).String("Net/SoundThemeName", "ocean").Bytes();
  // Tries every proper prefix, the empty one included. The first setting ends at byte 48 and the
  // whole is 88 bytes long; even cuts at 85 to 87, which lose only padding after "ocean", must not
  // yield the second setting.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    const std::vector<std::uint8_t> part(whole.begin(), whole.begin() + cut);
    const auto settings = ParseXSettings(part);
    EXPECT_LE(settings.size(), 1u) << cut;
    if (!settings.empty()) {
      EXPECT_TRUE(settings.contains("Net/EnableEventSounds")) << cut;
    }
  }
  // The uncut property gives both, so the limit of one above is due to the cut.
  EXPECT_EQ(ParseXSettings(whole).size(), 2u);
}

}  // namespace
}  // namespace tavrin::qt::test
