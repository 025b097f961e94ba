// SPDX-License-Identifier: GPL-3.0-or-later
// Every resource id the program uses: the dialogs, the string and icon resources, the system menu
// command and the controls of each dialog, grouped per dialog. The templates in
// resources/dialogs.cpp are built from these names, and the ui addresses its controls by them.
// Platform timer ids are timer state, not resources, and live with the timer core.
#pragma once

#include <array>

#include "platform/types.h"

namespace tavrin::ids {

inline constexpr int kAboutDialog = 100;
inline constexpr int kMainDialog = 102;
inline constexpr int kStandardEditDialog = 129;
inline constexpr int kSimpleListDialog = 130;

inline constexpr int kAboutItemString = 101;  // text of the system menu's about item
inline constexpr int kAppIcon = 128;
inline constexpr unsigned kAboutCommand = 16;  // system menu command that opens the about box

// Dialog 102, the main window.
namespace main {

// The controls of one row of the standard timer panel, No.1 to No.5.
struct MainRowIds {
  int title;
  int modeWord;  // shows 時刻 or 時間
  int hours;
  int minutes;
  int seconds;
  int startStop;
  int bar;
};

// Ids were handed out as the rows were drawn, so they do not run in row order (see the bars).
inline constexpr std::array<MainRowIds, 5> kMainRows{{
    {1001, 1050, 1002, 1006, 1007, 1004, 1003},
    {1005, 1066, 1009, 1012, 1013, 1011, 1010},
    {1014, 1052, 1015, 1018, 1019, 1017, 1022},
    {1020, 1053, 1021, 1024, 1025, 1023, 1028},
    {1026, 1054, 1027, 1030, 1031, 1029, 1016},
}};

// Standard timer panel, below the rows.
inline constexpr int kStartAll = 1032;  // the window's default button
inline constexpr int kStopAll = 1049;
inline constexpr int kEditStandard = 1008;

// Frame.
inline constexpr int kQuit = platform::IDCANCEL;  // 終了

// Simple timer panel: the entries.
inline constexpr int kEntryTitle = 1055;
inline constexpr int kClockTimeRadio = 1060;  // 時刻
inline constexpr int kDurationRadio = 1059;   // 時間
inline constexpr int kEntryHours = 1056;
inline constexpr int kHoursSpin = 1061;
inline constexpr int kEntryMinutes = 1057;
inline constexpr int kMinutesSpin = 1062;
inline constexpr int kEntrySeconds = 1058;
inline constexpr int kSecondsSpin = 1063;

// Simple timer panel: buttons, status line and the time to the next message.
inline constexpr int kStart = 1045;
inline constexpr int kStop = 1048;
inline constexpr int kEditPause = 1046;  // 編集/一時停止
inline constexpr int kStatusLine = 1064;
inline constexpr int kNextHours = 1033;
inline constexpr int kNextMinutes = 1034;
inline constexpr int kNextSeconds = 1038;

}  // namespace main

// Dialog 129, the standard timer editor.
namespace edit {

// The controls of one editor row; row r edits standard timer No.r.
struct EditRowIds {
  int title;
  int clock;     // 時刻, starts the row's mode group
  int duration;  // 時間
  int hours;
  int hoursSpin;
  int minutes;
  int minutesSpin;
  int seconds;
  int secondsSpin;
  int use;     // する, starts the row's use group
  int notUse;  // しない
};

inline constexpr std::array<EditRowIds, 5> kEditRows{{
    {1040, 1047, 1039, 1035, 1036, 1041, 1043, 1042, 1044, 1053, 1055},
    {1045, 1048, 1046, 1037, 1038, 1049, 1050, 1051, 1052, 1054, 1056},
    {1089, 1091, 1090, 1092, 1093, 1094, 1095, 1096, 1097, 1116, 1119},
    {1098, 1100, 1099, 1101, 1102, 1103, 1104, 1105, 1106, 1117, 1120},
    {1107, 1109, 1108, 1110, 1111, 1112, 1113, 1114, 1115, 1118, 1121},
}};

inline constexpr int kOk = platform::IDOK;
inline constexpr int kCancel = platform::IDCANCEL;
inline constexpr int kStrip =
    1069;  // a bordered vertical strip between the columns; never addressed

}  // namespace edit

// Dialog 130, the simple timer list editor.
namespace list {

inline constexpr int kTimerList = 1051;
inline constexpr int kDelete = 1065;
inline constexpr int kOk = platform::IDOK;
inline constexpr int kCancel = platform::IDCANCEL;

}  // namespace list

// Dialog 100, the about box.
namespace about {

inline constexpr int kJump = 1004;  // opens the home page
inline constexpr int kOk = platform::IDOK;

}  // namespace about

}  // namespace tavrin::ids
