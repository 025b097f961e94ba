#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program natively on Wayland: weston (its X11 backend, on the X display the caller
# provides with with-xvfb.sh; the headless backend has no seat) runs its kiosk shell, which centres
# the main window on the output and each window with a parent over that parent, so clicks land
# at known places. The program opens the standard timer editor and closes it, then runs a
# 2-second simple timer to its alert and closes that. What the program asks of the compositor is
# read from its own protocol log (WAYLAND_DEBUG): each box or dialog is a toplevel of its own
# with the window that opened it as its parent.
#   wayland.sh TAVRIN_BINARY SCREENSHOT_DIR
set -euo pipefail
bin=$1
screens=$2
mkdir -p "$screens"
work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
readonly OUTPUT_W=1024 OUTPUT_H=768 MAIN_W=334 MAIN_H=215
log="$work/protocol.log"
weston_pid= pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

shot() { import -window root "$screens/wayland-$1.png" 2>/dev/null || true; }

fail() {
  echo "FAIL (wayland): $*" >&2
  shot failure
  [ -f "$work/weston.log" ] && tail -n 20 "$work/weston.log" >&2
  exit 1
}

# Waits (up to $2 tenths of a second) until the command in $1 succeeds.
wait_for() {
  local waited=0
  until eval "$1"; do
    [ "$waited" -lt "$2" ] || return 1
    sleep 0.1
    waited=$((waited + 1))
  done
}

# The object id of the newest toplevel titled $1 ("" when there is none).
toplevel_titled() {
  grep -F -- "set_title(\"$1\")" "$log" | tail -n 1 | sed -n 's/.*xdg_toplevel@\([0-9]*\)\.set_title.*/\1/p'
}
parent_of() { sed -n "s/.*xdg_toplevel@$1\.set_parent(xdg_toplevel@\([0-9]*\)).*/\1/p" "$log" | tail -n 1; }
is_gone() { grep -q -- "xdg_toplevel@$1\.destroy()" "$log"; }

# click X Y W H: the centre of a main window control, in dialog units.
click() {
  local px py
  px=$(awk -v x="$1" -v w="$3" -v W="$win_w" -v D=$MAIN_W -v o="$win_x" 'BEGIN { printf "%d", o + (x + w / 2) * W / D }')
  py=$(awk -v y="$2" -v h="$4" -v H="$win_h" -v D=$MAIN_H -v o="$win_y" 'BEGIN { printf "%d", o + (y + h / 2) * H / D }')
  xdotool mousemove "$px" "$py" click 1
  sleep 0.3
}

type_into() {
  click "$1" "$2" "$3" "$4"
  xdotool key ctrl+a
  xdotool type --delay 40 "$5"
}

weston --backend=x11-backend.so --shell=kiosk-shell.so --socket=tavrin-test --idle-time=0 \
  --width=$OUTPUT_W --height=$OUTPUT_H >"$work/weston.log" 2>&1 &
weston_pid=$!
wait_for '[ -S "$XDG_RUNTIME_DIR/tavrin-test" ]' 100 || fail "weston did not start"

mkdir "$work/cwd"
(cd "$work/cwd" && WAYLAND_DISPLAY=tavrin-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  exec "$bin" 2>"$log") &
pid=$!

wait_for '[ -n "$(toplevel_titled Tavrin)" ]' 150 || fail "no main window on Wayland"
main=$(toplevel_titled Tavrin)
wait_for 'grep -q "set_window_geometry" "$log"' 50 || fail "the main window has no size"
sleep 0.5
read -r win_w win_h < <(grep "set_window_geometry" "$log" | tail -n 1 |
  sed 's/.*set_window_geometry([0-9-]*, [0-9-]*, \([0-9]*\), \([0-9]*\)).*/\1 \2/')
win_x=$(((OUTPUT_W - win_w) / 2))
win_y=$(((OUTPUT_H - win_h) / 2))
shot main

click 175 190 45 15 # 編集
wait_for '[ -n "$(toplevel_titled 標準タイマーの編集)" ]' 50 || fail "the editor did not open"
editor=$(toplevel_titled 標準タイマーの編集)
[ "$(parent_of "$editor")" = "$main" ] || fail "the editor is not a child of the main window"
sleep 0.5
shot editor
xdotool key Escape
wait_for 'is_gone "$editor"' 50 || fail "the editor did not close"

type_into 235 25 85 15 tea # title
click 265 45 25 10         # 時間
type_into 241 57 20 15 0   # hours
type_into 271 57 20 15 0   # minutes
type_into 301 57 20 15 2   # seconds
started=$(date +%s%N)
click 235 105 45 15        # スタート
wait_for '[ -n "$(toplevel_titled tavrin)" ]' 100 || fail "no alert within 10 seconds"
elapsed=$((($(date +%s%N) - started) / 1000000))
alert=$(toplevel_titled tavrin)
[ "$elapsed" -ge 2000 ] && [ "$elapsed" -le 6000 ] || fail "the alert came after ${elapsed} ms"
[ "$(parent_of "$alert")" = "$main" ] || fail "the alert is not a child of the main window"
sleep 0.5
shot alert
xdotool key Return
wait_for 'is_gone "$alert"' 50 || fail "the alert did not close"

click 40 150 10 10 # the window's background: back to the main window
xdotool key Escape
wait_for '! kill -0 "$pid" 2>/dev/null' 100 || fail "the program did not end"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "wl_display@1.error" "$log" && fail "the compositor reported a protocol error"
echo "PASS (wayland, alert after ${elapsed} ms)"
