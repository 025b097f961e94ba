// SPDX-License-Identifier: GPL-3.0-or-later
// CTimerDlg: the main window. It owns every piece of the program's state for the whole run: the
// five standard timers, the fifty simple slots, the window-wide flags, the path of timer.dat and
// the controls it binds. Its handlers are spread over one file per subsystem:
//   timer_dlg.cpp        start-up, painting, quit
//   timer_dispatch.cpp   the routing of timer events, the tick, the status clear, the flash and the
//                        expiry alert both panels use
//   timer_clock.cpp      running timers against the clocks: due instants, 時刻 targets, the
//                        re-aim after the wall clock or the time zone changed
//   timer_journal.cpp    the journal of running timers and the question at start-up whether to
//                        bring back those the last program left running
//   about_dlg.cpp        the system menu's about item
//   standard_panel.cpp   the five standard rows; standard_edit_dlg.cpp their editor
//   simple_panel.cpp     the simple timer panel; simple_list_dlg.cpp its list editor
// It leaves the looks to the backend and the file format to storage/.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/timer.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "storage/journal_writer.h"
#include "storage/run_journal.h"
#include "storage/timer_file.h"
#include "ui/expiry_text.h"
#include "ui/timer_clock.h"

namespace tavrin {

class CTimerDlg : public platform::MappedDialog<CTimerDlg> {
 public:
  CTimerDlg();
  static std::span<const platform::MessageMapEntry<CTimerDlg>> MessageMap();

