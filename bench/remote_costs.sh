#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a command from outside costs against a running program, under a display and a session bus
# of its own: `tavrin --add 5m` from the command's start to its end (the window has taken the
# timer into its slot and updated its controls when the reply comes), and a second start of the
# program to its end (the first window has been raised when it ends). Each is run RUNS times
# (default 20); the median and the slowest are printed, with the program's own start-up to its
# window for comparison. The journal of running timers goes to a scratch folder unless
# XDG_STATE_HOME names one (/dev/shm leaves its durable save's disk sync out of the figures).
# Prints figures; not a test.
#   xvfb-run -a bench/remote_costs.sh [TAVRIN_BINARY] [RUNS]
set -euo pipefail
bin=$(realpath "${1:-build/release/app/tavrin}")
runs=${2:-20}
work=$(mktemp -d)
pid=
bus=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A bus that starts no service of the machine's.
info=$(dbus-daemon --config-file="$(dirname "$0")/../tests/session-bus.conf" --fork \
  --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$info")
bus=$(sed -n 2p <<<"$info")
export XDG_STATE_HOME=${XDG_STATE_HOME:-$work/state}
mkdir -p "$work/folder"
cd "$work/folder"

now() { date +%s%N; }
ms() { echo $((($2 - $1) / 1000000)); }

start=$(now)
"$bin" &
pid=$!
until xwininfo -root -tree | grep -q '"Tavrin": '; do sleep 0.01; done
echo "start-up to shown window: $(ms "$start" "$(now)") ms"
until "$bin" --list >/dev/null 2>&1; do sleep 0.05; done

# median_and_max COMMAND...: runs it $runs times and prints the median and the slowest, in ms.
median_and_max() {
  local times=() i t
  for ((i = 0; i < runs; i++)); do
    t=$(now)
    "$@" >/dev/null
    times+=($(ms "$t" "$(now)"))
  done
  printf '%s\n' "${times[@]}" | sort -n |
    awk '{ a[NR] = $1 } END { printf "median %d ms, slowest %d ms (%d runs)\n", a[int((NR + 1) / 2)], a[NR], NR }'
}

echo "tavrin --add 5m against the running program: $(median_and_max "$bin" --add 5m)"
"$bin" --list | sed -n 1,3p
echo "second start to the first window raised: $(median_and_max "$bin")"
