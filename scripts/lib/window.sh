# Driving vell's window with xdotool, for the scripts that run it under Xvfb
# (e2e.sh, perf-4k.sh). Source it; it needs DISPLAY set. A step that fails
# says why on standard error and returns 1.

window_fail() { echo "${0##*/}: $*" >&2; return 1; }

# layout_bounds NAME: "LEFT TOP WIDTH HEIGHT" of the window (Form) or of
# one of its controls, in the form's own pixels, as src/app/FormLayout.h,
# which the program places them by, gives them.
layout_bounds() {
  sed -n "s/^inline constexpr TBounds $1{\([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)};$/\1 \2 \3 \4/p" \
    "$(dirname "${BASH_SOURCE[0]}")/../../src/app/FormLayout.h"
}

# layout_point NAME DX: a point DX to the right of the control's left edge
# (its middle when DX is "middle"), halfway down.
layout_point() {
  local l t w h
  read -r l t w h <<<"$(layout_bounds "$1")"
  [ -n "$h" ] || { window_fail "no $1 in src/app/FormLayout.h"; return; }
  echo "$((l + ${2/middle/w / 2})) $((t + h / 2))"
}

# A point inside each control to click, from the window's client origin:
# a button's middle, the check box's box.
declare -A control=(
  [blur]=$(layout_point ButtonBlur middle)
  [light]=$(layout_point ButtonLight middle)
  [noise]=$(layout_point CheckBoxNoise 7)
)
# The upper slider's thumb at the left end, where the window opens it.
read -ra upper_thumb <<<"$(layout_point UpperSlider 7)"

# window_open PID: waits for vell (process PID) to show its window, sets wid
# to it, and X Y WIDTH HEIGHT to its client area.
window_open() {
  wid=""
  for _ in $(seq 200); do
    kill -0 "$1" 2>/dev/null || { window_fail "vell ended before its window opened"; return; }
    wid=$(xdotool search --onlyvisible --name '^Form_vell$' 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { window_fail "the window did not open"; return; }
  sleep 0.5
  window_geometry
}

# Reads the client area again (after a move or a resize).
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" -gt 0 ] || window_fail "the window has no size"
}

# window_at X Y: the pointer to (X, Y) of the client area.
window_at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.05; }
# window_click X Y: a left click there.
window_click() { window_at "$1" "$2"; xdotool click 1; sleep 0.2; }
# window_click_control NAME: a left click on one of the controls above.
window_click_control() {
  # shellcheck disable=SC2086 # "X Y"
  window_click ${control[$1]}
}

# window_drag_upper_slider X...: drags the upper slider's thumb from the
# left end through each X along its channel, then lets go.
window_drag_upper_slider() {
  window_at "${upper_thumb[@]}"
  xdotool mousedown 1
  for x in "$@"; do window_at "$x" "${upper_thumb[1]}"; sleep 0.05; done
  xdotool mouseup 1
  sleep 0.3
}

# window_close PID: Alt+F4, then waits for vell (process PID) to end; fails,
# and ends it, if it is still running after five seconds.
window_close() {
  xdotool key alt+F4
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill "$1"
  window_fail "the window did not close"
}
