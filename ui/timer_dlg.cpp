// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/timer_dlg.h"

#include "platform/app.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"
#include "storage/timer_file.h"
#include "ui/texts.h"

namespace tavrin {

using namespace platform;
namespace id = ids::main;

std::span<const MessageMapEntry<CTimerDlg>> CTimerDlg::MessageMap() {
  static constexpr std::array<MessageMapEntry<CTimerDlg>, 19> kMap{{
      MapSysCommand(&CTimerDlg::OnSysCommand),
      MapPaint(&CTimerDlg::OnPaint),
      MapQueryDragIcon(&CTimerDlg::OnQueryDragIcon),
      MapTimer(&CTimerDlg::OnTimer),
      MapClicked(id::kStart, &CTimerDlg::OnStart),
      MapClicked(id::kStop, &CTimerDlg::OnStop),
      MapEditChange(id::kEntryHours, &CTimerDlg::OnChangeEntry),
      MapEditChange(id::kEntryMinutes, &CTimerDlg::OnChangeEntry),
      MapEditChange(id::kEntrySeconds, &CTimerDlg::OnChangeEntry),
      MapClicked(id::kEditPause, &CTimerDlg::OnEditPause),
      MapClicked(id::kStartAll, &CTimerDlg::OnStartAll),
      MapClicked(id::kStopAll, &CTimerDlg::OnStopAll),
      MapClicked(id::kEditStandard, &CTimerDlg::OnEditStandard),
      MapClicked(id::kMainRows[0].startStop, &CTimerDlg::OnStartStop1),
      MapClicked(id::kMainRows[1].startStop, &CTimerDlg::OnStartStop2),
      MapClicked(id::kMainRows[2].startStop, &CTimerDlg::OnStartStop3),
      MapClicked(id::kMainRows[3].startStop, &CTimerDlg::OnStartStop4),
      MapClicked(id::kMainRows[4].startStop, &CTimerDlg::OnStartStop5),
      MapTimeChange(&CTimerDlg::OnTimeChange),
  }};
  return kMap;
}

CTimerDlg::CTimerDlg() : MappedDialog(resources::MainDialogTemplate()), m_hIcon{ids::kAppIcon} {}

void CTimerDlg::DoDataExchange(DataExchange& dx) {
  // The bars are bound No.5 first, as the window has always done.
  for (int row = kStandardTimerCount - 1; row >= 0; --row) {
    DDX_Control(dx, id::kMainRows[row].bar, m_standardBars[row]);
  }
  DDX_Control(dx, id::kMinutesSpin, m_minutesSpin);
  DDX_Control(dx, id::kSecondsSpin, m_secondsSpin);
  DDX_Control(dx, id::kHoursSpin, m_hoursSpin);
  DDX_Text(dx, id::kEntryHours, m_entryHours);
  DDX_Text(dx, id::kEntrySeconds, m_entrySeconds);
  DDX_Text(dx, id::kEntryMinutes, m_entryMinutes);
  DDX_Text(dx, id::kEntryTitle, m_entryTitle);
}

bool CTimerDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  if (const std::string_view about = resources::LoadString(ids::kAboutItemString); !about.empty()) {
    AppendSystemMenuSeparator();
    AppendSystemMenuItem(ids::kAboutCommand, about);
  }
  SetIcon(m_hIcon, true);
  SetIcon(m_hIcon, false);

  if (!LoadTimerData()) {
    EndDialog(IDCANCEL);  // the window is never shown; the program ends with status 0
    return true;
  }

  m_hoursSpin.SetRange32(0, kLastHourOfDay);
  m_minutesSpin.SetRange32(0, kLastMinuteOrSecond);
  m_secondsSpin.SetRange32(0, kLastMinuteOrSecond);
  CheckDlgButton(id::kClockTimeRadio, BST_CHECKED);
  GetDlgItem(id::kStop).EnableWindow(false);
  GetDlgItem(id::kEditPause).EnableWindow(false);
  GetDlgItem(id::kStopAll).EnableWindow(false);

  for (SimpleTimer& slot : m_simple) {
    slot.active = 0;
    slot.remaining = 0;
  }
  for (StandardTimer& timer : m_standard) timer.running = 0;
  m_simpleCount = 0;
  m_entryComplete = 1;
  m_flashOn = 0;
  m_alerting = 0;
  m_statusShown = 0;
  m_modified = 0;

