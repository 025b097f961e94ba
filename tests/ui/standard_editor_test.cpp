// SPDX-License-Identifier: GPL-3.0-or-later
// The editor of the five standard timers: how it opens, the change check of its number fields,
// validation on OK, what OK and Cancel hand back, and the save on quit that follows an OK.
#include <string>

#include "standard_support.h"

namespace tavrin::test::standard_ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a row of the editor shows: title, hours, minutes, seconds.
std::vector<std::string> EditorRowTexts(const SimWindow& e, int index) {
  const editids::EditRowIds& row = EditRow(index);
  return {e.GetText(row.title), e.GetText(row.hours), e.GetText(row.minutes),
          e.GetText(row.seconds)};
}

// Which radio button of each pair is selected: "時刻"/"時間" and "する"/"しない".
std::vector<std::string> EditorRowChoices(const SimWindow& e, int index) {
  const editids::EditRowIds& row = EditRow(index);
  // Equal states of the two buttons give "both or none", so a pair with neither or both selected
  // fails the comparison instead of passing for one of its options.
  auto pick = [&](int first, int second, const char* a, const char* b) {
    const bool one = e.GetCheck(first) == BST_CHECKED, two = e.GetCheck(second) == BST_CHECKED;
    return one == two ? std::string("both or none") : std::string(one ? a : b);
  };
  return {pick(row.clock, row.duration, "時刻", "時間"),
          pick(row.use, row.notUse, "する", "しない")};
}

// Types one row of the editor as a user would.
void TypeRow(SimWindow& e, int index, std::string_view title, TimerMode mode, std::string_view h,
             std::string_view m, std::string_view s) {
  const editids::EditRowIds& row = EditRow(index);
  e.Type(row.title, title);
  e.Click(mode == TimerMode::ClockTime ? row.clock : row.duration);
  // The numbers are passed as text and typed unchecked, so a caller can enter "60" or "99" and
  // leave the judgement to OK.
  e.Type(row.hours, h);
  e.Type(row.minutes, m);
  e.Type(row.seconds, s);
  // The row ends up in use. A test that wants it out of use has to click notUse after this call,
  // or the click here undoes it.
  e.Click(row.use);
}

using StandardEditorTest = StandardTest;

TEST_F(StandardEditorTest, OpensWithTheRowsInUseFilledAndTheOthersEmpty) {
  // The setting is one number of seconds, 10800 + 240 + 5 = 11045, which the editor has to split
  // back into 3, 4 and 5.
  records[0] = InUse(TimerMode::Duration, 3 * 3600 + 4 * 60 + 5, "会議");
  // 23:59:59 is 86399 seconds, the largest setting the three fields can show within their ranges.
  records[2] = InUse(TimerMode::ClockTime, 23 * 3600 + 59 * 60 + 59, "night");
  records[3].title = *Cp932Text::FromUtf8("kept");  // not in use: the file drops it anyway
  Start([&](SimWindow& w) {
    Edit(w, [&](SimWindow& e) {
      EXPECT_THAT(EditorRowTexts(e, 0), ElementsAre("会議", "3", "4", "5"));
      EXPECT_THAT(EditorRowChoices(e, 0), ElementsAre("時間", "する"));
      EXPECT_THAT(EditorRowTexts(e, 2), ElementsAre("night", "23", "59", "59"));
      EXPECT_THAT(EditorRowChoices(e, 2), ElementsAre("時刻", "する"));
      // Row 3 is among these although its record has a title: a row not in use opens with the
      // defaults, not with what its record holds.
      for (int index : {1, 3, 4}) {
        EXPECT_THAT(EditorRowTexts(e, index), ElementsAre("", "0", "0", "0"));
        EXPECT_THAT(EditorRowChoices(e, index), ElementsAre("時刻", "しない"));
      }
      for (const editids::EditRowIds& row : editids::kEditRows) {
        EXPECT_EQ(e.UpDownRange(row.hoursSpin), std::make_pair(0, 23));
        EXPECT_EQ(e.UpDownRange(row.minutesSpin), std::make_pair(0, 59));
        EXPECT_EQ(e.UpDownRange(row.secondsSpin), std::make_pair(0, 59));
      }
      // The title of the first row has the focus on opening. The test that presses Enter straight
      // away depends on this.
      EXPECT_EQ(e.Focus(), EditRow(0).title);
      EXPECT_TRUE(e.IsEnabled(editids::kOk));
      // The fifteen fields going from empty to "0" were absorbed; the later changes were checked.
      CStandardEditDlgTestAccess editor(EditorOf(e));
      // Five rows with three number fields each make 15. The test of the empty field in the last
      // row shows that change number 16 is checked.
      EXPECT_EQ(editor.ChangeCount(), 15);
      EXPECT_EQ(editor.FieldsComplete(), 1);
      // Cancel leaves the data unmodified, so the Quit below needs no answer to a save question.
      e.Click(editids::kCancel);
    });
    Quit(w);
  });
}

