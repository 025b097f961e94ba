# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program's windows on an X display with xwininfo and xdotool: finds windows by
# their exact name, waits for them, clicks controls at their template positions and types into
# them. Sourced by the end-to-end scenarios and the desktop benchmarks.

# The ids of the mapped windows named exactly $1 (xdotool's name search ignores case, and the
# main window "Tavrin" and the boxes "tavrin" differ only in that).
windows_named() {
  local id
  for id in $(xwininfo -root -tree | awk -v n="\"$1\":" '$2 == n { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
  return 0
}

# Waits (up to $2 seconds) for a mapped window named exactly $1 and prints its id.
wait_window() {
  local name=$1 limit=${2:-15} waited=0 id
  while [ "$waited" -lt $((limit * 10)) ]; do
    id=$(windows_named "$name" | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

# Waits until no mapped window is named $1 (up to $2 seconds).
wait_gone() {
  local name=$1 limit=${2:-10} waited=0
  while [ -n "$(windows_named "$name")" ]; do
    [ "$waited" -lt $((limit * 10)) ] || return 1
    sleep 0.1
    waited=$((waited + 1))
  done
}

no_window_for() {
  local name=$1 seconds=$2
  ! wait_window "$name" "$seconds" >/dev/null
}

focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

key() {
  focus "$1"
  shift
  xdotool key --delay 50 "$@"
}

# click WINDOW DIALOG_WIDTH DIALOG_HEIGHT X Y W H: the centre of a control, in dialog units.
click() {
  local win=$1 dw=$2 dh=$3 x=$4 y=$5 w=$6 h=$7
  eval "$(xdotool getwindowgeometry --shell "$win")"
  local px py
  px=$(awk -v x="$x" -v w="$w" -v W="$WIDTH" -v D="$dw" 'BEGIN { printf "%d", (x + w / 2) * W / D }')
  py=$(awk -v y="$y" -v h="$h" -v H="$HEIGHT" -v D="$dh" 'BEGIN { printf "%d", (y + h / 2) * H / D }')
  focus "$win"
  xdotool mousemove --window "$win" "$px" "$py" click 1
  sleep 0.2
}

# type_into WINDOW DW DH X Y W H TEXT: replaces the field's text as a user would.
type_into() {
  local text=${*: -1}
  click "${@:1:7}"
  xdotool key ctrl+a
  xdotool type --delay 40 "$text"
}

# The main window's size in dialog units, for click and type_into.
readonly MAIN_W=334 MAIN_H=215
