#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X display (xvfb-run) inside its own D-Bus session with the accessibility
# bus up and a screen reader announced, so that Qt's accessibility is active as under Orca.
#   dbus-run-session --config-file=tests/session-bus.conf -- xvfb-run -a bash with_atspi.sh CMD...
set -euo pipefail
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || { echo "at-spi-bus-launcher not found" >&2; exit 1; }
"$launcher" --launch-immediately &
bus=$!
trap 'kill "$bus" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status ScreenReaderEnabled '<true>' \
    >/dev/null 2>&1 && break
  sleep 0.1
done
TAVRIN_ATSPI=1 "$@"
