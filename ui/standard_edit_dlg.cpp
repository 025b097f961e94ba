// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/standard_edit_dlg.h"

#include <string>
#include <string_view>

#include "platform/app.h"
#include "resources/dialogs.h"
#include "resources/resource_ids.h"
#include "ui/number_fields.h"
#include "ui/texts.h"
#include "ui/timer_dlg.h"

namespace tavrin {
namespace {

using namespace platform;
namespace edit = ids::edit;

constexpr std::size_t kMaxTitleBytes = 100;  // code page 932 bytes, whatever the message says
constexpr std::int64_t kLastSecondOfDay = kSecondsPerDay - 1;

constexpr int kNumberFieldCount = 3 * kStandardTimerCount;

// The fifteen number fields, row by row: hours, minutes, seconds.
constexpr std::array<int, kNumberFieldCount> kNumberFields = [] {
  std::array<int, kNumberFieldCount> fields{};
  std::size_t n = 0;
  for (const edit::EditRowIds& row : edit::kEditRows) {
    fields[n++] = row.hours;
    fields[n++] = row.minutes;
    fields[n++] = row.seconds;
  }
  return fields;
}();

}  // namespace

std::span<const MessageMapEntry<CStandardEditDlg>> CStandardEditDlg::MessageMap() {
  static constexpr std::array<MessageMapEntry<CStandardEditDlg>, kNumberFieldCount> kMap = [] {
    std::array<MessageMapEntry<CStandardEditDlg>, kNumberFieldCount> map{};
    for (std::size_t n = 0; n < kNumberFields.size(); ++n) {
      map[n] = MapEditChange(kNumberFields[n], &CStandardEditDlg::OnChangeNumber);
    }
    return map;
  }();
  return kMap;
}

CStandardEditDlg::CStandardEditDlg(CDialog* parent)
    : MappedDialog(resources::StandardEditDialogTemplate(), parent) {}

void CStandardEditDlg::DoDataExchange(DataExchange& dx) {
  for (int i = 0; i < kStandardTimerCount; ++i) {
    const edit::EditRowIds& row = edit::kEditRows[i];
    DDX_Control(dx, row.hoursSpin, m_hoursSpin[i]);
    DDX_Control(dx, row.minutesSpin, m_minutesSpin[i]);
    DDX_Control(dx, row.secondsSpin, m_secondsSpin[i]);
  }
  for (int i = 0; i < kStandardTimerCount; ++i) {
    const edit::EditRowIds& row = edit::kEditRows[i];
    DDX_Text(dx, row.title, m_titleText[i]);
    DDX_Text(dx, row.hours, m_hours[i]);
    DDX_Text(dx, row.minutes, m_minutes[i]);
    DDX_Text(dx, row.seconds, m_seconds[i]);
  }
}

bool CStandardEditDlg::OnInitDialog() {
  // Fills every number field with "0": the first fifteen change notifications, absorbed.
  CDialog::OnInitDialog();
  for (int i = 0; i < kStandardTimerCount; ++i) {
    m_hoursSpin[i].SetRange32(0, kLastHourOfDay);
    m_minutesSpin[i].SetRange32(0, kLastMinuteOrSecond);
    m_secondsSpin[i].SetRange32(0, kLastMinuteOrSecond);
  }
  m_fieldsComplete = 1;
  LoadRows();
  return true;
}

void CStandardEditDlg::LoadRows() {
  for (int i = 0; i < kStandardTimerCount; ++i) {
    const edit::EditRowIds& row = edit::kEditRows[i];
    if (m_inUse[i] == 1) {
      m_titleText[i] = m_title[i];
      const HoursMinutesSeconds hms = SplitSeconds(m_setting[i]);
      m_hours[i] = hms.hours;
      m_minutes[i] = hms.minutes;
      m_seconds[i] = hms.seconds;
      CheckDlgButton(m_mode[i] == TimerMode::ClockTime ? row.clock : row.duration, BST_CHECKED);
      CheckDlgButton(row.use, BST_CHECKED);
    } else {
      // The row opens empty; its copies stay as they are for the store to keep.
      CheckDlgButton(row.clock, BST_CHECKED);
      CheckDlgButton(row.notUse, BST_CHECKED);
    }
  }
  UpdateData(false);
}

void CStandardEditDlg::OnChangeNumber() {
  if (m_changes.Absorb()) return;
  const NumberFieldsCheck check = CheckNumberFields(*this, kNumberFields);
  m_fieldsComplete = check.allFilled ? 1 : 0;
  GetDlgItem(edit::kOk).EnableWindow(check.allShort);
}

void CStandardEditDlg::OnOK() {
  if (m_fieldsComplete == 0) {
    AfxMessageBox(texts::kFieldsIncomplete, MB_OK);
    return;
  }
  if (ValidateRows() == 0) return;
  StoreRows();
  CDialog::OnOK();
}

int CStandardEditDlg::ValidateRows() {
  // A field that holds no whole number has been reported by the exchange itself; the editor stays
  // open and the copies are not touched.
  if (!UpdateData(true)) return 0;
  for (int i = 0; i < kStandardTimerCount; ++i) {
    m_mode[i] = IsDlgButtonChecked(edit::kEditRows[i].clock) == BST_CHECKED ? TimerMode::ClockTime
                                                                            : TimerMode::Duration;
  }
  for (int i = 0; i < kStandardTimerCount; ++i) {
    if (IsDlgButtonChecked(edit::kEditRows[i].use) != BST_CHECKED) continue;
    if (ValidateRow(i) == 0) return 0;
  }
  return 1;
}

// The checks of one row in use, in order; the first that fails is the one reported.
int CStandardEditDlg::ValidateRow(int i) {
  if (m_titleText[i].ByteLength() > kMaxTitleBytes) {
    AfxMessageBox(texts::kTitleTooLong, MB_OK);
    return 0;
  }
  const std::int64_t total = TotalSeconds(m_hours[i], m_minutes[i], m_seconds[i]);
  const std::int64_t least = m_mode[i] == TimerMode::Duration ? 1 : 0;
  if (total < least || total > kLastSecondOfDay) {
    AfxMessageBox(texts::kBeyondOneDay, MB_OK);
    return 0;
  }
  if (!FieldsInRange({m_hours[i], m_minutes[i], m_seconds[i]})) {
    AfxMessageBox(texts::kFieldOutOfRange, MB_OK);
    return 0;
  }
  return 1;
}

void CStandardEditDlg::StoreRows() {
  UpdateData(true);  // the validation has just read the same fields
  for (int i = 0; i < kStandardTimerCount; ++i) {
    const edit::EditRowIds& row = edit::kEditRows[i];
    m_inUse[i] = IsDlgButtonChecked(row.use) == BST_CHECKED ? 1 : 0;
    m_mode[i] =
        IsDlgButtonChecked(row.clock) == BST_CHECKED ? TimerMode::ClockTime : TimerMode::Duration;
  }
  for (int i = 0; i < kStandardTimerCount; ++i) {
    if (m_inUse[i] != 1) continue;  // a row out of use keeps the title and setting it came with
    m_setting[i] = static_cast<Seconds>(TotalSeconds(m_hours[i], m_minutes[i], m_seconds[i]));
    m_title[i] = m_titleText[i];
  }
}

// --- the main window's 編集 command ---

void CTimerDlg::OnEditStandard() {
  const RemoteTimerCommands::Hold commandsWait(m_remote);  // the editor works on copies
  // Read what has been typed into the simple panel, so the write-back below keeps it.
  const bool entriesRead = UpdateData(true);

  CStandardEditDlg editor;
  for (int i = 0; i < kStandardTimerCount; ++i) {
    const StandardTimer& timer = m_standard[i];
    editor.m_inUse[i] = timer.inUse;
    editor.m_mode[i] = timer.mode;
    editor.m_title[i] = timer.title;
    editor.m_setting[i] = timer.setting;
  }

  if (editor.DoModal() == IDOK) {
    for (int i = 0; i < kStandardTimerCount; ++i) {
      StandardTimer& timer = m_standard[i];
      timer.inUse = editor.m_inUse[i];
      timer.mode = editor.m_mode[i];
      timer.title = editor.m_title[i];
      timer.setting = editor.m_setting[i];
    }
    m_modified = 1;
  }

  RefreshStandardSettings();
  // When an entry could not be read, its members are stale: writing them back would replace what
  // the user typed, so the entries are left as they are.
  if (entriesRead) UpdateData(false);
}

}  // namespace tavrin
