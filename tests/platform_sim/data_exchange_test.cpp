// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "test_dialog.h"

namespace tavrin::test {
namespace {

using ::testing::ElementsAre;

TEST(ParseWholeNumberTest, AcceptsOnlyWholeNumbersThatFit) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  };
  // Blanks around the digits and a leading sign are accepted. 2147483647 is the largest 32-bit
  // value, so 2147483648 must be refused rather than wrapped.
  for (const Case& c :
       {Case{"0", true, 0}, Case{"42", true, 42}, Case{" 7 ", true, 7}, Case{"-3", true, -3},
        Case{"+5", true, 5}, Case{"2147483647", true, 2147483647}, Case{"2147483648", false, 0},
        Case{"", false, 0}, Case{" ", false, 0}, Case{"1x", false, 0}, Case{"1.5", false, 0},
        Case{"--1", false, 0}}) {
    std::int32_t value = 0;
    EXPECT_EQ(platform::ParseWholeNumber(c.text, value), c.ok) << '"' << c.text << '"';
    // After a refusal only the return value is checked, so the test promises nothing about what
    // the output then holds.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

using DataExchangeTest = SimTest;

TEST_F(DataExchangeTest, ReadingStopsAtTheFirstEntryThatHoldsNoWholeNumber) {
  TestDialog dialog;
  bool result = true;
  Run(dialog, [&](sim::SimModal& m) {
    sim::SimWindow& w = m.Window();
    w.Type(kFirstNumber, "");
    w.Type(kSecondNumber, "9");
    w.Type(kTitle, "abc");
    // Differs from the 9 typed above, so finding 1 afterwards proves that the read stopped before
    // this member.
    dialog.second = 1;
    // Set up before the read, because the message box opens and is answered inside UpdateData.
    sim.ExpectModal([&](sim::SimModal& box) {
      EXPECT_EQ(box.Text(), "整数を入力してください。");
      box.Press(IDOK);
    });
    result = dialog.UpdateData(true);
    EXPECT_EQ(w.Focus(), kFirstNumber);
    // Cancel closes without reading; OK would fail on the empty entry again.
    w.Click(IDCANCEL);
  });
  EXPECT_FALSE(result);
  // That member and the later ones keep their values.
  EXPECT_EQ(dialog.first, 0);
  EXPECT_EQ(dialog.second, 1);
  EXPECT_TRUE(dialog.title.empty());
}

TEST_F(DataExchangeTest, OkReadsTheMembersAndAFailedReadKeepsTheDialogOpen) {
  TestDialog dialog;
  const int result = Run(dialog, [&](sim::SimModal& m) {
    sim::SimWindow& w = m.Window();
    w.Type(kFirstNumber, "");
    sim.AnswerNextBox(IDOK);
    w.Click(IDOK);
    EXPECT_FALSE(m.Closed());
    w.Type(kFirstNumber, "12");
    w.Type(kTitle, "タイマー");
    w.Click(IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.first, 12);
  EXPECT_EQ(dialog.title.ToUtf8(), "タイマー");
  // Four characters at two bytes each in CP932; in UTF-8 they would take 12.
  EXPECT_EQ(dialog.title.ByteLength(), 8u);
}

TEST_F(DataExchangeTest, AnUntouchedTitleKeepsBytesThatCouldNotBeShown) {
  TestDialog dialog;
  // The pieces are joined separately because B is a hex digit and would be swallowed by a
  // preceding \x escape in one literal.
  const std::string stored = std::string("A") + '\x81' + '\x7f' + "B";  // not a valid pair
  dialog.title = Cp932Text::FromBytes(stored);
  Run(dialog, [&](sim::SimModal& m) {
    EXPECT_EQ(m.Window().GetText(kTitle), dialog.title.ToUtf8());
    m.Window().Click(IDOK);
  });
  EXPECT_EQ(dialog.title.Bytes(), stored);
}

}  // namespace
}  // namespace tavrin::test
