// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrin {
namespace {

std::string Bytes(std::string_view utf8) {
  const auto text = Cp932Text::FromUtf8(utf8);
  EXPECT_TRUE(text.has_value()) << utf8;
  return text ? text->Bytes() : std::string();
}

TEST(Cp932TextTest, EncodesTheFileHeaderToItsStoredBytes) {
  // The second header line of the timer file, with the full-width tilde as 81 60.
  EXPECT_EQ(Bytes("---覗いちゃダメよ～---"),
            "---\x94\x60\x82\xA2\x82\xBF\x82\xE1\x83\x5F\x83\x81\x82\xE6\x81\x60---");
}

TEST(Cp932TextTest, CountsBytesOfTheCodePage) {
  struct Case {
    std::string_view utf8;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"ﾊﾞｰｼﾞｮﾝ", 7},  // half-width katakana take one byte each
      {"バージョン", 10},
      {"会議 10:00", 10},
      {"①", 2},  // an NEC special character of the Windows code page
  };
  for (const Case& c : cases) {
    const auto text = Cp932Text::FromUtf8(c.utf8);
    ASSERT_TRUE(text.has_value()) << c.utf8;
    EXPECT_EQ(text->ByteLength(), c.bytes) << c.utf8;
    EXPECT_EQ(text->ToUtf8(), c.utf8);
  }
  EXPECT_EQ(Bytes("ﾊﾞｰｼﾞｮﾝ"), "\xCA\xDE\xB0\xBC\xDE\xAE\xDD");
}

TEST(Cp932TextTest, RefusesWhatTheCodePageCannotHold) {
  for (const std::string_view utf8 : {"😀", "한국어", "é", "a\xFF", "\xE3\x81"}) {
    EXPECT_FALSE(Cp932Text::FromUtf8(utf8).has_value()) << utf8;
    EXPECT_FALSE(IsCp932Representable(utf8)) << utf8;
  }
  EXPECT_TRUE(IsCp932Representable("タイマー ～ No.1"));
  EXPECT_TRUE(IsCp932Representable(""));
}

TEST(Cp932TextTest, ShowsUndecodableBytesAsReplacementAndKeepsThem) {
  struct Case {
    std::string bytes;
    std::string_view utf8;
  };
  const Case cases[] = {
      {"A\x81", "A\uFFFD"},  // a lead byte at the end
      {"\x81\x20"
       "B",
       "\uFFFD B"},  // an ASCII byte after a lead byte stays itself
      {"\xFF"
       "C",
       "\uFFFD"
       "C"},  // never a byte of the code page
      {"\x85\x80"
       "D",
       "\uFFFD"
       "D"},  // an unassigned pair goes as one
      {"\x82\xA0\xFF\x82\xA2", "あ\uFFFDい"},
  };
  for (const Case& c : cases) {
    const Cp932Text text = Cp932Text::FromBytes(c.bytes);
    EXPECT_EQ(text.ToUtf8(), c.utf8);
    EXPECT_EQ(text.Bytes(), c.bytes);
    EXPECT_EQ(text.ByteLength(), c.bytes.size());
  }
}

TEST(Cp932TextTest, ComparesByBytes) {
  EXPECT_EQ(Cp932Text::FromBytes("\x82\xA0"), *Cp932Text::FromUtf8("あ"));
  EXPECT_NE(Cp932Text::FromBytes("a"), Cp932Text::FromBytes("A"));
  EXPECT_TRUE(Cp932Text().empty());
  EXPECT_EQ(Cp932Text(), Cp932Text::FromBytes(""));
}

}  // namespace
}  // namespace tavrin
