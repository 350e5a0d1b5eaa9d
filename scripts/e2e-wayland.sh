#!/usr/bin/env bash
# End to end on native Wayland: weston, with its X11 backend inside Xvfb so
# that xdotool can type and click into it, at output scale 1, 2 and 3, and at
# scale 2 with QT_SCALE_FACTOR=1.5 (three device pixels a logical one); vell
# with QT_QPA_PLATFORM=wayland on the sample pictures. Each run checks the
# app_id in the protocol log and the window's outer size in the compositor's
# scene graph, then compositor screenshots of the whole client area, device
# pixel for device pixel, against the picture mapped by the stretch rule: the
# landscape on opening, vell-replay's picture after a slider key and after a
# click on Light, and again once the window is maximised and restored; then
# what some ticks of Noise drew pixel by pixel against a whole redraw of the
# same picture. Alt+F4 must end vell with exit code 0.
#   e2e-wayland.sh [--shots DIR]   keeps each run's screenshots on opening
#                                  and maximised in DIR
# VELL_BUILD_DIR picks the build folder (default build/); VELL_E2E_KEEP=1
# keeps the work folder with every log and picture, and names it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The points to click in the controls.
# shellcheck source=lib/window.sh
. "$root/scripts/lib/window.sh"
# shellcheck source=lib/display.sh
. "$root/scripts/lib/display.sh"
# shellcheck source=lib/common.sh
. "$root/scripts/lib/common.sh"
build=${VELL_BUILD_DIR:-$root/build}
shots=""
if [ "${1:-}" = "--shots" ]; then
  shots=$(realpath -m "$2")
  mkdir -p "$shots"
fi
app_id=$(sed -n 's/^VELL_APP_ID:[A-Z]*=//p' "$build/CMakeCache.txt")

work=$(mktemp -d)
pids=()
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
finish() {
  stop_all
  if [ -n "${VELL_E2E_KEEP:-}" ]; then echo "e2e-wayland: kept $work" >&2; else rm -rf "$work"; fi
}
trap finish EXIT
qt_runtime_dir "$work"
"$build/tools/vell-samples" "$work/pictures"
# A black desktop without panel or animations, so that the window shows at
# once and alone.
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
INI

# until TRIES COMMAND...: runs COMMAND every tenth of a second until it succeeds.
until_ok() {
  local tries=$1; shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}

# Rectangles of the controls in logical pixels (left top width height): a
# screenshot is compared everywhere else.
controls=()
for c in UpperSlider LowerSlider ButtonBlur CheckBoxNoise ButtonLight; do controls+=("$(layout_bounds "$c")"); done
read -r _ _ form_w form_h <<<"$(layout_bounds Form)"

