// SPDX-License-Identifier: GPL-3.0-or-later
// The string table and the icon resources.
#include <gtest/gtest.h>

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

// The icon's one picture: an SVG document with a square view box, which every size is drawn from.
TEST(AppIcon, IsOneSquareScalablePicture) {
  ASSERT_EQ(IconResources().size(), 1u);
  platform::InstallIconResources(IconResources());
  const std::string_view picture = platform::IconPicture(ids::kAppIcon);
  platform::InstallIconResources({});
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture.substr(0, 4), "<svg");
  EXPECT_NE(picture.find("viewBox=\"0 0 32 32\""), std::string_view::npos);
  EXPECT_NE(picture.rfind("</svg>"), std::string_view::npos);
}

TEST(AppIcon, OtherIdsHaveNoPicture) {
  platform::InstallIconResources(IconResources());
  for (int id : {0, 127, 129, -128}) EXPECT_TRUE(platform::IconPicture(id).empty()) << id;
  platform::InstallIconResources({});
}

}  // namespace
}  // namespace tavrin::resources
