#!/usr/bin/env bash
# End to end under Xvfb: makes the sample pictures in a fresh folder, starts
# vell there, drags the upper slider, clicks Blur and Light, ticks Noise,
# takes a screenshot and checks it shows the picture and the controls,
# presses Light from the keyboard with the keypad's Enter and checks that the
# picture changed, then closes the window and checks the exit code.
#   e2e.sh [--window-shot FILE]   also saves the window just after the blend
# VELL_BUILD_DIR picks the build folder (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELL_BUILD_DIR:-$root/build}
shot_out=""
if [ "${1:-}" = "--window-shot" ]; then
  shot_out=$(realpath -m "$2")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/vell-samples" "$work"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
vell=$1 shot_out=$2
fail() { echo "e2e: $*" >&2; exit 1; }
step() { [ -z "${VELL_E2E_TRACE:-}" ] || echo "e2e: $(date +%T.%N | cut -c1-12) $*" >&2; }
"$vell" & pid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Form_vell$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "the window did not open"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"   # X Y WIDTH HEIGHT of the client area
[ "$WIDTH" -gt 0 ] || fail "the window has no size"

at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.05; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.2; }
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'; }

step start
# Drag the upper slider's thumb from its left end to the middle.
at 7 13; xdotool mousedown 1
for x in 20 40 60 80; do at "$x" 13; sleep 0.05; done
xdotool mouseup 1; sleep 0.3
[ -n "$shot_out" ] && import -window "$wid" "$shot_out"

step dragged
click 184 14   # Blur
click 184 40   # Light
click 213 14   # Noise
sleep 0.5
step clicked
import -window root "$PWD/screen.png"
step shot

# The picture: neither the white background nor the black root window.
read -r r g b <<< "$(pixel "$PWD/screen.png" $((X + WIDTH / 2)) $((Y + HEIGHT * 3 / 4)))"
{ [ $((r + g + b)) -gt 30 ] && [ $((r + g + b)) -lt 740 ]; } || fail "no picture in the window ($r $g $b)"
# The controls: the Blur button's face is light grey where the sky is blue.
read -r r g b <<< "$(pixel "$PWD/screen.png" $((X + 170)) $((Y + 8)))"
{ [ "$r" -gt 180 ] && [ "$g" -gt 180 ] && [ "$b" -gt 180 ]; } || fail "no Blur button ($r $g $b)"

step checked
click 213 14   # Noise off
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
xdotool key alt+F4
step keyed
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the window did not close"; }
step closing
wait "$pid" || fail "vell exited with code $?"
echo "e2e: ok"
DRIVE
chmod +x "$work/drive.sh"

cd "$work"
timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash ${VELL_E2E_TRACE:+-x} "$work/drive.sh" "$build/src/app/vell" "$shot_out"