 protected:
  void DoDataExchange(platform::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnEndDialog(int result) override;

 private:
  friend class CTimerDlgTestAccess;  // lets the ui tests read the state a user cannot see

  // --- frame (timer_dlg.cpp) ---
  void OnPaint();
  platform::IconHandle OnQueryDragIcon();
  bool LoadTimerData();  // false when start-up has to end the program
  // The start-up steps that need the window on screen, run once from kAfterShownTimer: each tells
  // or asks the user something about the start. Add a step here, in the order the user sees them.
  void AfterShown();
  void TellUnreadableTimerFile();
  void SaveOrKeepOpen();
  bool MayReplaceUnreadableFile();
  void ShowSaveProblem(std::string_view text, std::string_view reason);

  // --- about box (about_dlg.cpp) ---
  void OnSysCommand(unsigned nID, std::intptr_t lParam);

  // --- timer events and alerts (timer_dispatch.cpp) ---
  void OnTimer(unsigned timerId);
  void Tick();
  void ClearStatus();
  void ToggleFlash();
  // The expiry alert: OpenExpiryAlert starts the flash when no alert is open and shows the box
  // with its desktop notification and sound; after the box the handler does its own steps and
  // calls CloseExpiryAlert, which ends the flashing and kills kFlashTimer.
  void OpenExpiryAlert(const ExpiryAlert& alert);
  void CloseExpiryAlert();

  // --- running timers and the clocks (timer_clock.cpp) ---
  void OnTimeChange();
  // Arms timerId for delayMs and returns the instant it is due on the clock that counts suspend.
  std::int64_t ArmRun(unsigned timerId, std::int64_t delayMs, std::int64_t bootNowMs);
  // Arms timerId again for the local target, unless it is already due then; true when it moved.
  bool AimAtTarget(unsigned timerId, std::int64_t targetLocalMs, std::int64_t& dueMs,
                   const ClockNow& now);

  // --- the journal of running timers (timer_journal.cpp) ---
  enum class EndMark { None, UserQuit };
  void OpenJournal();   // at start-up, once timer.dat has loaded
  void OfferLastRun();  // a step of AfterShown: what the last program left running, if any
  void WriteJournal(EndMark mark = EndMark::None);  // at the next turn of the loop; the quit now
  void SubmitJournal(EndMark mark);
  void CollectJournalProblem();
  void ReportJournalProblem(const std::string& what);
  void RestoreRuns(const std::vector<JournalEntry>& entries);
  void ForgetLastRuns();

  // --- standard timer panel (standard_panel.cpp) ---
  void OnStartStop1();
  void OnStartStop2();
  void OnStartStop3();
  void OnStartStop4();
  void OnStartStop5();
  void OnStartStop(int index);
  void OnStartAll();
  void OnStopAll();
  void OnStandardTimerExpired(unsigned timerId);
  void UpdateStandardProgress(int index);
  int AllStandardStopped() const;
  int AllInUseRunning() const;
  void ShowStandardSettings();
  void RefreshStandardSettings();
  void StartStandardRun(int index);
  // The start's steps for a run of runLength seconds whose platform timer is due after delayMs.
  void BeginStandardRun(int index, Seconds runLength, std::int64_t delayMs,
                        std::int64_t targetLocalMs, const ClockNow& now);
  void EndStandardRun(int index);     // the stop itself: timer killed, not running, "スタート"
  void AfterStandardStop(int index);  // then the bar and the buttons below the rows
  void ShowStandardRow(int index);
  void ClearStandardRow(int index);
  void DescribeStandardRows();  // the rows' buttons tell a screen reader their row and timer

  // --- standard timer editor command (standard_edit_dlg.cpp) ---
  void OnEditStandard();

  // --- simple timer panel (simple_panel.cpp) ---
  void OnStart();
  void OnStop();
  void OnChangeEntry();
  void UpdateTimeToNext();
  void OnSimpleTimerExpired(unsigned timerId);
  void StartSlot(int index, TimerMode mode, std::int32_t length, std::int64_t targetLocalMs,
                 const ClockNow& now);
  // Fills slot index from values and arms it for delayMs; the count is the caller's.
  void ArmSlot(int index, const SimpleTimer& values, std::int64_t delayMs, const ClockNow& now);
  void ShowStarted();
  void ShowTimeToNextAsZero();
  void EnableSimpleCommands(bool enabled);  // 停止 and 編集/一時停止

  // --- simple timer list editor command (simple_list_dlg.cpp) ---
  void OnEditPause();
  void ResumeSimpleTimers(std::int64_t pausedAtMs);

  // --- state ---
  StandardTimers m_standard;
  SimpleTimers m_simple;
  std::int32_t m_simpleCount = 0;
  Flag m_entryComplete = 0;
  Flag m_alerting = 0;
  Flag m_flashOn = 0;
  Flag m_statusShown = 0;
  Flag m_modified = 0;
  std::string m_dataFilePath;
  LoadResult m_dataFileLoad;  // what start-up found in the file, which the save checks against
  Cp932Text m_entryTitle;
  std::int32_t m_entryHours = 0;
  std::int32_t m_entryMinutes = 0;
  std::int32_t m_entrySeconds = 0;
  platform::IconHandle m_hIcon;
  std::optional<RunJournal> m_journal;    // this program's place among the journals
  std::vector<RunJournal> m_otherPlaces;  // places no program held at start-up, until answered
  // What the last programs left (this place's first, then the other places'), until asked about.
  std::vector<RunJournal::ReadResult> m_lastRuns;
  std::string m_journalProblem;  // why the journal could not be opened, said once shown
  bool m_journalFailed = false;  // a write failed and was reported: said only once
  bool m_listOpen = false;       // the list editor holds the simple timers paused
  bool m_journalHeld = false;    // the last program's journal waits for the answer
  bool m_journalDue = false;     // kJournalTimer is armed for what changed
  std::unique_ptr<JournalWriter> m_journalWriter;  // writes m_journal off the window's thread

  std::array<platform::CProgressCtrl, kStandardTimerCount> m_standardBars;  // by row
  platform::CSpinButtonCtrl m_hoursSpin;
  platform::CSpinButtonCtrl m_minutesSpin;
  platform::CSpinButtonCtrl m_secondsSpin;
};

// Change notifications of the simple panel's three number entries seen so far in this run (up to
// 3); the only program state outside the main window.
extern std::int32_t g_entryChangeCount;

}  // namespace tavrin
