// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the tests of the standard timer panel and its editor: the rows' control ids, the
// texts a user reads in them, the editor's own flags and the scripted opening of the editor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/standard_edit_dlg.h"
#include "ui/texts.h"
#include "ui_fixture.h"

namespace tavrin {

// The editor's flags that the screen does not show.
class CStandardEditDlgTestAccess {
 public:
  explicit CStandardEditDlgTestAccess(CStandardEditDlg& dialog) : d_(dialog) {}
  int ChangeCount() const { return d_.m_changes.Seen(); }
  Flag FieldsComplete() const { return d_.m_fieldsComplete; }

 private:
  CStandardEditDlg& d_;
};

namespace test::standard_ui {

namespace editids = ids::edit;

inline constexpr std::int64_t kStdSecondMs = 1000;

inline const mainids::MainRowIds& MainRow(int index) { return mainids::kMainRows[index]; }
inline const editids::EditRowIds& EditRow(int index) { return editids::kEditRows[index]; }

// The expiry alert of a standard timer as the user reads it.
inline std::string StandardAlert(TimerMode mode, std::string_view title, int h, int m, int s) {
  std::string text(mode == TimerMode::Duration ? "***時間のタイマー***" : "***時刻のタイマー***");
  return text + "\n\n" + std::string(title) + "\n" + std::to_string(h) + " ： " +
         std::to_string(m) + " ： " + std::to_string(s) + " が終了しました。";
}

// What a row of the main window shows: title, mode word, hours, minutes, seconds.
inline std::vector<std::string> RowTexts(const SimWindow& w, int index) {
  const mainids::MainRowIds& row = MainRow(index);
  return {w.GetText(row.title), w.GetText(row.modeWord), w.GetText(row.hours),
          w.GetText(row.minutes), w.GetText(row.seconds)};
}

// The editor object behind an open dialog 129.
inline CStandardEditDlg& EditorOf(SimWindow& editor) {
  return dynamic_cast<CStandardEditDlg&>(editor.Events());
}

// A fixture that also writes timer.dat before the program starts.
class StandardTest : public UiTest {
 protected:
  StandardTimers records;  // written by Start

  // Writes records and runs the program with step as the user's part.
  void Start(const std::function<void(SimWindow&)>& step) {
    WriteTimers(records);
    RunMain(step);
  }

  // Clicks 編集 and runs editorStep while the editor is open.
  void Edit(SimWindow& w, const std::function<void(SimWindow&)>& editorStep) {
    sim.ExpectModal([editorStep](SimModal& m) {
      ASSERT_EQ(m.DialogId(), ids::kStandardEditDialog);
      editorStep(m.Window());
      if (!m.Closed()) m.Window().Click(editids::kCancel);  // a failed assertion left it open
    });
    w.Click(mainids::kEditStandard);
  }

  // Quits without anything to save.
  static void Quit(SimWindow& w) { w.Click(mainids::kQuit); }
};

}  // namespace test::standard_ui
}  // namespace tavrin
