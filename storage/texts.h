// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the storage layer that the user can read, byte for byte: the messages shown when
// timer.dat or its folder cannot be had, and the reasons given when a file is refused. The window's
// own words live in ui/texts.h, the framework's in platform/texts.h.
#pragma once

namespace tavrin {

// Shown (then the program ends with status 0) when the load finds timer.dat too short.
inline constexpr char kTimerFileNotFoundMessage[] =
    "timer.datを発見することができませんでした。強制終了します。";
// Shown (then the program ends with status 0) when the full path cannot be found.
inline constexpr char kTimerFilePathFailedMessage[] =
    "絶対パスの指定で失敗しました。強制終了します。";
// Shown (then the program ends with status 1) when the user data folder cannot be made or entered.
inline constexpr char kUserDataFolderFailedMessage[] =
    "timer.datのフォルダを作成することができませんでした。強制終了します。";

// The reason given for something by that name that is neither a file nor a folder (a pipe, a
// device), which the system has no error for.
inline constexpr char kNotARegularFileReason[] = "通常のファイルではありません。";

// Why a journal of running timers was set aside instead of read.
inline constexpr char kJournalTornReason[] = "記録が途中で切れています。";
inline constexpr char kJournalForeignReason[] = "このプログラムの記録ではありません。";
inline constexpr char kJournalOtherFileReason[] = "別のtimer.datの記録です。";
inline constexpr char kJournalBadLineReason[] = "記録の行が正しくありません。";
inline constexpr char kJournalBadTimerReason[] = "記録のタイマーが正しくありません。";
inline constexpr char kJournalTimerTwiceReason[] = "記録に同じタイマーが二度あります。";
// Why a journal, its lock or their folder is not used: the folder, or the file, after "path: ".
inline constexpr char kJournalFolderIsALinkReason[] = "フォルダではなくリンクです。";
inline constexpr char kJournalFolderOfAnotherUserReason[] = "ほかのユーザーのフォルダです。";
inline constexpr char kJournalFolderOpenToOthersReason[] =
    "ほかのユーザーも書き込めるフォルダです。";
inline constexpr char kJournalFileOfAnotherUserReason[] = "ほかのユーザーのファイルです。";

}  // namespace tavrin