TEST_F(StandardEditorTest, OkHandsTheRowsBackShowsThemAndMarksTheDataModified) {
  records[0] = InUse(TimerMode::ClockTime, 7 * 3600, "wake");
  Start([&](SimWindow& w) {
    Edit(w, [&](SimWindow& e) {
      TypeRow(e, 1, "abc", TimerMode::Duration, "0", "3", "0");
      e.Click(EditRow(0).notUse);  // No.1 out of use: its title and setting stay
      // Clicked while the row is already out of use, to show that OK takes over the mode even
      // then.
      e.Click(EditRow(0).duration);
      e.Click(editids::kOk);
    });
    const StandardTimers& s = State().Standard();
    EXPECT_EQ(s[0].inUse, 0);
    EXPECT_EQ(s[0].mode, TimerMode::Duration);
    // The setting is still the 25200 seconds of the record: for a row out of use, OK takes over
    // the use flag and the mode but neither title nor numbers.
    EXPECT_EQ(s[0].setting, 7 * 3600);
    EXPECT_EQ(s[0].title.ToUtf8(), "wake");
    // 0 hours, 3 minutes and 0 seconds are stored as 180 seconds. Comparing the whole record
    // covers title, mode and use flag as well.
    EXPECT_EQ(s[1], InUse(TimerMode::Duration, 180, "abc"));
    EXPECT_EQ(State().Modified(), 1);
    EXPECT_THAT(RowTexts(w, 0), ElementsAre("", "", "", "", ""));  // taken out of use
    EXPECT_THAT(RowTexts(w, 1), ElementsAre("abc", "時間", "0", "3", "0"));

    // The answer has to be queued before Quit, because the question comes up inside that call.
    // IDYES makes the program write the file that is read below.
    ExpectBox(texts::kSaveQuestion, IDYES);
    Quit(w);
  });
  // Only row 1 is filled here. Row 0 still has "wake" and 25200 in memory, so equal bytes prove
  // that these leftovers do not reach the file.
  StandardTimers saved;
  saved[1] = InUse(TimerMode::Duration, 180, "abc");
  const std::string bytes = ReadFileBytes(cwd.Path() / kTimerFileName);
  EXPECT_EQ(bytes, FormatTimerFile(saved));
  // The comparison above uses the program's own formatter on one side and would not notice a
  // change in it. These literal bytes fix the key names, the CRLF line ends and the setting in
  // seconds.
  EXPECT_NE(bytes.find("\r\nBa=abc\r\nBb=222\r\nBc=180\r\nBd=TRUE\r\n"), std::string::npos);
}

TEST_F(StandardEditorTest, OkWithoutAnyChangeStillMarksTheDataModified) {
  records[2] = InUse(TimerMode::Duration, 90, "x");
  Start([&](SimWindow& w) {
    // A copy, not a reference: it has to keep the old values while the editor works on the state.
    const StandardTimers before = State().Standard();
    Edit(w, [&](SimWindow& e) { e.PressEnter(); });  // Enter in the title field: OK
    EXPECT_EQ(State().Standard(), before);
    // The records compare equal and the flag is set all the same, so it follows from OK itself and
    // not from a comparison of old and new data.
    EXPECT_EQ(State().Modified(), 1);
    ExpectBox(texts::kSaveQuestion, IDNO);
    Quit(w);
  });
}

