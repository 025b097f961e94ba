// SPDX-License-Identifier: GPL-3.0-or-later
// CTimerDlg: the main window. It owns every piece of the program's state for the whole run: the
// five standard timers, the fifty simple slots, the window-wide flags, the path of timer.dat and
// the controls it binds. Its handlers are spread over one file per subsystem:
//   timer_dlg.cpp        start-up, painting, quit
//   timer_dispatch.cpp   the routing of timer events and system commands, the tick, the status
//                        clear, the flash and the expiry alert both panels use
//   timer_clock.cpp      arming a run's platform timer, and the re-aim of running timers after
//                        the wall clock or the zone changed
//   timer_journal.cpp    the journal of running timers and the question at start-up whether to
//                        bring back those the last program left running
//   standard_panel.cpp   the five standard rows; standard_edit_dlg.cpp their editor
//   simple_panel.cpp     the simple timer panel, with the pause around its list editor
//                        (simple_list_dlg.cpp)
//   remote_commands.cpp  commands from outside the window (the command line, scripts), carried
//                        out through the panels' own steps
// When a running timer is due, how much it has left and where it aims are its TimerRun's
// (core/timer_run.h); the handlers visit every running timer through ForEachRunning.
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
#include "ui/number_fields.h"
#include "ui/remote_commands.h"

namespace tavrin {

class CTimerDlg : public platform::MappedDialog<CTimerDlg> {
 public:
  CTimerDlg();
  static std::span<const platform::MessageMapEntry<CTimerDlg>> MessageMap();

  // Starts a simple timer as スタート does with the entries: the same checks and messages, the
  // first free slot, the journal, "スタートしました。" and the time to the next message. For a
  // ClockTime the setting is a time of day. False when a check refused it (its message shown).
  bool StartSimpleTimer(TimerMode mode, Seconds setting, const Cp932Text& title);
  // Starts standard timer index (0 to 4), or stops it when it runs, as its row's button does.
  void OnStartStop(int index);

 protected:
  void DoDataExchange(platform::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnEndDialog(int result) override;

 private:
  friend class CTimerDlgTestAccess;  // lets the ui tests read the state a user cannot see
  friend class RemoteTimerCommands;  // carries commands from outside through the panels' steps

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

  // --- timer events and alerts (timer_dispatch.cpp) ---
  void OnTimer(unsigned timerId);
  void OnSysCommand(unsigned nID, std::intptr_t lParam);
  void Tick();
  void ClearStatus();
  void ToggleFlash();
  // The expiry alert: OpenExpiryAlert starts the flash when no alert is open and shows the box
  // with its desktop notification and sound; after the box the handler does its own steps and
  // calls CloseExpiryAlert, which ends the flashing and kills kFlashTimer. When the box was
  // answered with a snooze, the handler ends with StartSnooze.
  platform::AlertAnswer OpenExpiryAlert(const ExpiryAlert& alert);
  void CloseExpiryAlert();

  // --- running timers and the clocks (timer_clock.cpp) ---
  void OnTimeChange();

  // One running timer as a handler visits it: which one, its run and its count of seconds left.
  struct RunningTimer {
    TimerKind kind;
    int index;  // standard row 0 to 4 or simple slot 0 to 49
    TimerRun& run;
    Seconds& remaining;
  };
  // Visits every running timer, the standard rows first, then the simple slots, each in index
  // order.
  template <class Visit>
  void ForEachRunning(Visit visit);
  // Arms the platform timer of the timer kind/index for run, as of now; the whole seconds it has
  // left then, for the timer's remaining.
  Seconds ArmRun(TimerKind kind, int index, const TimerRun& run, BootInstant now);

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
  void OnStartAll();
  void OnStopAll();
  void OnStandardTimerExpired(unsigned timerId);
  void UpdateStandardProgress(int index);
  int AllStandardStopped() const;
  int AllInUseRunning() const;
  void ShowStandardSettings();
  void RefreshStandardSettings();
  void StartStandardRun(int index);
  // The start's steps for run, whose bar spans runLength seconds.
  void BeginStandardRun(int index, Seconds runLength, const TimerRun& run, BootInstant now);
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
  // The start both スタート and StartSimpleTimer go through, from the hours, minutes and seconds as
  // given: false when a check refused it.
  bool StartSimple(TimerMode mode, const HoursMinutesSeconds& entered, const Cp932Text& title);
  void AfterSimpleStart();  // the commands and the time to the next message, once it has started
  void StartSnooze(const Cp932Text& title);
  // Fills slot index from values (their run among them) and arms it; the count is the caller's.
  void ArmSlot(int index, const SimpleTimer& values, BootInstant now);
  void ShowStarted();
  void ShowTimeToNextAsZero();
  void EnableSimpleCommands(bool enabled);  // 停止 and 編集/一時停止

  void OnEditPause();
  void ResumeSimpleTimers();

  // --- state ---
  StandardTimers m_standard;
  SimpleTimers m_simple;
  std::int32_t m_simpleCount = 0;
  Flag m_entryComplete = 0;
  EntryChangeAbsorber m_entryChanges{3};  // the three entries' "0" at start-up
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
  std::vector<Cp932Text> m_snoozesAfterList;  // snoozes asked for while the list was open
  bool m_journalHeld = false;                 // the last program's journal waits for the answer
  bool m_journalDue = false;                  // kJournalTimer is armed for what changed
  std::unique_ptr<JournalWriter> m_journalWriter;  // writes m_journal off the window's thread

  std::array<platform::CProgressCtrl, kStandardTimerCount> m_standardBars;  // by row
  platform::CSpinButtonCtrl m_hoursSpin;
  platform::CSpinButtonCtrl m_minutesSpin;
  platform::CSpinButtonCtrl m_secondsSpin;
  RemoteTimerCommands m_remote{*this};  // what commands from outside reach
};

template <class Visit>
void CTimerDlg::ForEachRunning(Visit visit) {
  for (int index = 0; index < kStandardTimerCount; ++index) {
    StandardTimer& timer = m_standard[index];
    if (timer.running == 1)
      visit(RunningTimer{TimerKind::Standard, index, timer.run, timer.remaining});
  }
  for (int index = 0; index < kSimpleTimerCount; ++index) {
    SimpleTimer& slot = m_simple[index];
    if (slot.active == 1) visit(RunningTimer{TimerKind::Simple, index, slot.run, slot.remaining});
  }
}

}  // namespace tavrin
