// The string table and the icon pictures.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "resources/icons.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

namespace tavrin::resources {
namespace {

TEST(StringTable, AboutItemTextByteForByte) {
  // "Tavrin のﾊﾞｰｼﾞｮﾝ情報(&A)..." with half-width katakana.
  EXPECT_EQ(
      LoadString(ids::kAboutItemString),
      "Tavrin \xe3\x81\xae\xef\xbe\x8a\xef\xbe\x9e\xef\xbd\xb0\xef\xbd\xbc\xef\xbe\x9e\xef\xbd"
      "\xae\xef\xbe\x9d\xe6\x83\x85\xe5\xa0\xb1(&A)...");
}

TEST(StringTable, OtherIdsGiveAnEmptyText) {
  for (int id : {0, 100, 102, 128, -101}) EXPECT_TRUE(LoadString(id).empty()) << id;
}

struct XpmHeader {
  int width = 0, height = 0, colours = 0, charsPerPixel = 0;
};

// Checks the XPM lines for consistency and returns the header.
XpmHeader CheckXpm(std::span<const char* const> xpm) {
  XpmHeader h;
  EXPECT_FALSE(xpm.empty());
  if (xpm.empty()) return h;
  EXPECT_EQ(std::sscanf(xpm[0], "%d %d %d %d", &h.width, &h.height, &h.colours, &h.charsPerPixel),
            4);
  EXPECT_EQ(xpm.size(), static_cast<std::size_t>(1 + h.colours + h.height));
  if (xpm.size() != static_cast<std::size_t>(1 + h.colours + h.height)) return h;
  std::map<std::string, bool> transparent;  // colour key -> is the transparent mask
  for (int i = 0; i < h.colours; ++i) {
    const std::string line = xpm[1 + i];
    const std::string key = line.substr(0, h.charsPerPixel);
    EXPECT_FALSE(transparent.count(key)) << "colour key '" << key << "' repeats";
    transparent[key] = line.substr(h.charsPerPixel) == " c None";
  }
  int opaque = 0;
  for (int y = 0; y < h.height; ++y) {
    const std::string row = xpm[1 + h.colours + y];
    EXPECT_EQ(row.size(), static_cast<std::size_t>(h.width * h.charsPerPixel)) << "row " << y;
    for (std::size_t x = 0; x + h.charsPerPixel <= row.size(); x += h.charsPerPixel) {
      const auto colour = transparent.find(row.substr(x, h.charsPerPixel));
      if (colour == transparent.end()) {
        ADD_FAILURE() << "row " << y << " uses an undeclared colour at " << x;
      } else if (!colour->second) {
        ++opaque;
      }
    }
  }
  // A picture, not an empty frame: most of the square is drawn.
  EXPECT_GT(opaque, h.width * h.height / 2);
  return h;
}

TEST(AppIcon, LargeAndSmallPicturesOfAtMostSixteenColours) {
  for (int size : {32, 16}) {
    SCOPED_TRACE(size);
    const XpmHeader h = CheckXpm(IconXpm(ids::kAppIcon, size));
    EXPECT_EQ(h.width, size);
    EXPECT_EQ(h.height, size);
    EXPECT_LE(h.colours, 16);
    EXPECT_EQ(h.charsPerPixel, 1);
  }
}

TEST(AppIcon, UnknownIconsAndSizesGiveNothing) {
  EXPECT_TRUE(IconXpm(ids::kAppIcon, 48).empty());
  EXPECT_TRUE(IconXpm(ids::kAppIcon, 0).empty());
  EXPECT_TRUE(IconXpm(127, 32).empty());
  EXPECT_TRUE(IconXpm(0, 16).empty());
}

}  // namespace
}  // namespace tavrin::resources
