#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What an expiry alert costs while it waits for the user, under Xvfb with no window manager, the
# whole process measured from /proc (wake-ups = context switches of all its threads, CPU = user +
# system time, RSS). Each run has a private session bus, as a desktop has, that reads no service
# folder; nothing answers the notifications on it. Prints figures; not a test.
#   bench/alert_costs.sh [TAVRIN_BINARY] [ALERT_SECONDS] [AFTER_SECONDS]
# Scenarios, one program each:
#   idle    no timer, AFTER_SECONDS
#   alert   a standard timer of 1 s, its alert left open ALERT_SECONDS (default 600), sampled
#           every 10 s; RSS growth is from the first minute to the last sample
#   a11y    the same alert with the accessibility bus running and the program's accessibility
#           on, AFTER_SECONDS
#   after   49 simple timers running after the alert of a 50th has been closed, AFTER_SECONDS
#   ringing the alert of the 1 s timer ringing on a private PulseAudio server with a null sink,
#           ALERT_SECONDS (at most until its five-minute limit), sampled every 10 s; then,
#           past the limit, the alert still open, AFTER_SECONDS. Skipped without pulseaudio.
# Run it under a display, e.g.:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/alert_costs.sh build/release/app/tavrin
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-build/release/app/tavrin}")
alert_seconds=${2:-600}
after_seconds=${3:-60}
only=${TAVRIN_BENCH_SCENARIOS:-"idle alert a11y after ringing"}
ringing_limit=300  # seconds: the program's own limit
source "$here/../tests/e2e/x11_driver.sh"

work=$(mktemp -d)
pid=
bus_pid=
a11y_pid=
sound_pid=
stop_all() {
  local p
  for p in "$pid" "$a11y_pid" "$bus_pid" "$sound_pid"; do
    [ -n "$p" ] && kill "$p" 2>/dev/null || true
  done
  pid= a11y_pid= bus_pid= sound_pid=
  unset PULSE_SERVER
}
trap 'stop_all; rm -rf "$work"' EXIT

start_bus() {
  local info
  info=$(dbus-daemon --config-file="$here/../tests/session-bus.conf" --fork --print-address=1 \
    --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$info")
  bus_pid=$(sed -n 2p <<<"$info")
}

# A sound server of the benchmark's own, in a runtime folder of its own, playing into a null sink.
start_sound_server() {
  local dir=$work/sound
  mkdir -p "$dir"
  HOME=$dir XDG_RUNTIME_DIR=$dir pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --disable-shm=yes -L "module-null-sink sink_name=bench" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/native" 2>/dev/null &
  sound_pid=$!
  export PULSE_SERVER=unix:$dir/native
  local waited=0
  until [ -S "$dir/native" ]; do
    [ "$waited" -lt 100 ] || { echo "the sound server did not start" >&2; exit 1; }
    sleep 0.1
    waited=$((waited + 1))
  done
}

start_a11y_bus() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  a11y_pid=$!
  sleep 1
}

# A timer.dat whose No.1 is a Duration of 1 s titled "bench".
one_second_file() {
  printf '[Tavrin] Ver1.00\r\n'
  printf -- '---\x94\x60\x82\xa2\x82\xbf\x82\xe1\x83\x5f\x83\x81\x82\xe6\x81\x60---\r\n'
  printf 'Aa=bench\r\nAb=222\r\nAc=1\r\nAd=TRUE\r\n'
  local letter
  for letter in B C D E; do
    printf '%sa=\r\n%sb=111\r\n%sc=0\r\n%sd=FALSE\r\n' "$letter" "$letter" "$letter" "$letter"
  done
}

# Each program with a journal folder of its own: the running timers an earlier scenario left
# would be offered at start-up.
start_program() {
  rm -rf "$work/timer.dat" "$work/state"
  one_second_file >"$work/timer.dat"
  (cd "$work" && exec env XDG_STATE_HOME="$work/state" "$@" "$bin") &
  pid=$!
  main=$(wait_window Tavrin 15) || { echo "the main window did not appear" >&2; exit 1; }
  sleep 1
}

# One reading: the time, CPU ticks, RSS in kB, threads, then tid:context-switches of each thread.
reading() {
  local line task
  line="$(date +%s%N) $(awk '{ print $14 + $15 }' "/proc/$pid/stat")"
  line+=" $(awk '/^VmRSS/ { r = $2 } /^Threads/ { t = $2 } END { print r, t }' "/proc/$pid/status")"
  for task in /proc/"$pid"/task/*; do
    line+=" ${task##*/}:$(awk '/ctxt_switches/ { n += $2 } END { print n }' "$task/status" \
      2>/dev/null || echo 0)"
  done
  echo "$line"
}

