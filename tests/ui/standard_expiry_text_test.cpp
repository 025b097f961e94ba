// SPDX-License-Identifier: GPL-3.0-or-later
// The expiry alert's text, byte for byte, as both timer panels show it, and its desktop
// notification: the title as the summary, the rest as the body.
#include <gtest/gtest.h>

#include <string>

#include "ui/expiry_text.h"

namespace tavrin {
namespace {

struct AlertCase {
  TimerMode mode;
  std::string title;  // UTF-8
  std::int32_t setting;
  std::string expected;
  std::string summary;
  std::string body;
};

TEST(StandardExpiryTextTest, NamesTheModeTheTitleAndTheSettingSplitIntoParts) {
  const AlertCase cases[] = {
      {TimerMode::Duration, "お茶", 300,
       "***時間のタイマー***\n\nお茶\n0 ： 5 ： 0 が終了しました。", "お茶",
       "***時間のタイマー***\n0 ： 5 ： 0 が終了しました。"},
      {TimerMode::ClockTime, "起床", 7 * 3600 + 30 * 60 + 5,
       "***時刻のタイマー***\n\n起床\n7 ： 30 ： 5 が終了しました。", "起床",
       "***時刻のタイマー***\n7 ： 30 ： 5 が終了しました。"},
      // No title: the heading names the notification.
      {TimerMode::Duration, "", 0, "***時間のタイマー***\n\n\n0 ： 0 ： 0 が終了しました。",
       "***時間のタイマー***", "0 ： 0 ： 0 が終了しました。"},
      // Hours are not reduced to a day.
      {TimerMode::Duration, "x", 2147483647,
       "***時間のタイマー***\n\nx\n596523 ： 14 ： 7 が終了しました。", "x",
       "***時間のタイマー***\n596523 ： 14 ： 7 が終了しました。"},
      // The title is plain text, never markup.
      {TimerMode::ClockTime, "<b>%s%d</b>", 59,
       "***時刻のタイマー***\n\n<b>%s%d</b>\n0 ： 0 ： 59 が終了しました。", "<b>%s%d</b>",
       "***時刻のタイマー***\n0 ： 0 ： 59 が終了しました。"},
  };
  for (const AlertCase& c : cases) {
    const ExpiryAlert alert = MakeExpiryAlert(c.mode, *Cp932Text::FromUtf8(c.title), c.setting);
    EXPECT_EQ(alert.text, c.expected) << c.title;
    EXPECT_EQ(alert.notice.summary, c.summary) << c.title;
    EXPECT_EQ(alert.notice.body, c.body) << c.title;
  }
}

TEST(StandardExpiryTextTest, ATitleWhoseBytesDoNotDecodeShowsReplacementCharacters) {
  const Cp932Text broken = Cp932Text::FromBytes("a\x81");  // a lead byte without its trail
  EXPECT_EQ(MakeExpiryAlert(TimerMode::Duration, broken, 1).text,
            "***時間のタイマー***\n\na\xEF\xBF\xBD\n0 ： 0 ： 1 が終了しました。");
}

}  // namespace
}  // namespace tavrin
