#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One end-to-end scenario of the real program on the X display the caller provides (with-xvfb.sh).
#   e2e.sh SCENARIO TAVRIN_BINARY SCREENSHOT_DIR [NOTIFICATION_SERVER_BINARY]
# Controls are clicked at their template positions (dialog units), scaled by the window's actual
# size, so the script follows the layout without knowing the font.
set -euo pipefail
# The X display the caller provides, whatever platform the caller's environment names (package
# builds often set QT_QPA_PLATFORM=offscreen).
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
scenario=$1
bin=$2
screens=$3
server=${4:-}
mkdir -p "$screens"
work=$(mktemp -d)
state=$(mktemp -d)  # the journal of running timers, outside the program's own folder
pid=
helpers=()
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  local helper
  for helper in "${helpers[@]}"; do kill "$helper" 2>/dev/null || true; done
  rm -rf "$work" "$state"
}
trap cleanup EXIT
source "$(dirname "$0")/x11_driver.sh"

fail() {
  echo "FAIL ($scenario): $*" >&2
  shot "failure"
  exit 1
}

shot() { import -window root "$screens/$scenario-$1.png" 2>/dev/null || true; }

start() {
  # The journal of running timers goes to a folder of the scenario's own, never the user's.
  (cd "$work" && XDG_STATE_HOME="$state" exec "$bin" "$@") &
  pid=$!
}

# wait_exit [STATUS]: the program ends by itself within 10 seconds, with status 0 or STATUS.
wait_exit() {
  local expected=${1:-0} waited=0
  while kill -0 "$pid" 2>/dev/null; do
    [ "$waited" -lt 100 ] || fail "the program did not end"
    sleep 0.1
    waited=$((waited + 1))
  done
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq "$expected" ] || fail "exit status $status, not $expected"
}

# The notification service on the scenario's own session bus (with-xvfb.sh), logging to
# $work/notifications.
start_desktop_services() {
  "$server" "$@" >"$work/notifications" &
  helpers+=($!)
  local waited=0
  until grep -q '^ready$' "$work/notifications"; do
    [ "$waited" -lt 100 ] || fail "the notification service did not start"
    sleep 0.1
    waited=$((waited + 1))
  done
}

# Waits (up to 5 seconds) until the notification log has a line matching $1.
wait_logged() {
  local waited=0
  until grep -q "$1" "$work/notifications"; do
    [ "$waited" -lt 50 ] || return 1
    sleep 0.1
    waited=$((waited + 1))
  done
}

