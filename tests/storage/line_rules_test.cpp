// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/cp932.h"
#include "storage/timer_file_format.h"

namespace tavrin {
namespace {

// Feeds single lines to the parsers of the timer file and compares the results with tables of
// expected values. A line loses its first three bytes to reach the title, while the mode and the
// in-use mark are judged by how the line ends and the setting is read backwards from its end. None
// of the rows expects an error: a line that does not fit gives an empty title, Duration, 0 or not
// in use.
TEST(LineRulesTest, TitleIsTheTextAfterTheKey) {
  struct Case {
    std::string_view line;
    std::string_view title;
  };
  const Case cases[] = {
      {"Aa=", ""},
      {"Aa=x", "x"},
      {"Aa=会議", "会議"},
      {"Aa", ""},
      {"", ""},
      {"Zq:title", "title"},  // the key is three bytes, whatever they are
      {"Aa= spaced ", " spaced "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripFieldPrefix(c.line), c.title) << c.line;
  }
}

TEST(LineRulesTest, ModeIsClockTimeOnlyWhenItEndsIn111) {
  struct Case {
    std::string_view line;
    TimerMode mode;
  };
  const Case cases[] = {
      {"Ab=111", TimerMode::ClockTime}, {"Ab=1111", TimerMode::ClockTime},
      {"111", TimerMode::ClockTime},    {"Ab=222", TimerMode::Duration},
      {"Ab=0", TimerMode::Duration},    {"Ab=", TimerMode::Duration},
      {"11", TimerMode::Duration},      {"Ab=111 ", TimerMode::Duration},
      {"", TimerMode::Duration},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseModeValue(c.line), c.mode) << c.line;
  }
}

TEST(LineRulesTest, SettingIsReadDigitByDigitFromTheEnd) {
  struct Case {
    std::string_view line;
    std::int32_t setting;
  };
  // Position counts, not only digits. In "1x2" the 2 gives 2, the x fills the tens with nothing
  // and the 1 gives 100, hence 102. In "12 " the space takes the units, hence 120.
  const Case cases[] = {
      {"Ac=3600", 3600},
      {"Ac=0", 0},
      {"Ac=", 0},
      {"Ac", 0},
      {"Ac=060", 0},  // a leading zero makes the whole value 0
      {"Ac=-5", 5},
      {"Ac=1x2", 102},  // every byte takes a position
      {"Ac= 12", 12},
      {"Ac=86399", 86399},
      {"Ac=12 ", 120},
      {"Ac=2147483647", 2147483647},
      {"Ac=1000000000", 1000000000},
      // Beyond 32 bits: clamped.
      {"Ac=2147483648", 2147483647},
      {"Ac=9999999999", 2147483647},
      {"Ac=99999999999999999999999999999999", 2147483647},
      // Bytes far from the end count only when they are digits 1 to 9.
      {"Ac=x0000000000005", 5},
      {"Ac=-000000000000000000000000000000007", 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSettingValue(c.line), c.setting) << c.line;
  }
}

TEST(LineRulesTest, InUseOnlyWhenItEndsInUpperCaseTrue) {
  struct Case {
    std::string_view line;
    std::int32_t inUse;
  };
  // Only the last four bytes decide, so NOTTRUE counts as in use, while a trailing space or a
  // shorter line does not.
  const Case cases[] = {
      {"Ad=TRUE", 1}, {"TRUE", 1}, {"Ad=NOTTRUE", 1}, {"Ad=FALSE", 0}, {"Ad=true", 0},
      {"Ad=", 0},     {"RUE", 0},  {"Ad=TRUE ", 0},   {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseInUseValue(c.line), c.inUse) << c.line;
  }
}

TEST(LineRulesTest, SecondHeaderLineIsTheCodePageFormOfItsText) {
  const auto expected = Cp932Text::FromUtf8("---覗いちゃダメよ～---");
  // Stops here if the text has no code page form, since the next line reads the optional.
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(kTimerFileHeaderLine2, expected->Bytes());
}

}  // namespace
}  // namespace tavrin
