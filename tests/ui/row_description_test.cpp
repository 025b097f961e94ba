// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of the standard rows' Start/Stop buttons, which all read the same: the
// row and its timer, from start-up on and after every change the editor makes.
#include <string>

#include "standard_support.h"

namespace tavrin::test::standard_ui {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> ButtonDescriptions(const SimWindow& w) {
  std::vector<std::string> descriptions;
  for (const mainids::MainRowIds& row : mainids::kMainRows) {
    descriptions.push_back(w.AccessibleDescription(row.startStop));
  }
  return descriptions;
}

using RowDescriptionTest = StandardTest;

TEST_F(RowDescriptionTest, SayTheRowTitleModeAndSettingFromStartUp) {
  records[0] = InUse(TimerMode::Duration, 3 * 60, "お茶");
  records[2] = InUse(TimerMode::ClockTime, 7 * 3600 + 30 * 60, "起床");
  records[3] = InUse(TimerMode::Duration, 3600 + 2 * 60 + 3, "");  // no title, no comma
  Start([&](SimWindow& w) {
    EXPECT_THAT(ButtonDescriptions(w),
                ElementsAre("標準タイマー1: お茶, 時間 0時間3分0秒", "標準タイマー2: 未設定",
                            "標準タイマー3: 起床, 時刻 7時30分0秒",
                            "標準タイマー4: 時間 1時間2分3秒", "標準タイマー5: 未設定"));
    Quit(w);
  });
}

TEST_F(RowDescriptionTest, FollowTheEditorAndStayThroughARun) {
  records[0] = InUse(TimerMode::Duration, 5, "tea");
  Start([&](SimWindow& w) {
    Edit(w, [&](SimWindow& e) {
      e.Type(EditRow(1).title, "abc");
      e.Click(EditRow(1).duration);
      e.Type(EditRow(1).minutes, "3");
      e.Click(EditRow(1).use);
      e.Click(EditRow(0).notUse);
      e.Click(editids::kOk);
    });
    EXPECT_EQ(ButtonDescriptions(w)[0], "標準タイマー1: 未設定");
    EXPECT_EQ(ButtonDescriptions(w)[1], "標準タイマー2: abc, 時間 0時間3分0秒");

    // Cancel rewrites the rows too; the descriptions say the same.
    Edit(w, [](SimWindow& e) { e.Click(editids::kCancel); });
    EXPECT_EQ(ButtonDescriptions(w)[1], "標準タイマー2: abc, 時間 0時間3分0秒");

    // A running row is still the same timer: its button says ストップ, its description stays.
    w.Click(MainRow(1).startStop);
    EXPECT_EQ(w.GetText(MainRow(1).startStop), texts::kStopLabel);
    EXPECT_EQ(ButtonDescriptions(w)[1], "標準タイマー2: abc, 時間 0時間3分0秒");
    ExpectBox("タイマー No.2 をストップします。");
    w.Click(MainRow(1).startStop);
    ExpectBox(texts::kSaveQuestion, IDNO);
    Quit(w);
  });
}

}  // namespace
}  // namespace tavrin::test::standard_ui