# wait_journal PATTERN: a journal in the scenario's state folder holds a line matching PATTERN
# within five seconds. The program writes its journal off the window's thread, a moment after a
# change, so a look right after the change may come too early.
wait_journal() {
  local waited=0
  until grep -qhE "$1" "$state"/tavrin/*.journal 2>/dev/null; do
    [ "$waited" -lt 50 ] || return 1
    sleep 0.1
    waited=$((waited + 1))
  done
}

default_file() {
  printf '[Tavrin] Ver1.00\r\n'
  printf -- '---\x94\x60\x82\xa2\x82\xbf\x82\xe1\x83\x5f\x83\x81\x82\xe6\x81\x60---\r\n'
  local letter
  for letter in A B C D E; do
    printf '%sa=\r\n%sb=111\r\n%sc=0\r\n%sd=FALSE\r\n' "$letter" "$letter" "$letter" "$letter"
  done
}

# The default file with group B (lines 7 to 10) replaced by the given lines.
default_file_with_b() {
  default_file | awk -v b="$1" 'NR >= 7 && NR <= 10 { next } { print } NR == 6 { printf b }'
}

readonly EDIT_W=321 EDIT_H=185

# start_simple_duration WINDOW TITLE H M S: a simple 時間 timer typed in and started.
start_simple_duration() {
  local win=$1
  type_into "$win" $MAIN_W $MAIN_H 235 25 85 15 "$2"   # title
  click "$win" $MAIN_W $MAIN_H 265 45 25 10            # 時間
  type_into "$win" $MAIN_W $MAIN_H 241 57 20 15 "$3"   # hours
  type_into "$win" $MAIN_W $MAIN_H 271 57 20 15 "$4"   # minutes
  type_into "$win" $MAIN_W $MAIN_H 301 57 20 15 "$5"   # seconds
  click "$win" $MAIN_W $MAIN_H 235 105 45 15           # スタート
}

# In the editor, No.2 becomes "abc", 時間, 0:3:0, in use; OK.
edit_row_two() {
  local main=$1 editor
  click "$main" $MAIN_W $MAIN_H 175 190 45 15            # 編集
  editor=$(wait_window 標準タイマーの編集) || fail "the editor did not open"
  type_into "$editor" $EDIT_W $EDIT_H 5 45 85 15 "abc"   # row 2 title
  click "$editor" $EDIT_W $EDIT_H 130 50 25 10           # 時間
  type_into "$editor" $EDIT_W $EDIT_H 160 45 20 15 "0"
  type_into "$editor" $EDIT_W $EDIT_H 190 45 20 15 "3"
  type_into "$editor" $EDIT_W $EDIT_H 220 45 20 15 "0"
  click "$editor" $EDIT_W $EDIT_H 255 50 25 10           # する
  shot editor
  click "$editor" $EDIT_W $EDIT_H 210 165 50 14          # OK
  wait_gone 標準タイマーの編集 || fail "the editor stayed open"
}

row_two_file() { default_file_with_b 'Ba=abc\r\nBb=222\r\nBc=180\r\nBd=TRUE\r\n'; }

case "$scenario" in
  startup)
    start
    main=$(wait_window Tavrin) || fail "the main window did not appear"
    sleep 0.5
    shot main
    cmp -s "$work/timer.dat" <(default_file) || fail "timer.dat is not the default file"
    [ "$(wc -l <"$work/timer.dat")" -eq 22 ] || fail "timer.dat does not have 22 lines"
    cp "$work/timer.dat" "$work/before"
    key "$main" Escape
    wait_exit
    cmp -s "$work/timer.dat" "$work/before" || fail "quitting changed timer.dat"
    ;;

  short_file)
    default_file | head -n 21 >"$work/timer.dat"
    cp "$work/timer.dat" "$work/before"
    start
    box=$(wait_window tavrin) || fail "no message box"
    shot box
    no_window_for Tavrin 1 || fail "the main window was shown"
    key "$box" Return
    wait_exit
    cmp -s "$work/timer.dat" "$work/before" || fail "the short file was changed"
    ;;

  simple_timer)
    start
    main=$(wait_window Tavrin) || fail "the main window did not appear"
    start_simple_duration "$main" tea 0 0 3
    started=$(date +%s%N)
    sleep 0.5
    shot started
    alert=$(wait_window tavrin 10) || fail "no alert within 10 seconds"
    elapsed=$((($(date +%s%N) - started) / 1000000))
    sleep 0.3
    shot alert
    [ "$elapsed" -ge 2000 ] && [ "$elapsed" -le 6000 ] || fail "the alert came after ${elapsed} ms"
    key "$alert" Return
    wait_gone tavrin || fail "the alert did not close"
    sleep 0.3
    shot after
    # 停止 is disabled once the last simple timer has run out: a click shows no message.
    click "$main" $MAIN_W $MAIN_H 285 105 35 15
    no_window_for tavrin 1 || fail "停止 was still enabled"
    key "$main" Escape
    wait_exit
    ;;

  alert_notification)
    [ -x "$server" ] || fail "no notification service given"
    start_desktop_services
    start
    main=$(wait_window Tavrin) || fail "the main window did not appear"
    grep -q '^Notify' "$work/notifications" && fail "a notification before any alert"
    start_simple_duration "$main" "tea<&>" 0 0 3
    alert=$(wait_window tavrin 10) || fail "no alert within 10 seconds"
    wait_logged '^Notify' || fail "no notification"
    shot alert
    sleep 0.5
    [ "$(grep -c '^Notify' "$work/notifications")" -eq 1 ] || fail "not exactly one notification"
    grep -qx 'Notify 1 tea<&>' "$work/notifications" || {
      cat "$work/notifications" >&2
      fail "the notification's summary is not the title"
    }
    key "$alert" Return
    wait_gone tavrin || fail "the alert did not close"
    wait_logged '^Close 1$' || fail "the notification was not withdrawn with the box"
    key "$main" Escape
    wait_exit
    ;;

  alert_actions)
    # 5分後に再通知 chosen in the notification (the service chooses it for "tea") answers the box and
    # starts a simple 時間 timer of 0 : 5 : 0 titled "tea"; SIGTERM with an alert open withdraws
    # that alert's notification before the program ends.
    [ -x "$server" ] || fail "no notification service given"
    start_desktop_services --snooze tea
    start
    main=$(wait_window Tavrin) || fail "the main window did not appear"
    start_simple_duration "$main" "tea" 0 0 2
    wait_window tavrin 10 >/dev/null || fail "no alert within 10 seconds"
    wait_logged '^Notify 1 tea$' || fail "no notification"
    wait_logged '^Snooze 1$' || fail "the service did not choose snooze"
    wait_gone tavrin || fail "the snooze did not answer the alert"
    wait_logged '^Close 1$' || fail "the notification was not withdrawn with the box"
    wait_journal '^simple 0 222 300 0 ([-0-9]+ )+746561$' || {
      cat "$state"/tavrin/*.journal >&2 2>/dev/null || true
      fail "no simple timer of 0 : 5 : 0 titled tea runs"
    }
    shot snoozed
    start_simple_duration "$main" "end" 0 0 1
    wait_window tavrin 10 >/dev/null || fail "no second alert"
    wait_logged '^Notify 2 end$' || fail "no second notification"
    sleep 0.3
    kill -TERM "$pid"
    wait_exit
    wait_logged '^Close 2$' || fail "SIGTERM left the alert's notification on screen"
    ;;

  keyboard_timer)
    # The simple timer's road by keyboard alone: the focus starts on No.1's スタート; Tab passes
    # the other row buttons, 一括スタート and 編集 (一括ストップ is disabled) to the title.
    start
    main=$(wait_window Tavrin) || fail "the main window did not appear"
    sleep 0.3
    key "$main" Tab Tab Tab Tab Tab Tab Tab
    xdotool type --delay 40 "tea"
    # Tab lands on the checked 時刻; the right arrow moves to 時間 and checks it.
    xdotool key --delay 50 Tab Right Tab
    xdotool type --delay 40 "0"
    xdotool key --delay 50 Tab
    xdotool type --delay 40 "0"
    xdotool key --delay 50 Tab
    xdotool type --delay 40 "3"
    shot keyboard_entries
    xdotool key --delay 50 Tab Return                      # スタート
    started=$(date +%s%N)
    alert=$(wait_window tavrin 10) || fail "no alert within 10 seconds: 時間 was not chosen"
    elapsed=$((($(date +%s%N) - started) / 1000000))
    shot keyboard_alert
    [ "$elapsed" -ge 2000 ] && [ "$elapsed" -le 6000 ] || fail "the alert came after ${elapsed} ms"
    key "$alert" Return
    wait_gone tavrin || fail "the alert did not close"
    key "$main" Escape
    wait_exit
    ;;

  standard_editor)
    start
    main=$(wait_window Tavrin) || fail "the main window did not appear"
    edit_row_two "$main"
    click "$main" $MAIN_W $MAIN_H 255 195 45 14            # 終了
    question=$(wait_window tavrin) || fail "no save question"
    shot question
    key "$question" alt+y
    wait_exit
    cmp -s "$work/timer.dat" <(row_two_file) || {
      od -c "$work/timer.dat" | head -20 >&2
      fail "timer.dat does not hold No.2"
    }
    start
    main=$(wait_window Tavrin) || fail "the main window did not reappear"
    sleep 0.5
    shot restarted
    key "$main" Escape
    wait_exit
    ;;

  restore)
    # A simple 時間 timer of 0:0:20 and standard timer No.2 run when the program is killed; the
    # next start asks, and はい brings the simple timer's alert at its original time.
    default_file_with_b 'Ba=pan\r\nBb=222\r\nBc=600\r\nBd=TRUE\r\n' >"$work/timer.dat"
    start
    main=$(wait_window Tavrin) || fail "the main window did not appear"
    start_simple_duration "$main" tea 0 0 20
    started=$(date +%s%N)
    click "$main" $MAIN_W $MAIN_H 175 51 45 15             # No.2 スタート
    sleep 1
    wait_journal ' 746561$' || fail "the journal does not hold the simple timer"
    wait_journal ' 70616e$' || fail "the journal does not hold No.2"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    start
    wait_window Tavrin >/dev/null || fail "the main window did not reappear"
    question=$(wait_window tavrin) || fail "no question at the start"
    sleep 0.3
    shot question
    key "$question" alt+y
    wait_gone tavrin || fail "the question did not close"
    alert=$(wait_window tavrin 30) || fail "no alert"
    elapsed=$((($(date +%s%N) - started) / 1000000))
    shot alert
    echo "restore: the alert came ${elapsed} ms after the simple timer's start"
    [ "$elapsed" -ge 19000 ] && [ "$elapsed" -le 21500 ] ||
      fail "the alert came ${elapsed} ms after the start, not at 20 s"
    key "$alert" Return
    wait_gone tavrin || fail "the alert did not close"
    main=$(wait_window Tavrin) || fail "no main window"
    key "$main" Escape
    wait_exit
    ;;

  launcher)
    # As the desktop entry starts it: timer.dat goes to a private folder under XDG_DATA_HOME.
    export XDG_DATA_HOME="$work/xdg"
    start --user-data
    main=$(wait_window Tavrin) || fail "the main window did not appear"
    key "$main" Escape
    wait_exit
    [ "$(stat -c %a "$work/xdg/tavrin")" = 700 ] || fail "the folder is not private"
    cmp -s "$work/xdg/tavrin/timer.dat" <(default_file) || fail "no default timer.dat in the folder"
    [ "$(ls -A "$work")" = xdg ] || fail "the current folder got $(ls -A "$work")"
    # A folder that cannot be made is reported, and the program ends with 1 without a window.
    rm -rf "$work/xdg"
    echo "not a folder" >"$work/xdg"
    start --user-data
    box=$(wait_window tavrin) || fail "no message about the folder"
    shot folder_failed
    no_window_for Tavrin 1 || fail "the main window was shown"
    key "$box" Return
    wait_exit 1
    [ "$(ls -A "$work")" = xdg ] || fail "the current folder got $(ls -A "$work")"
    ;;

  sigterm)
    # Without edits the signal quits at once, as the close box does.
    start
    wait_window Tavrin >/dev/null || fail "the main window did not appear"
    kill -TERM "$pid"
    wait_exit
    cmp -s "$work/timer.dat" <(default_file) || fail "a quit without edits changed timer.dat"
    # With an unsaved edit it asks; はい writes the edit.
    start
    main=$(wait_window Tavrin) || fail "the main window did not appear"
    edit_row_two "$main"
    kill -TERM "$pid"
    question=$(wait_window tavrin) || fail "SIGTERM brought no save question"
    shot question
    key "$question" alt+y
    wait_exit
    cmp -s "$work/timer.dat" <(row_two_file) || fail "はい after SIGTERM did not save the edit"
    # A second signal while the question is open ends the program at once, saving nothing.
    default_file >"$work/timer.dat"
    start
    main=$(wait_window Tavrin) || fail "the main window did not appear"
    edit_row_two "$main"
    kill -TERM "$pid"
    wait_window tavrin >/dev/null || fail "SIGTERM brought no save question"
    kill -TERM "$pid"
    wait_exit 143
    cmp -s "$work/timer.dat" <(default_file) || fail "the second SIGTERM changed timer.dat"
    ;;

  *)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "PASS ($scenario)"
