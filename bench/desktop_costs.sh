#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the real program costs a desktop, under Xvfb: time from start to the window being shown,
# resident memory, and wake-ups of its main thread per second while idle (the goal is one, the
# tick). Prints figures; not a test.
#   bench/desktop_costs.sh [TAVRIN_BINARY] [IDLE_SECONDS]
# Run it under a display, e.g.: xvfb-run -a bench/desktop_costs.sh build/release/app/tavrin
set -euo pipefail
bin=$(realpath "${1:-build/release/app/tavrin}")
idle=${2:-30}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

switches() {  # voluntary + involuntary context switches of the main thread
  awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/task/$pid/status"
}

start=$(date +%s%N)
(cd "$work" && exec "$bin") &
pid=$!
until xwininfo -root -tree | grep -q '"Tavrin": '; do sleep 0.01; done
shown=$((($(date +%s%N) - start) / 1000000))
echo "start-up to shown window: ${shown} ms"

sleep 3
before=$(switches)
sleep "$idle"
after=$(switches)
awk -v a="$after" -v b="$before" -v s="$idle" \
  'BEGIN { printf "idle wake-ups of the main thread: %.2f per second\n", (a - b) / s }'
grep -E '^(VmRSS|VmHWM)' "/proc/$pid/status"
