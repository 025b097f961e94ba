#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The running program driven from a shell, on the X display and the session bus the caller
# provides (with-xvfb.sh: a bus that starts no service of the machine's): `tavrin --add`
# brings its alert when it is due, `--list` shows it while it runs, a refusal is said on the
# command line and opens nothing, and a second start raises the first window and ends with 0.
#   command_line.sh TAVRIN_BINARY SCREENSHOT_DIR
set -euo pipefail
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY XDG_ACTIVATION_TOKEN DESKTOP_STARTUP_ID
bin=$1
screens=$2
scenario=command_line
mkdir -p "$screens"
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/x11_driver.sh"

fail() {
  echo "FAIL ($scenario): $*" >&2
  import -window root "$screens/$scenario-failure.png" 2>/dev/null || true
  exit 1
}

[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus of the scenario's own"
mkdir -p "$work/folder" "$work/state"
export XDG_STATE_HOME="$work/state"
cd "$work/folder"

"$bin" &
pid=$!
main=$(wait_window Tavrin) || fail "the main window did not appear"

started=$(date +%s%N)
"$bin" --add 0:0:2 --title tea || fail "--add was refused"
listed=$("$bin" --list) || fail "--list failed"
grep -qP '^simple\t\ttea\t時間\t[0-9]+\t\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d' <<<"$listed" ||
  fail "--list printed: $listed"
alert=$(wait_window tavrin 10) || fail "no alert within 10 seconds"
elapsed=$((($(date +%s%N) - started) / 1000000))
import -window root "$screens/$scenario-alert.png" 2>/dev/null || true
[ "$elapsed" -ge 1500 ] && [ "$elapsed" -le 5000 ] || fail "the alert came after ${elapsed} ms"
key "$alert" Return
wait_gone tavrin || fail "the alert did not close"
[ -z "$("$bin" --list)" ] || fail "--list shows a timer that ran out"

# The panel's own refusal, said where the command was given; no box opens.
status=0
err=$("$bin" --add 99:99:99 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "a refused --add ended with $status"
grep -q '入力できる最大時間は24時間です。' <<<"$err" || fail "the refusal said: $err"
no_window_for tavrin 1 || fail "a refusal opened a box"

# A second start hands over: it ends with 0, and the one main window is left.
"$bin" || fail "the second start ended with $?"
[ "$(windows_named Tavrin | wc -l)" -eq 1 ] || fail "a second main window"
kill -0 "$pid" || fail "the first program ended"
kill -TERM "$pid"
wait "$pid" || fail "the program ended with $?"
pid=
echo "PASS ($scenario)"
