// SPDX-License-Identifier: GPL-3.0-or-later
// CStandardEditDlg: the editor of the five standard timers (dialog 129). It works on copies of the
// timers' persistent fields that the main window hands in before it runs and takes back only when
// it ends with OK; the rows of the main window and the timer file are left to the main window.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/timer.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "ui/number_fields.h"

namespace tavrin {

class CStandardEditDlg : public platform::MappedDialog<CStandardEditDlg> {
 public:
  explicit CStandardEditDlg(platform::CDialog* parent = nullptr);
  static std::span<const platform::MessageMapEntry<CStandardEditDlg>> MessageMap();

  // The copies the main window hands in and reads back, by timer index.
  std::array<Flag, kStandardTimerCount> m_inUse{};
  // The fifteen notifications of the number fields first being filled.
  EntryChangeAbsorber m_changes{3 * kStandardTimerCount};
  std::array<TimerMode, kStandardTimerCount> m_mode{TimerMode::ClockTime, TimerMode::ClockTime,
                                                    TimerMode::ClockTime, TimerMode::ClockTime,
                                                    TimerMode::ClockTime};
  std::array<Cp932Text, kStandardTimerCount> m_title;
  std::array<Seconds, kStandardTimerCount> m_setting{};

 protected:
  void DoDataExchange(platform::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  friend class CStandardEditDlgTestAccess;  // lets the ui tests read the editor's own flags

  void LoadRows();
  void OnChangeNumber();
  int ValidateRows();
  int ValidateRow(int index);
  void StoreRows();

  std::array<platform::CSpinButtonCtrl, kStandardTimerCount> m_hoursSpin;
  std::array<platform::CSpinButtonCtrl, kStandardTimerCount> m_minutesSpin;
  std::array<platform::CSpinButtonCtrl, kStandardTimerCount> m_secondsSpin;
  std::array<std::int32_t, kStandardTimerCount> m_hours{};
  std::array<std::int32_t, kStandardTimerCount> m_minutes{};
  std::array<std::int32_t, kStandardTimerCount> m_seconds{};
  std::array<Cp932Text, kStandardTimerCount> m_titleText;
  Flag m_fieldsComplete = 1;  // every number field held text at the latest change check
};

}  // namespace tavrin
