// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of running timers: rewritten whenever a timer starts, stops or runs out, and when
// the program ends through its quit path (with that mark), so that the next start can bring back
// what was running, whatever ended the program. The question comes once the window is shown.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app.h"
#include "ui/texts.h"
#include "ui/timer_dlg.h"
#include "ui/timer_texts.h"

namespace tavrin {

using namespace platform;

namespace {

constexpr char kNoJournalFolder[] = "XDG_STATE_HOME, HOME";
constexpr int kMaxListedTimers = 20;  // a longer question is cut, with its count still right

// The UTC instant an entry is due at: a 時間 timer's own, a 時刻 timer's target in today's zone.
UtcInstant DueUtcOf(const JournalEntry& entry) {
  return TimerRun::WallDue(entry.mode, UtcInstant{entry.dueUtcMs},
                           LocalInstant{entry.targetLocalMs}, UtcOfLocal);
}

// "12/21 07:00:00まで" in local time, or that the time has passed. The local clock is read on to
// the due instant: for a 時刻 timer that is its target in the present zone.
std::string DueText(const JournalEntry& entry, const ClockReading& now) {
  const UtcInstant due = DueUtcOf(entry);
  if (due <= now.utc) return std::string(texts::kAlreadyDue);
  const std::int64_t local =
      TimerRun::LocalDue(entry.mode, due, LocalInstant{entry.targetLocalMs}, now).ms;
  const auto day = std::chrono::floor<std::chrono::days>(std::chrono::milliseconds(local));
  const std::chrono::year_month_day date{std::chrono::sys_days(day)};
  const HoursMinutesSeconds time = SplitSeconds(TimeOfDayOfLocal(local));
  char text[64];
  std::snprintf(text, sizeof text, "%u/%u %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), time.hours, time.minutes, time.seconds);
  return text + std::string(texts::kDueAt);
}

// One line of the question: which timer, its setting and when it is due.
std::string LineOf(const JournalEntry& entry, const ClockReading& now) {
  std::string line;
  if (entry.panel == JournalPanel::Standard) line = "No." + std::to_string(entry.index + 1) + " ";
  line += entry.title.ToUtf8() + "   " + std::string(ModeWord(entry.mode)) + " " +
          HoursMinutesSecondsText(entry.setting) + "   " + DueText(entry, now);
  return line;
}

void AppendLines(std::string& text, const std::vector<JournalEntry>& entries,
                 const ClockReading& now) {
  int listed = 0;
  for (const JournalEntry& entry : entries) {
    if (++listed > kMaxListedTimers) {
      text += "\n…";
      return;
    }
    text += "\n" + LineOf(entry, now);
  }
}

// What the journal keeps of either kind of record: which timer it is and what it is set to.
template <class Record>
JournalEntry EntryOf(JournalPanel panel, const Record& record) {
  JournalEntry entry;
  entry.panel = panel;
  entry.mode = record.mode;
  entry.title = record.title;
  entry.setting = record.setting;
  return entry;
}

// A standard row comes back only with the settings it ran with: another program may have saved
// timer.dat since.
bool RanWithTheseSettings(const StandardTimer& timer, const JournalEntry& entry) {
  return timer.inUse == 1 && timer.mode == entry.mode && timer.title == entry.title &&
         timer.setting == entry.setting;
}

}  // namespace

void CTimerDlg::OpenJournal() {
  std::string reason = kNoJournalFolder;
  if (const std::optional<std::filesystem::path> folder = JournalFolder()) {
    m_journal = RunJournal::Open(m_dataFilePath, *folder, &reason);
  }
  // Nothing is said before the window is shown: OfferLastRun does, after it is.
  if (!m_journal) {
    m_journalProblem = reason;
  } else {
    m_lastRun = m_journal->Read();
    m_journalHeld = m_lastRun.outcome == RunJournal::ReadOutcome::Read;
  }
}

void CTimerDlg::OfferLastRun() {
  if (!m_journal) {
    AfxMessageBox(std::string(texts::kJournalUnavailable) + "\n" + m_journalProblem,
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const RunJournal::ReadResult last = std::exchange(m_lastRun, {});
  if (last.outcome == RunJournal::ReadOutcome::SetAside) {
    std::string text = std::string(texts::kJournalUnreadable) + "\n" + last.reason;
    if (!last.setAsidePath.empty()) {
      text += "\n" + std::string(texts::kJournalKeptAs) + "\n" + last.setAsidePath;
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (last.outcome != RunJournal::ReadOutcome::Read) return;
  if (last.journal.entries.empty()) {  // nothing ran: nothing to ask
    m_journalHeld = false;
    WriteJournal();
    return;
  }

  std::vector<JournalEntry> restorable, changed;
  for (const JournalEntry& entry : last.journal.entries) {
    const bool keeps =
        entry.panel == JournalPanel::Simple || RanWithTheseSettings(m_standard[entry.index], entry);
    (keeps ? restorable : changed).push_back(entry);
  }
  const ClockReading now = ReadClocks();
  std::string text;
  if (!last.journal.userQuit) text = std::string(texts::kLastEndUnclean) + "\n";
  if (restorable.empty()) {
    text += texts::kResumeNoneLeft;
  } else {
    text += std::string(texts::kResumeCountBefore) + std::to_string(restorable.size()) +
            std::string(texts::kResumeCountAfter) + "\n";
    AppendLines(text, restorable, now);
  }
  if (!changed.empty()) {
    text += "\n\n" + std::string(texts::kSettingsChanged);
    AppendLines(text, changed, now);
  }
  const int answer = AfxMessageBox(
      text, restorable.empty() ? MB_OK | MB_ICONEXCLAMATION : MB_YESNO | MB_ICONEXCLAMATION);
  // Ended meanwhile (a signal, the session's end): the journal waits for the next start.
  if (HasEnded()) return;
  if (answer == IDYES) RestoreRuns(restorable);
  m_journalHeld = false;
  WriteJournal();  // what runs now; after いいえ nothing, so the journal goes
}

// Each timer starts again with its own due instant, as if it had been started that way; those
// whose instant passed while no program ran are armed a millisecond apart in due order, so they
// run out at once, one alert each, in that order.
void CTimerDlg::RestoreRuns(const std::vector<JournalEntry>& entries) {
  const ClockReading now = ReadClocks();
  std::vector<const JournalEntry*> byDue;
  for (const JournalEntry& entry : entries) byDue.push_back(&entry);
  std::stable_sort(byDue.begin(), byDue.end(), [](const JournalEntry* a, const JournalEntry* b) {
    return DueUtcOf(*a) < DueUtcOf(*b);
  });
  // The simple timers keep their start order, after any the user started meanwhile.
  std::vector<const JournalEntry*> byOrder;
  for (const JournalEntry& entry : entries) {
    if (entry.panel == JournalPanel::Simple) byOrder.push_back(&entry);
  }
  std::stable_sort(
      byOrder.begin(), byOrder.end(),
      [](const JournalEntry* a, const JournalEntry* b) { return a->listOrder < b->listOrder; });

  Delay overdue;
  constexpr Delay kOverdueSpacing{1};
  bool anySimple = false;
  for (const JournalEntry* entry : byDue) {
    Delay left = DueUtcOf(*entry) - now.utc;
    if (left <= Delay{}) {
      left = overdue;
      overdue = overdue + kOverdueSpacing;
    }
    const TimerRun run =
        TimerRun::DueAfter(entry->mode, left, LocalInstant{entry->targetLocalMs}, now.boot);
    if (entry->panel == JournalPanel::Standard) {
      if (m_standard[entry->index].running == 1) continue;
      const Seconds remaining = WholeSeconds(left);
      const Seconds runLength = std::max(
          entry->mode == TimerMode::Duration ? entry->setting : entry->runLength, remaining);
      BeginStandardRun(entry->index, runLength, run, now.boot);
      UpdateStandardProgress(entry->index);
      continue;
    }
    const auto slot = std::find_if(m_simple.begin(), m_simple.end(),
                                   [](const SimpleTimer& s) { return s.active == 0; });
    if (slot == m_simple.end()) continue;
    SimpleTimer values;
    values.mode = entry->mode;
    values.title = entry->title;
    values.setting = entry->setting;
    values.run = run;
    values.listOrder =
        m_simpleCount + static_cast<std::int32_t>(std::find(byOrder.begin(), byOrder.end(), entry) -
                                                  byOrder.begin());
    ArmSlot(static_cast<int>(slot - m_simple.begin()), values, now.boot);
    anySimple = true;
  }
  if (!anySimple) return;
  m_simpleCount = 0;
  for (const SimpleTimer& slot : m_simple) m_simpleCount += slot.active == 1 ? 1 : 0;
  EnableSimpleCommands(true);
  UpdateTimeToNext();
}

void CTimerDlg::WriteJournal(EndMark mark) {
  // While the list editor is open the simple timers are paused out of the slots; its end writes.
  // The last program's journal is not overwritten before the user has answered for it.
  if (!m_journal || m_listOpen || m_journalHeld) return;
  const ClockReading now = ReadClocks();
  Journal journal;
  journal.userQuit = mark == EndMark::UserQuit;
  ForEachRunning([&](const RunningTimer& running) {
    JournalEntry entry;
    if (running.kind == TimerKind::Standard) {
      const StandardTimer& timer = m_standard[running.index];
      entry = EntryOf(JournalPanel::Standard, timer);
      entry.runLength = timer.runLength;
    } else {
      const SimpleTimer& slot = m_simple[running.index];
      entry = EntryOf(JournalPanel::Simple, slot);
      entry.listOrder = slot.listOrder;
    }
    entry.index = running.index;
    entry.dueUtcMs = running.run.DueUtc(now).ms;
    entry.targetLocalMs = running.run.Target().ms;
    journal.entries.push_back(entry);
  });
  if (const SaveResult saved = m_journal->Write(journal); !saved.ok()) {
    ReportJournalProblem(saved.reason);
  }
}

// Said once a run: the timers go on, only the journal is behind.
void CTimerDlg::ReportJournalProblem(const std::string& what) {
  if (m_journalFailed) return;
  m_journalFailed = true;
  AfxMessageBox(std::string(texts::kJournalUnavailable) + "\n" + what, MB_OK | MB_ICONEXCLAMATION);
}

// The quit path: the window is ending by the user's choice, so the journal says so.
void CTimerDlg::OnEndDialog(int) {
  m_remote.Close();  // commands from outside find no window now
  WriteJournal(EndMark::UserQuit);
}

}  // namespace tavrin