  ShowStandardSettings();
  SetTimer(kTickTimer, kTickPeriodMs);
  UpdateData(false);
  OpenJournal();
  SetTimer(kAfterShownTimer, 0);
  return true;
}

bool CTimerDlg::LoadTimerData() {
  m_dataFileLoad = LoadTimerFile(m_standard);
  if (m_dataFileLoad.outcome == LoadOutcome::TooShort) {
    AfxMessageBox(kTimerFileNotFoundMessage, MB_OK);
    return false;
  }
  std::optional<std::string> path = ResolveTimerFilePath();
  if (!path) {
    AfxMessageBox(kTimerFilePathFailedMessage, MB_OK);
    return false;
  }
  m_dataFilePath = std::move(*path);
  return true;
}

void CTimerDlg::AfterShown() {
  KillTimer(kAfterShownTimer);
  // A second start brings the window up from now on; its commands wait for the steps below.
  m_remote.ShowWindow();
  TellUnreadableTimerFile();
  OfferLastRun();
  m_remote.Open();
}

// The program goes on with the defaults; the save asks before it replaces that file.
void CTimerDlg::TellUnreadableTimerFile() {
  if (m_dataFileLoad.outcome != LoadOutcome::Unreadable) return;
  AfxMessageBox(std::string(texts::kTimerFileUnreadable) + "\n" + m_dataFilePath + "\n" +
                    m_dataFileLoad.reason,
                MB_OK | MB_ICONEXCLAMATION);
}

void CTimerDlg::OnPaint() {
  if (!IsIconic()) return;  // the controls paint themselves
  Window& window = *GetWindow();
  const PixelRect client = window.ClientRect();
  const int x = (client.Width() - window.SystemIconWidth() + 1) / 2;
  const int y = (client.Height() - window.SystemIconHeight() + 1) / 2;
  window.DrawIcon(x, y, m_hIcon);
}

IconHandle CTimerDlg::OnQueryDragIcon() { return m_hIcon; }

void CTimerDlg::OnCancel() {
  if (m_modified != 1) {
    CDialog::OnCancel();
    return;
  }
  switch (AfxMessageBox(texts::kSaveQuestion, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
      SaveOrKeepOpen();
      return;
    case IDNO:
      CDialog::OnCancel();
      return;
    default:
      return;  // Cancel: the window stays and the next quit asks again
  }
}

// A save that fails says why and keeps the window, so the edits are not lost without a word;
// m_modified stays 1 and the next quit asks again. A file the program could not read at start-up,
// or one changed elsewhere since, is replaced only when the user agrees; otherwise nothing is
// written and the quit goes on.
void CTimerDlg::SaveOrKeepOpen() {
  if (!MayReplaceUnreadableFile()) {
    CDialog::OnCancel();
    return;
  }
  SaveResult saved = SaveTimerFile(m_standard, m_dataFilePath, m_dataFileLoad.contents);
  if (saved.outcome == SaveOutcome::ChangedElsewhere) {
    if (AfxMessageBox(texts::kOverwriteChangedQuestion, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      CDialog::OnCancel();
      return;
    }
    saved = SaveTimerFile(m_standard, m_dataFilePath);
  }
  switch (saved.outcome) {
    case SaveOutcome::Written:
      CDialog::OnCancel();
      return;
    case SaveOutcome::WrittenUnsynced:
      ShowSaveProblem(texts::kSavedUnsynced, saved.reason);
      CDialog::OnCancel();
      return;
    case SaveOutcome::ChangedElsewhere:  // not after a save that compares nothing
    case SaveOutcome::Failed:
      ShowSaveProblem(texts::kSaveFailed, saved.reason);
      return;
  }
}

bool CTimerDlg::MayReplaceUnreadableFile() {
  return m_dataFileLoad.outcome != LoadOutcome::Unreadable ||
         AfxMessageBox(texts::kReplaceUnreadableQuestion, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// The text, the file's path and the system's reason, each on a line of its own. The reason names
// the file it failed on; the path is already on its own line when that is the file itself.
void CTimerDlg::ShowSaveProblem(std::string_view text, std::string_view reason) {
  if (const std::string prefix = m_dataFilePath + ": "; reason.starts_with(prefix)) {
    reason.remove_prefix(prefix.size());
  }
  AfxMessageBox(std::string(text) + "\n" + m_dataFilePath + "\n" + std::string(reason),
                MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace tavrin