TEST_F(StandardEditorTest, CancelAfterAFailedValidationChangesNothing) {
  // 0 is valid as a time of day, midnight, but not as a length. Switching the mode is therefore
  // enough to make the row fail, with no number touched.
  records[0] = InUse(TimerMode::ClockTime, 0, "midnight");
  Start([&](SimWindow& w) {
    const StandardTimers before = State().Standard();
    Edit(w, [&](SimWindow& e) {
      e.Click(EditRow(0).duration);  // a Duration of 0 : 0 : 0 fails
      // A valid change next to the invalid one: it would show up in the state below if the failed
      // OK had stored part of the row.
      e.Type(EditRow(0).title, "changed");
      ExpectBox(texts::kBeyondOneDay);
      e.Click(editids::kOk);
      EXPECT_TRUE(e.IsShown());
      EXPECT_EQ(e.GetText(EditRow(0).title), "changed");  // the fields stay as the user left them
      // Escape closes the editor in the same way as Cancel, dropping the changed title and mode.
      e.PressEscape();
    });
    EXPECT_EQ(State().Standard(), before);
    EXPECT_EQ(State().Modified(), 0);
    EXPECT_THAT(RowTexts(w, 0), ElementsAre("midnight", "時刻", "0", "0", "0"));
    Quit(w);  // nothing to save: no question
  });
  // The list covers the whole run including Quit, so it also proves that no save question
  // appeared.
  EXPECT_THAT(sim.BoxTexts(), ElementsAre(texts::kBeyondOneDay));
}

struct RowCase {
  // Becomes part of the test's name, so it must be unique in the list and consist of letters and
  // digits only, as GoogleTest demands.
  const char* name;
  std::string title;
  TimerMode mode;
  const char *h, *m, *s;
  // Also steers the test: a text means that OK must be refused with it, an empty one that OK must
  // store the row and that quitting asks to save.
  std::string_view message;  // empty: accepted
  std::int32_t setting = 0;  // when accepted
};

// n counts pieces, not bytes. 51 pieces of "あ" are 51 characters, 153 bytes in UTF-8 and 102 bytes
// in code page 932.
std::string Repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

class StandardEditorRowTest : public StandardEditorTest,
                              public ::testing::WithParamInterface<RowCase> {};

TEST_P(StandardEditorRowTest, ValidatesARowInUseOnOk) {
  const RowCase& c = GetParam();
  Start([&](SimWindow& w) {
    const StandardTimers before = State().Standard();
    Edit(w, [&](SimWindow& e) {
      TypeRow(e, 2, c.title, c.mode, c.h, c.m, c.s);
      // Queued only for a refusal. An accepted row must close the editor without a box.
      if (!c.message.empty()) ExpectBox(c.message);
      e.Click(editids::kOk);
      if (!c.message.empty()) {
        EXPECT_TRUE(e.IsShown());
        // After a refusal the editor is still open and has to be closed by hand. Cancel also keeps
        // the state as it was for the comparison below.
        e.Click(editids::kCancel);
      }
    });
    if (c.message.empty()) {
      EXPECT_EQ(State().Standard()[2], InUse(c.mode, c.setting, c.title));
      ExpectBox(texts::kSaveQuestion, IDNO);
    } else {
      EXPECT_EQ(State().Standard(), before);
      // The one box is the refusal itself, so a row with several faults is still reported once.
      EXPECT_EQ(sim.BoxTexts().size(), 1u);
    }
    Quit(w);
  });
}

// The title limit is 100 bytes in that code page, not 100 characters: 50 of these take 100 bytes
// and pass, 51 take 102 and fail, and 99 letters plus one of these are 100 characters but 101
// bytes and fail. Half-width katakana take one byte each, so 100 of them pass.
const std::string kFullWidth = "あ";  // two bytes in code page 932

