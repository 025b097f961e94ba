#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X display and a session bus of its own. Xvfb takes a free display number
# itself (-displayfd) and says which once it accepts clients, so runs side by side (other test
# folders, other builds on the same machine) never share one, as xvfb-run -a can. The bus reads no
# service folder (tests/session-bus.conf): the program's notifications never reach the caller's
# desktop, and no service the machine has installed is started for it.
#   with-xvfb.sh COMMAND...
set -euo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
bus=
trap 'kill $bus "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 100); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$dir/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$dir/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
info=$(dbus-daemon --config-file="$(dirname "$0")/../session-bus.conf" --fork --print-address=1 \
  --print-pid=1)
bus=$(sed -n 2p <<<"$info")
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$info")
status=0
DISPLAY=":$(head -n 1 "$dir/display")" "$@" || status=$?
exit "$status"
