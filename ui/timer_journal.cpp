// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of running timers: rewritten whenever a timer starts, stops or runs out (once a turn
// of the loop, by the journal's own thread), and when the program ends through its quit path (with
// that mark), so that the next start can bring back what was running, whatever ended the program.
// The question comes once the window is shown, for this place's journal and those of places no
// program holds any more.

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
// Characters of a title the question lists; a longer one is cut, so that the box lays out at once.
constexpr std::size_t kLongestListedTitle = 40;
// A boot-clock instant further ahead than a run can be is not trusted: the wall clock's is used.
constexpr Delay kLongestBootLeft{2 * kMsPerDay};

// The UTC instant an entry is due at: a 時間 timer's own, a 時刻 timer's target in today's zone.
UtcInstant DueUtcOf(const JournalEntry& entry) {
  return TimerRun::WallDue(entry.mode, UtcInstant{entry.dueUtcMs},
                           LocalInstant{entry.targetLocalMs}, UtcOfLocal);
}

// The entry with its 時間 instant as the clocks stand now: within the boot that wrote it, its
// boot-clock instant is exact, whatever the wall clock did meanwhile; after another boot the wall
// clock's instant is all there is.
JournalEntry AsOfNow(JournalEntry entry, bool sameBoot, const ClockReading& now) {
  const Delay bootLeft = BootInstant{entry.dueBootMs} - now.boot;
  if (entry.mode == TimerMode::Duration && sameBoot && bootLeft <= kLongestBootLeft) {
    entry.dueUtcMs = (now.utc + bootLeft).ms;
  }
  return entry;
}

// A title as the question lists it: whole, or cut with "…" when it is very long.
std::string ListedTitle(const Cp932Text& title) {
  std::string text = title.ToUtf8();
  std::size_t end = 0;
  for (std::size_t chars = 0; end < text.size() && chars < kLongestListedTitle; ++chars) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  if (end < text.size()) text = text.substr(0, end) + "…";
  return text;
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
  line += SettingLine(ListedTitle(entry.title), entry.mode, entry.setting) + "   " +
          DueText(entry, now);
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
    return;
  }
  const std::int64_t now = ReadClocks().utc.ms;
  m_lastRuns.push_back(m_journal->Read(now));
  // The journals of places no program holds any more (two programs that ran on this timer.dat)
  // are answered for in the same question; the places stay claimed until then.
  m_otherPlaces = m_journal->ClaimUnheldPlaces();
  for (const RunJournal& other : m_otherPlaces) m_lastRuns.push_back(other.Read(now));
  m_journalHeld = std::any_of(m_lastRuns.begin(), m_lastRuns.end(), [](const auto& run) {
    return run.outcome == RunJournal::ReadOutcome::Read;
  });
  m_journalWriter = std::make_unique<JournalWriter>(*m_journal);
}

namespace {

// What one program left running, as the question lists it.
struct LastRunGroup {
  std::vector<JournalEntry> restorable;
  std::vector<JournalEntry> changed;  // standard rows whose settings changed since
};

void TellSetAside(const RunJournal::ReadResult& run) {
  std::string text = std::string(texts::kJournalUnreadable) + "\n" + run.reason;
  if (!run.setAsidePath.empty()) {
    text += "\n" + std::string(texts::kJournalKeptAs) + "\n" + run.setAsidePath;
  }
  AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// The groups' lines of one kind, each further program's after a heading.
void AppendGroups(std::string& text, const std::vector<LastRunGroup>& groups,
                  std::vector<JournalEntry> LastRunGroup::*part, const ClockReading& now) {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if ((groups[i].*part).empty()) continue;
    if (i > 0) text += "\n" + std::string(texts::kOtherProgramsRun);
    AppendLines(text, groups[i].*part, now);
  }
}

}  // namespace