// The order of the checks decides the message: title, then total, then single fields. 23:60:00 is
// 82800 + 3600 = 86400 seconds, one more than the last second of a day, and is reported as a
// total. 0:60:00 is only 3600, so the total passes and the minutes field is reported. 23:99:99 is
// 88839 and fails on the total before its fields are looked at.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardEditorRowTest,
    ::testing::Values(
        RowCase{"MidnightIsATimeOfDay", "", TimerMode::ClockTime, "0", "0", "0", {}, 0},
        RowCase{"ZeroIsNoDuration", "", TimerMode::Duration, "0", "0", "0", texts::kBeyondOneDay},
        RowCase{"LastSecondOfTheDayAsTime", "t", TimerMode::ClockTime, "23", "59", "59", {}, 86399},
        RowCase{
            "LastSecondOfTheDayAsLength", "t", TimerMode::Duration, "23", "59", "59", {}, 86399},
        RowCase{"OneSecond", "t", TimerMode::Duration, "0", "0", "1", {}, 1},
        RowCase{"TwentyFourHours", "", TimerMode::ClockTime, "24", "0", "0", texts::kBeyondOneDay},
        RowCase{"SixtyMinutesMakeTheDayFull", "", TimerMode::Duration, "23", "60", "0",
                texts::kBeyondOneDay},
        RowCase{"SixtyMinutes", "", TimerMode::Duration, "0", "60", "0", texts::kFieldOutOfRange},
        RowCase{"SixtySeconds", "", TimerMode::ClockTime, "1", "5", "60", texts::kFieldOutOfRange},
        RowCase{
            "HundredAsciiCharacters", Repeat("a", 100), TimerMode::Duration, "0", "1", "0", {}, 60},
        RowCase{"HundredAndOneAsciiCharacters", Repeat("a", 101), TimerMode::Duration, "0", "1",
                "0", texts::kTitleTooLong},
        RowCase{"FiftyFullWidthCharacters",
                Repeat(kFullWidth, 50),
                TimerMode::Duration,
                "0",
                "1",
                "0",
                {},
                60},
        RowCase{"FiftyOneFullWidthCharacters", Repeat(kFullWidth, 51), TimerMode::Duration, "0",
                "1", "0", texts::kTitleTooLong},
        RowCase{"NinetyNineAsciiAndOneFullWidth", Repeat("a", 99) + kFullWidth, TimerMode::Duration,
                "0", "1", "0", texts::kTitleTooLong},
        RowCase{"HalfWidthKatakanaTakeOneByteEach",
                Repeat("ｱ", 100),
                TimerMode::Duration,
                "0",
                "1",
                "0",
                {},
                60},
        RowCase{"TheTitleIsCheckedBeforeTheTotal", Repeat("a", 101), TimerMode::Duration, "0", "60",
                "0", texts::kTitleTooLong},
        RowCase{"TheTotalIsCheckedBeforeTheFields", "", TimerMode::Duration, "23", "99", "99",
                texts::kBeyondOneDay}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandardEditorTest, OnlyTheFirstFailureInRowOrderIsReported) {
  Start([&](SimWindow& w) {
    Edit(w, [&](SimWindow& e) {
      // The higher row is typed first, so that the order of typing and the order of rows disagree.
      // The message expected below belongs to row 1.
      TypeRow(e, 3, Repeat("a", 101), TimerMode::Duration, "0", "0", "5");  // title too long
      TypeRow(e, 1, "", TimerMode::ClockTime, "0", "60", "0");              // minutes 60
      ExpectBox(texts::kFieldOutOfRange);
      e.Click(editids::kOk);
      e.Click(editids::kCancel);
    });
    Quit(w);
  });
  EXPECT_THAT(sim.BoxTexts(), ElementsAre(texts::kFieldOutOfRange));
}