run() {
  local scale=$1 factor=$2 name=$3
  local dir=$work/$name
  mkdir "$dir"
  local device=$(awk -v s="$scale" -v f="$factor" 'BEGIN { print s * f }')
  # The window's outer size in the compositor's logical pixels, and an
  # output with room to spare around it; the X screen has a strip to the
  # right of weston's window for the pointer.
  local want_w want_h
  want_w=$(awk -v f="$factor" -v w="$form_w" 'BEGIN { printf "%d", w * f + 0.5 }')
  want_h=$(awk -v f="$factor" -v h="$form_h" 'BEGIN { printf "%d", h * f + 0.5 }')
  local output_w=$((want_w + 183)) output_h=$((want_h + 110))

  start_xvfb "$dir" "$((output_w * scale + 64))x$((output_h * scale))x24" -noreset || fail "$name: Xvfb did not start"
  pids+=("$xvfb_pid")
  # Weston's X11 backend takes the pointer's position when it enters its
  # window and follows its motion from there, so it starts outside.
  xdotool mousemove $((output_w * scale + 32)) 10

  export WAYLAND_DISPLAY=vell-e2e-$name
  weston --backend=x11-backend.so --use-pixman --width="$output_w" --height="$output_h" --scale="$scale" \
    --socket="$WAYLAND_DISPLAY" --debug --config="$work/weston.ini" --log="$dir/weston.log" 2>/dev/null &
  pids+=($!)
  until_ok 50 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "$name: weston did not start"
  xwin=""
  until_ok 50 eval 'xwin=$(xdotool search --class "^Weston Compositor$" 2>/dev/null | head -1); [ -n "$xwin" ]' \
    || fail "$name: weston's window did not open"

  (cd "$work/pictures" && QT_QPA_PLATFORM=wayland QT_SCALE_FACTOR=$factor WAYLAND_DEBUG=1 \
    exec "$build/src/app/vell" >"$dir/vell.out" 2>"$dir/vell.err") &
  local vell=$!
  pids+=("$vell")

  # The window in the compositor's logical pixels: its outer rectangle and
  # the opaque client area inside the frame.
  local scene=$dir/scene.txt
  window_shown() {
    weston-debug scene-graph >"$scene" 2>/dev/null || return 1
    grep -A3 "top-level window 'Form_vell'" "$scene" | grep -q 'opaque'
  }
  until_ok 100 window_shown || fail "$name: the window did not show"
  geometry() {
    read -r ox oy ox2 oy2 cx cy cx2 cy2 <<<"$(grep -A3 "top-level window 'Form_vell'" "$scene" \
      | grep -E 'position|opaque' | grep -oE -- '-?[0-9]+' | tr '\n' ' ')"
    [ -n "$cy2" ] || fail "$name: no window geometry in the scene graph"
  }
  geometry
  grep -q "set_app_id(\"$app_id\")" "$dir/vell.err" || fail "$name: the app_id is not $app_id"
  [ $((ox2 - ox)) -eq "$want_w" ] && [ $((oy2 - oy)) -eq "$want_h" ] \
    || fail "$name: the window is $((ox2 - ox)) x $((oy2 - oy)), not $want_w x $want_h"

  xdotool windowfocus "$xwin"
  # The compositor draws the pointer into its screenshots: it rests on the
  # title bar, whose height holds the whole cursor.
  hide_pointer() { xdotool mousemove $(((ox + 60) * scale)) $(((oy + 1) * scale)); }
  hide_pointer
  # device X Y: a logical point of the client area in the X screen's pixels.
  device() {
    awk -v d="$device" -v s="$scale" -v cx="$cx" -v cy="$cy" -v x="$1" -v y="$2" \
      'BEGIN { printf "%d %d", cx * s + x * d, cy * s + y * d }'
  }

  # client_shot FILE: a compositor screenshot of the client area, the
  # controls blacked out, in FILE; the whole screenshot in $dir/taken.png.
  client_shot() {
    local taken
    rm -rf "$dir/shots"; mkdir "$dir/shots"
    (cd "$dir/shots" && weston-screenshooter >/dev/null 2>&1) || return 1
    taken=$(ls "$dir"/shots/*.png 2>/dev/null | head -1)
    [ -n "$taken" ] || return 1
    mv "$taken" "$dir/taken.png"
    convert "$dir/taken.png" -crop "$(((cx2 - cx) * scale))x$(((cy2 - cy) * scale))+$((cx * scale))+$((cy * scale))" \
      +repage -fill black "${mask[@]}" "$1"
  }
  # matches WHAT EXPECTED: screenshots until the client area is EXPECTED;
  # says how long a picture still on its way took to show.
  matches() {
    local differ="" shot start=$EPOCHREALTIME
    for shot in $(seq 20); do
      if client_shot "$dir/shot.png"; then
        differ=$(compare -metric AE "$2" "$dir/shot.png" null: 2>&1 || true)
        if [ "$differ" = 0 ]; then
          [ "$shot" -eq 1 ] || echo "e2e-wayland: $name: $1: shown at shot $shot, after" \
            "$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s"
          return 0
        fi
      fi
      sleep 0.2
    done
    fail "$name: $1: $differ of the client area's $(((cx2 - cx) * scale)) x $(((cy2 - cy) * scale)) device pixels differ"
  }
  # check_picture WHAT EVENTS...: the client area shows what vell-replay
  # makes of EVENTS (the landscape for none), mapped onto it.
  check_picture() {
    local what=$1; shift
    local expected=$dir/expected.png
    if [ $# -eq 0 ]; then
      cp "$work/pictures/landscape.bmp" "$dir/work.bmp"
    else
      "$build/tools/vell-replay" --dir "$work/pictures" -o "$dir/work.bmp" "$@" >/dev/null
    fi
    local cw=$(((cx2 - cx) * scale)) ch=$(((cy2 - cy) * scale)) r
    mask=()
    for r in "${controls[@]}"; do
      read -r l t w h <<<"$r"
      # At a fractional QT_SCALE_FACTOR Qt rounds a control's rectangle in
      # the surface's units too, so its edges may reach a device pixel further.
      mask+=(-draw "rectangle $(awk -v d="$device" -v f="$factor" -v l="$l" -v t="$t" -v w="$w" -v h="$h" \
        'BEGIN { e = f == int(f) ? 0 : 1
                 printf "%d,%d %d,%d", l * d - e, t * d - e, (l + w) * d - 1 + e, (t + h) * d - 1 + e }')")
    done
    convert "$dir/work.bmp" ppm:- | "$root/scripts/stretch.pl" "$cw" "$ch" \
      | convert ppm:- -fill black "${mask[@]}" "$expected"
    matches "$what" "$expected"
  }

  check_picture "on opening"
  [ -z "$shots" ] || cp "$dir/taken.png" "$shots/$name.png"
  echo "e2e-wayland: $name: $((ox2 - ox)) x $((oy2 - oy)) window, client area $(((cx2 - cx) * scale)) x $(((cy2 - cy) * scale)) device pixels, app_id $app_id"

  # Focus is on Blur; Tab takes it to the upper slider.
  xdotool key Tab Right
  check_picture "after a slider key" blend=1
  # shellcheck disable=SC2086 # "X Y"
  xdotool mousemove $(device ${control[light]}) sleep 0.2 click 1
  hide_pointer
  check_picture "after Light" blend=1 light

  # maximise WIDTH: clicks the frame's maximise box, 40 units left of its
  # right edge, and waits for the outer width.
  maximise() {
    xdotool mousemove $(((ox2 - 40) * scale)) $(((oy + 15) * scale)) sleep 0.2 click 1
    sized() { window_shown && geometry && [ $((ox2 - ox)) -eq "$1" ]; }
    until_ok 50 sized "$1" || fail "$name: the window did not become $1 wide"
    hide_pointer
  }
  maximise "$output_w"
  check_picture "maximised" blend=1 light
  [ -z "$shots" ] || cp "$dir/taken.png" "$shots/$name-maximised.png"
  maximise "$want_w"
  check_picture "restored" blend=1 light

  # Noise draws only the pixels each tick changes: what that leaves on the
  # screen must be what a whole redraw of the same picture shows.
  # shellcheck disable=SC2086 # "X Y"
  xdotool mousemove $(device ${control[noise]}) sleep 0.2 click 1 sleep 0.5 click 1
  hide_pointer
  # On a loaded machine the last tick may still be on its way to the
  # screen: take the picture once two shots in a row agree.
  still() {
    client_shot "$dir/ticked.png" && sleep 0.3 && client_shot "$dir/again.png" \
      && [ "$(compare -metric AE "$dir/ticked.png" "$dir/again.png" null: 2>&1)" = 0 ]
  }
  until_ok 20 still || fail "$name: the picture kept changing after Noise was unticked"
  compare -metric AE "$dir/expected.png" "$dir/ticked.png" null: >/dev/null 2>&1 \
    && fail "$name: Noise changed nothing"
  maximise "$output_w"
  maximise "$want_w"
  matches "the pixels Noise drew, against a whole redraw" "$dir/ticked.png"

  xdotool key alt+F4
  until_ok 50 eval '! kill -0 "$vell" 2>/dev/null' || fail "$name: the window did not close"
  local status=0
  wait "$vell" || status=$?
  [ "$status" -eq 0 ] || fail "$name: vell exited with code $status"
  grep -v '^\[ *[0-9.]*\]' "$dir/vell.err" | grep . && fail "$name: vell wrote the lines above to standard error"
  stop_all
  unset DISPLAY WAYLAND_DISPLAY
  passed=$((passed + 1))
}

runs=("1 1 scale-1" "2 1 scale-2" "3 1 scale-3" "2 1.5 scale-2-qt-1.5")
passed=0
for r in "${runs[@]}"; do
  read -r scale factor name <<<"$r"
  run "$scale" "$factor" "$name"
done
# Bash leaves a loop on an expansion error without failing.
[ "$passed" -eq ${#runs[@]} ] || fail "only $passed of ${#runs[@]} runs were checked"
echo "e2e-wayland: ok"