# The figures between two readings. A thread's wake-ups count from the first reading it is in;
# a thread that ended in between loses only its last stretch.
# shellcheck disable=SC2016
readonly between='
  function figures(a, b, hz,   x, y, n, m, i, t, k, before, s, w) {
    n = split(a, x, " "); m = split(b, y, " ")
    for (i = 5; i <= n; i++) { split(x[i], t, ":"); before[t[1]] = t[2] }
    for (i = 5; i <= m; i++) { split(y[i], t, ":"); k = t[1]; w += t[2] - (k in before ? before[k] : 0) }
    s = (y[1] - x[1]) / 1e9
    seconds = s; wakeups = w / s; cpu = 100 * (y[2] - x[2]) / hz / s; rss = y[3] / 1024; threads = y[4]
  }'

# measure LABEL SECONDS [INTERVAL]: samples every INTERVAL seconds and prints the figures.
measure() {
  local label=$1 seconds=$2 interval=${3:-$2}
  local hz first now previous minute=
  hz=$(getconf CLK_TCK)
  first=$(reading)
  now=$first
  local elapsed=0
  while [ "$elapsed" -lt "$seconds" ]; do
    sleep "$interval"
    elapsed=$((elapsed + interval))
    previous=$now
    now=$(reading)
    if [ "$interval" -lt "$seconds" ]; then
      awk -v a="$previous" -v b="$now" -v hz="$hz" -v t="$elapsed" "$between"'
        BEGIN { figures(a, b, hz)
                printf "  %4d s: %7.2f wake-ups/s  CPU %5.2f %%  RSS %6.1f MB  threads %d\n",
                  t, wakeups, cpu, rss, threads }'
    fi
    [ "$elapsed" -ge 60 ] && [ -z "$minute" ] && minute=$now
  done
  awk -v a="$first" -v b="$now" -v hz="$hz" -v label="$label" -v m="${minute:-$first}" "$between"'
    BEGIN { split(m, mm, " "); figures(a, b, hz)
            printf "%s over %d s: %.2f wake-ups/s, CPU %.2f %%, RSS %.1f MB", label, seconds,
              wakeups, cpu, rss
            if (seconds >= 120) printf ", RSS growth from the first minute %+.2f MB", rss - mm[3] / 1024
            printf ", threads %d\n", threads }'
}

open_alert() {
  click "$main" $MAIN_W $MAIN_H 175 15 45 15  # No.1 スタート
  wait_window tavrin 10 >/dev/null || { echo "no alert" >&2; exit 1; }
  sleep 2
}

for scenario in $only; do
  start_bus
  case "$scenario" in
    idle)
      start_program
      measure "idle, no timer" "$after_seconds"
      ;;
    alert)
      start_program
      open_alert
      measure "alert open" "$alert_seconds" 10
      ;;
    a11y)
      start_a11y_bus
      start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
      open_alert
      measure "alert open, accessibility on" "$after_seconds"
      ;;
    after)
      start_program
      click "$main" $MAIN_W $MAIN_H 265 45 25 10               # 時間
      for _ in $(seq 49); do
        type_into "$main" $MAIN_W $MAIN_H 271 57 20 15 "30"  # minutes
        click "$main" $MAIN_W $MAIN_H 235 105 45 15          # スタート
      done
      type_into "$main" $MAIN_W $MAIN_H 301 57 20 15 "2"     # seconds
      click "$main" $MAIN_W $MAIN_H 235 105 45 15
      alert=$(wait_window tavrin 10) || { echo "no alert" >&2; exit 1; }
      sleep 1
      key "$alert" Return
      wait_gone tavrin || { echo "the alert did not close" >&2; exit 1; }
      sleep 3
      measure "49 simple timers running, alert closed" "$after_seconds"
      ;;
    ringing)
      if ! command -v pulseaudio >/dev/null; then
        echo "ringing: skipped, pulseaudio is not installed"
        stop_all
        continue
      fi
      start_sound_server
      start_program
      opened=$(date +%s)
      open_alert
      ring_seconds=$((alert_seconds < ringing_limit - 10 ? alert_seconds : ringing_limit - 10))
      measure "ringing, alert open" "$ring_seconds" 10
      sleep $((opened + ringing_limit + 5 - $(date +%s)))
      measure "past the ringing's limit, alert open" "$after_seconds"
      ;;
    *)
      echo "unknown scenario $scenario" >&2
      exit 2
      ;;
  esac
  stop_all
  sleep 0.5
done