TEST_F(StandardEditorTest, ARowSwitchedOutOfUseIsNeitherValidatedNorStored) {
  records[4] = InUse(TimerMode::ClockTime, 12 * 3600, "lunch");
  Start([&](SimWindow& w) {
    Edit(w, [&](SimWindow& e) {
      // 99 in each field would fail if the row were validated. Two digits are used because three
      // would disable OK.
      TypeRow(e, 4, "other", TimerMode::Duration, "99", "99", "99");
      e.Click(EditRow(4).notUse);
      e.Click(editids::kOk);
    });
    // A reference into the live state, taken after the editor has closed.
    const StandardTimer& t = State().Standard()[4];
    EXPECT_EQ(t.inUse, 0);
    EXPECT_EQ(t.mode, TimerMode::Duration);  // the mode follows its buttons
    // Still the 43200 seconds of the record: the typed numbers and title are dropped, not merely
    // left unchecked.
    EXPECT_EQ(t.setting, 12 * 3600);
    EXPECT_EQ(t.title.ToUtf8(), "lunch");
    // Checked before the save question is due, so an empty list means that OK passed without a
    // complaint.
    EXPECT_THAT(sim.BoxTexts(), IsEmpty());
    ExpectBox(texts::kSaveQuestion, IDNO);
    Quit(w);
  });
}

TEST_F(StandardEditorTest, AnEmptyNumberFieldRefusesOkEvenInARowNotInUse) {
  Start([&](SimWindow& w) {
    Edit(w, [&](SimWindow& e) {
      // The very first change after opening is checked: the fifteen before it were absorbed.
      e.Type(EditRow(4).seconds, "");
      EXPECT_TRUE(e.IsEnabled(editids::kOk));  // an empty field does not disable OK
      ExpectBox(texts::kFieldsIncomplete);
      e.Click(editids::kOk);
      EXPECT_TRUE(e.IsShown());
      // Any number makes the field complete again. No row is in use here, so nothing else stands
      // in the way of the second OK.
      e.Type(EditRow(4).seconds, "0");
      e.Click(editids::kOk);
    });
    EXPECT_EQ(State().Modified(), 1);
    ExpectBox(texts::kSaveQuestion, IDNO);
    Quit(w);
  });
  EXPECT_THAT(sim.BoxTexts(), ElementsAre(texts::kFieldsIncomplete, texts::kSaveQuestion));
}

TEST_F(StandardEditorTest, ThreeDigitsDisableOkAndTheFlagsAreIndependent) {
  Start([&](SimWindow& w) {
    Edit(w, [&](SimWindow& e) {
      CStandardEditDlgTestAccess editor(EditorOf(e));
      e.Type(EditRow(3).minutes, "100");  // a row not in use counts like any other
      EXPECT_FALSE(e.IsEnabled(editids::kOk));
      // Too many digits and an empty field are tracked apart: "100" disables OK but leaves the
      // fields complete.
      EXPECT_EQ(editor.FieldsComplete(), 1);
      e.PressEnter();  // the default button is disabled: nothing happens
      EXPECT_TRUE(e.IsShown());
      // Now both conditions hold at once, in different rows, so that each can be lifted without
      // the other.
      e.Type(EditRow(0).hours, "");
      EXPECT_EQ(editor.FieldsComplete(), 0);
      EXPECT_FALSE(e.IsEnabled(editids::kOk));
      e.Type(EditRow(3).minutes, "10");
      // OK comes back as soon as the three digits are gone, although the hours of row 0 are still
      // empty. That emptiness would only be reported on pressing OK.
      EXPECT_TRUE(e.IsEnabled(editids::kOk));
      EXPECT_EQ(editor.FieldsComplete(), 0);
      e.Click(editids::kCancel);
    });
    Quit(w);
  });
  EXPECT_THAT(sim.BoxTexts(), IsEmpty());
}

TEST_F(StandardEditorTest, UpDownsWrapAtTheEndsOfTheirRanges) {
  Start([&](SimWindow& w) {
    Edit(w, [&](SimWindow& e) {
      const editids::EditRowIds& row = EditRow(1);
      // The field opens at 0, so one step down has to land on the upper end, 23, and the next step
      // up returns to 0.
      e.StepUpDown(row.hoursSpin, -1);
      EXPECT_EQ(e.GetText(row.hours), "23");
      e.StepUpDown(row.hoursSpin, +1);
      EXPECT_EQ(e.GetText(row.hours), "0");
      // Minutes and seconds share the range 0 to 59, so one loop serves both pairs of field and
      // spin control.
      for (auto [field, spin] :
           {std::pair{row.minutes, row.minutesSpin}, std::pair{row.seconds, row.secondsSpin}}) {
        e.StepUpDown(spin, -1);
        EXPECT_EQ(e.GetText(field), "59");
        e.StepUpDown(spin, +1);
        EXPECT_EQ(e.GetText(field), "0");
      }
      e.Click(editids::kCancel);
    });
    Quit(w);
  });
}

