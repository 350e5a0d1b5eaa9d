#!/usr/bin/env bash
# End to end under Xvfb: makes the sample pictures in a fresh folder, starts
# vell there, checks that its X11 class is the menu entry's StartupWMClass
# and that it has an icon, drags the upper slider, clicks Blur and Light,
# ticks Noise, takes a screenshot and checks it shows the picture and the
# controls, presses Light from the keyboard with the keypad's Enter and checks
# that the picture changed, then closes the window and checks the exit code.
#   e2e.sh [--window-shot FILE]   also saves the window just after the blend
# VELL_BUILD_DIR picks the build folder (default build/); VELL_E2E_TRACE=1
# traces the steps.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
self=$root/scripts/e2e.sh
# shellcheck source=lib/window.sh
. "$root/scripts/lib/window.sh"

# shellcheck source=lib/common.sh
. "$root/scripts/lib/common.sh"
# shellcheck source=lib/display.sh
. "$root/scripts/lib/display.sh"
step() { [ -z "${VELL_E2E_TRACE:-}" ] || echo "e2e: $(date +%T.%N | cut -c1-12) $*" >&2; }
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'; }

# The steps in the window: this script again, inside Xvfb, in the folder of
# pictures.
drive() {
  local vell=$1 shot_out=$2 wm_class=$3
  "$vell" & pid=$!
  window_open "$pid"
  # What a task bar matches with the menu entry: the class, and an icon.
  local class
  class=$(xprop -id "$wid" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
  [ "$class" = "$wm_class" ] || fail "the window's class is \"$class\", the menu entry's StartupWMClass \"$wm_class\""
  xprop -id "$wid" -len 8 _NET_WM_ICON | grep -q 'Icon (' || fail "the window has no icon"

  step start
  window_drag_upper_slider 20 40 60 80
  [ -n "$shot_out" ] && import -window "$wid" "$shot_out"

  step dragged
  window_click_control blur
  window_click_control light
  window_click_control noise
  sleep 0.5
  step clicked
  import -window root "$PWD/screen.png"
  step shot

  # The picture: neither the white background nor the black root window.
  read -r r g b <<<"$(pixel "$PWD/screen.png" $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4)))"
  { [ $((r + g + b)) -gt 30 ] && [ $((r + g + b)) -lt 740 ]; } || fail "no picture in the window ($r $g $b)"
  # The controls: the Blur button's face is light grey where the sky is blue.
  read -r r g b <<<"$(pixel "$PWD/screen.png" $((X + 170)) $((Y + 8)))"
  { [ "$r" -gt 180 ] && [ "$g" -gt 180 ] && [ "$b" -gt 180 ]; } || fail "no Blur button ($r $g $b)"

  step checked
  window_click_control noise   # off
  step unticked
  xdotool windowfocus "$wid"; sleep 0.2
  # The focus is on Noise now; Tab takes it to Light.
  xdotool key Tab; sleep 0.2
  picture() { convert "$PWD/screen.png" -crop "${WIDTH}x$((HEIGHT - 60))+$X+$((Y + 60))" +repage "$1"; }
  import -window root "$PWD/screen.png"; picture "$PWD/before.png"
  xdotool key KP_Enter; sleep 0.3
  import -window root "$PWD/screen.png"; picture "$PWD/after.png"
  changed=$(compare -metric AE "$PWD/before.png" "$PWD/after.png" null: 2>&1 || true)
  [ "${changed%%.*}" -gt 200 ] 2>/dev/null || fail "keypad Enter on Light changed $changed pixels of the picture"
  step keypad
  window_close "$pid"
  step closed
  wait "$pid" || fail "vell exited with code $?"
  echo "e2e: ok"
}

if [ "${1:-}" = --in-xvfb ]; then
  shift
  drive "$@"
  exit
fi

build=$(realpath -m "${VELL_BUILD_DIR:-$root/build}")
shot_out=""
if [ "${1:-}" = "--window-shot" ]; then
  shot_out=$(realpath -m "$2")
fi

work=$(mktemp -d)
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
qt_runtime_dir "$work"
"$build/tools/vell-samples" "$work"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/packaging/vell.desktop.in")
mkdir "$work/x"
start_xvfb "$work/x" 1024x768x24 || fail "Xvfb did not start"
cd "$work"
timeout 60 bash ${VELL_E2E_TRACE:+-x} "$self" --in-xvfb "$build/src/app/vell" \
  "$shot_out" "$wm_class"
