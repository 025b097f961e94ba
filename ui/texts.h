// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the program's window writes into a control or a message box, byte for byte. Dialog
// labels live in the templates; these are the words the handlers say. The layers below keep their
// own: storage/texts.h (the messages about timer.dat and its folder, the reasons a file is
// refused) and platform/texts.h (the framework's data exchange).
#pragma once

#include <array>
#include <string_view>

namespace tavrin::texts {

// Quit.
inline constexpr std::string_view kSaveQuestion = "データが変更されています。保存しますか?";
inline constexpr std::string_view kSaveFailed = "timer.datを保存できませんでした。";
inline constexpr std::string_view kSavedUnsynced =
    "timer.datを保存しましたが、コンピューターが異常終了すると失われるおそれがあります。";
inline constexpr std::string_view kReplaceUnreadableQuestion =
    "timer.datは起動時に読み込めなかったファイルです。置き換えますか?";
inline constexpr std::string_view kOverwriteChangedQuestion =
    "timer.datは他のプログラムによって変更されています。上書きしますか?";

// Start-up, once the window is shown: followed by the full path and the system's reason.
inline constexpr std::string_view kTimerFileUnreadable = "timer.datを読み込めませんでした。";

// About box.
inline constexpr std::string_view kJumpFailed = "異常が発生しました。メモリ不足かもしれません。";

// Expiry alerts, formatted with the title and the setting's hours, minutes and seconds.
inline constexpr std::string_view kDurationAlertHeading = "***時間のタイマー***";
inline constexpr std::string_view kClockTimeAlertHeading = "***時刻のタイマー***";
inline constexpr std::string_view kAlertEnding = "が終了しました。";

// Mode words of a timer, in its row, the list editor and the journal's question.
inline constexpr std::string_view kClockTimeWord = "時刻";
inline constexpr std::string_view kDurationWord = "時間";
// Before the time a simple timer has left, in the list editor.
inline constexpr std::string_view kTimeLeftWord = "残り時間";

// Standard timer panel.
inline constexpr std::string_view kStartLabel = "スタート";
inline constexpr std::string_view kStopLabel = "ストップ";
inline constexpr std::string_view kTimerNotConfigured = "タイマー情報が入力されておりません。";
inline constexpr std::array<std::string_view, 5> kStopMessages{
    "タイマー No.1 をストップします。", "タイマー No.2 をストップします。",
    "タイマー No.3 をストップします。", "タイマー No.4 をストップします。",
    "タイマー No.5 をストップします。"};
inline constexpr std::string_view kStartAllMessage = "全てのタイマーをスタートします。";
inline constexpr std::string_view kStopAllMessage = "全てのタイマーをストップします。";
// What a screen reader says of a row's Start/Stop button: "標準タイマー1: <title>, 時間
// 0時間5分0秒", or "標準タイマー1: 未設定" for a timer not in use.
inline constexpr std::string_view kRowDescriptionPrefix = "標準タイマー";
inline constexpr std::string_view kRowNotConfigured = "未設定";
inline constexpr std::string_view kHoursOfLength = "時間";
inline constexpr std::string_view kHoursOfDay = "時";
inline constexpr std::string_view kMinutesWord = "分";
inline constexpr std::string_view kSecondsWord = "秒";

// Standard timer editor.
inline constexpr std::string_view kFieldsIncomplete = "値が入力されていない";
inline constexpr std::string_view kTitleTooLong = "タイトルに使用できる文字は100文字までです。";
inline constexpr std::string_view kBeyondOneDay =
    "入力された値がおかしいです。\n入力できる最大時間は24時間です。";
inline constexpr std::string_view kFieldOutOfRange =
    "入力された値がおかしいです。\n1つの入力欄が23時間、59分、59秒を超えている可能性があります。";

// Simple timer panel.
inline constexpr std::string_view kNoModeChosen = "OnStartで異常が発生しました。";
inline constexpr std::string_view kNumbersRequired = "数値を入力してください。";
inline constexpr std::string_view kTooManyTimers =
    "タイマーの総数の限界を超えています。\n追加型簡易タイマーは50個までしかできません。";
inline constexpr std::string_view kStarted = "スタートしました。";
inline constexpr std::string_view kSimpleStopped = "追加型を簡易タイマーストップします。";

// Simple timer list editor.
inline constexpr std::string_view kDeleteQuestion = "削除していいですか?";
inline constexpr std::string_view kSelectToDelete = "削除する項目を選択してください。";

// The journal of running timers, at start-up. The question is built from its parts: the count
// goes between kResumeCountBefore and kResumeCountAfter.
inline constexpr std::string_view kLastEndUnclean = "前回は正常に終了しませんでした。";
inline constexpr std::string_view kResumeCountBefore = "前回の終了時に動いていたタイマーが";
inline constexpr std::string_view kResumeCountAfter = "個あります。\n再開しますか？";
inline constexpr std::string_view kResumeNoneLeft =
    "前回の終了時に動いていたタイマーは、どれも再開できません。";
inline constexpr std::string_view kSettingsChanged =
    "次のタイマーはtimer.datの設定が変わったため再開しません:";
// Heads the lines of each further program that ran on the same timer.dat.
inline constexpr std::string_view kOtherProgramsRun = "（同じタイマーファイルの別のプログラム）";
inline constexpr std::string_view kAlreadyDue = "終了時刻を過ぎています";
inline constexpr std::string_view kDueAt = "まで";
inline constexpr std::string_view kJournalUnreadable =
    "前回動いていたタイマーの記録を読めませんでした。";
inline constexpr std::string_view kJournalKeptAs = "記録は次の名前で残しました:";
inline constexpr std::string_view kJournalUnavailable =
    "動いているタイマーを記録できません。終了するとタイマーは失われます。";

// Commands from outside the window (the command line, scripts): what only they can get wrong.
inline constexpr std::string_view kTitleNotTypable = "タイトルに入力できない文字が含まれています。";
inline constexpr std::string_view kNoSuchStandardTimer = "タイマーの番号は1から5です。";

}  // namespace tavrin::texts