TEST_F(StandardEditorTest, AFieldThatHoldsNoWholeNumberStopsOkWithTheExchangesMessage) {
  records[0] = InUse(TimerMode::Duration, 60, "one minute");
  Start([&](SimWindow& w) {
    const StandardTimers before = State().Standard();
    Edit(w, [&](SimWindow& e) {
      e.Type(EditRow(0).title, "new title");
      // A paste the field did not filter: the editor is told like any other change.
      e.SetText(EditRow(0).minutes, "1x");
      // "1x" is neither empty nor three characters long, so OK stays enabled and the fault only
      // comes to light when OK reads the fields.
      ExpectBox(kIntegerRequiredMessage);
      e.Click(editids::kOk);
      EXPECT_TRUE(e.IsShown());
      // The focus moves to the field at fault, so the user can correct it at once.
      EXPECT_EQ(e.Focus(), EditRow(0).minutes);
      e.Type(EditRow(0).minutes, "2");
      e.Click(editids::kOk);
    });
    // Two minutes are 120 seconds. The title typed before the failed OK is stored too, so the
    // failure did not reset the other fields.
    EXPECT_EQ(State().Standard()[0], InUse(TimerMode::Duration, 120, "new title"));
    EXPECT_NE(State().Standard(), before);
    ExpectBox(texts::kSaveQuestion, IDNO);
    Quit(w);
  });
  EXPECT_THAT(sim.BoxTexts(), ElementsAre(kIntegerRequiredMessage, texts::kSaveQuestion));
}

TEST_F(StandardEditorTest, TheSimplePanelKeepsWhatTheUserTypedThere) {
  Start([&](SimWindow& w) {
    w.Type(mainids::kEntryTitle, "メモ");
    w.Type(mainids::kEntryHours, "5");
    // OK rather than Cancel, since handing the rows back and showing them is what could overwrite
    // the panel. It also marks the data modified, hence the save question below.
    Edit(w, [&](SimWindow& e) { e.Click(editids::kOk); });
    EXPECT_EQ(w.GetText(mainids::kEntryTitle), "メモ");
    EXPECT_EQ(w.GetText(mainids::kEntryHours), "5");
    ExpectBox(texts::kSaveQuestion, IDNO);
    Quit(w);
  });
}

TEST_F(StandardEditorTest, AnUnreadableSimpleEntryIsReportedAndLeftAsTyped) {
  Start([&](SimWindow& w) {
    w.Type(mainids::kEntryTitle, "memo");
    w.Type(mainids::kEntryHours, "");
    // Queued before Edit because the box comes up within that call. The editor opens in spite of
    // it, as its script still has Cancel to click.
    ExpectBox(kIntegerRequiredMessage);
    Edit(w, [&](SimWindow& e) { e.Click(editids::kCancel); });
    EXPECT_EQ(w.GetText(mainids::kEntryTitle), "memo");
    EXPECT_EQ(w.GetText(mainids::kEntryHours), "");
    Quit(w);
  });
  EXPECT_THAT(sim.BoxTexts(), ElementsAre(kIntegerRequiredMessage));
}

TEST_F(StandardEditorTest, EditIsDisabledWhileAStandardTimerRuns) {
  records[0] = InUse(TimerMode::Duration, 30);
  Start([&](SimWindow& w) {
    w.Click(MainRow(0).startStop);
    // The simulation refuses to click a disabled button and throws, which is how the script proves
    // that the editor cannot be opened now.
    EXPECT_THROW(w.Click(mainids::kEditStandard), sim::SimScriptError);
    ExpectBox(texts::kStopMessages[0]);
    w.Click(MainRow(0).startStop);
    // With the only running timer stopped, the same button works again.
    Edit(w, [&](SimWindow& e) { e.Click(editids::kCancel); });
    Quit(w);
  });
}

}  // namespace
}  // namespace tavrin::test::standard_ui