void CTimerDlg::OfferLastRun() {
  if (!m_journal) {
    AfxMessageBox(std::string(texts::kJournalUnavailable) + "\n" + m_journalProblem,
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const std::vector<RunJournal::ReadResult> runs = std::exchange(m_lastRuns, {});
  const ClockReading now = ReadClocks();
  const std::string bootId = CurrentBootId();
  std::vector<LastRunGroup> groups;
  std::vector<JournalEntry> restorable;
  bool unclean = false, anyChanged = false;
  for (const RunJournal::ReadResult& run : runs) {
    if (run.outcome == RunJournal::ReadOutcome::SetAside) TellSetAside(run);
    if (run.outcome != RunJournal::ReadOutcome::Read || run.journal.entries.empty()) continue;
    const bool sameBoot = !run.journal.bootId.empty() && run.journal.bootId == bootId;
    LastRunGroup group;
    for (const JournalEntry& entry : run.journal.entries) {
      const bool keeps = entry.panel == JournalPanel::Simple ||
                         RanWithTheseSettings(m_standard[entry.index], entry);
      (keeps ? group.restorable : group.changed).push_back(AsOfNow(entry, sameBoot, now));
    }
    restorable.insert(restorable.end(), group.restorable.begin(), group.restorable.end());
    anyChanged = anyChanged || !group.changed.empty();
    unclean = unclean || !run.journal.userQuit;
    groups.push_back(std::move(group));
  }
  if (groups.empty()) {  // nothing ran: nothing to ask
    ForgetLastRuns();
    return;
  }

  std::string text;
  if (unclean) text = std::string(texts::kLastEndUnclean) + "\n";
  if (restorable.empty()) {
    text += texts::kResumeNoneLeft;
  } else {
    text += std::string(texts::kResumeCountBefore) + std::to_string(restorable.size()) +
            std::string(texts::kResumeCountAfter) + "\n";
    AppendGroups(text, groups, &LastRunGroup::restorable, now);
  }
  if (anyChanged) {
    text += "\n\n" + std::string(texts::kSettingsChanged);
    AppendGroups(text, groups, &LastRunGroup::changed, now);
  }
  const int answer = AfxMessageBox(
      text, restorable.empty() ? MB_OK | MB_ICONEXCLAMATION : MB_YESNO | MB_ICONEXCLAMATION);
  // Ended meanwhile (a signal, the session's end): the journals wait for the next start.
  if (HasEnded()) return;
  if (answer == IDYES) RestoreRuns(restorable);
  ForgetLastRuns();
}

// The last programs' journals are answered for: the other places' go, with their places, and this
// place's journal says what runs now (after いいえ nothing, so it goes too).
void CTimerDlg::ForgetLastRuns() {
  for (const RunJournal& other : m_otherPlaces) other.Remove();
  m_otherPlaces.clear();
  if (!std::exchange(m_journalHeld, false)) return;  // none was read: none to replace
  WriteJournal();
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

// What changes in one turn of the loop (一括スタート, a list closed, a restore) is written once, at
// the next turn, by the journal's own thread: the window, and an alert, never wait for the disk.
// The quit path hands over the last state at once and waits for it, as the program ends.
void CTimerDlg::WriteJournal(EndMark mark) {
  if (mark == EndMark::UserQuit) {
    SubmitJournal(mark);
    if (m_journalWriter) m_journalWriter->Flush();
    CollectJournalProblem();
    return;
  }
  if (m_journalDue) return;
  m_journalDue = true;
  SetTimer(kJournalTimer, 0);
}

void CTimerDlg::SubmitJournal(EndMark mark) {
  // While the list editor is open the simple timers are paused out of the slots; its end writes.
  // The last program's journal is not overwritten before the user has answered for it.
  if (!m_journalWriter || m_listOpen || m_journalHeld) return;
  const ClockReading now = ReadClocks();
  Journal journal;
  journal.userQuit = mark == EndMark::UserQuit;
  journal.bootId = CurrentBootId();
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
    entry.dueBootMs = running.run.Due().ms;
    journal.entries.push_back(entry);
  });
  m_journalWriter->Submit(std::move(journal));
}

void CTimerDlg::CollectJournalProblem() {
  if (!m_journalWriter) return;
  if (const std::optional<std::string> failure = m_journalWriter->TakeFailure()) {
    ReportJournalProblem(*failure);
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
