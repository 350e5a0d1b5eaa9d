#!/usr/bin/env bash
# How the window keeps up at 4K: under Xvfb on a 3840 x 2160 screen, with the
# window sized 3840 x 2160, 3840 x 2160 pictures, and vell on four cores.
# Prints, for both sliders and the Blur button, the time a key takes (its
# events and presentations, from the first CPU work the key causes to the
# window being idle again) against the one-core memory floor (read two 4K
# pictures, write one) measured in the same run, and the CPU that Noise
# ticking uses.
# Not part of the tests: a measurement to run by hand.
#   perf-4k.sh [KEYS]        KEYS presses per slider (default 30)
# VELL_BUILD_DIR picks the build folder (default build/); VELL_PERF_CORES
# the cores vell may use (default 0-3; the floor runs on the first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
self=$root/scripts/perf-4k.sh
measure=$root/scripts/lib/measure.py
# shellcheck source=lib/window.sh
. "$root/scripts/lib/window.sh"
# shellcheck source=lib/common.sh
. "$root/scripts/lib/common.sh"
# shellcheck source=lib/display.sh
. "$root/scripts/lib/display.sh"

# The measurement in the window: this script again, inside Xvfb, in the
# folder of 4K pictures.
drive() {
  local vell=$1 cores=$2 keys=$3 floor_ms=$4
  taskset -c "$cores" "$vell" & pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  window_open "$pid"
  xdotool windowmove "$wid" 0 0
  xdotool windowsize --sync "$wid" 3840 2160
  sleep 1
  window_geometry
  echo "window $WIDTH x $HEIGHT, vell on cores $cores"

  xdotool windowfocus --sync "$wid"
  xdotool key Tab
  python3 "$measure" keys "$pid" "$keys" Right "upper slider (blend)" "$floor_ms"
  xdotool key Tab
  python3 "$measure" keys "$pid" "$keys" Left "lower slider (tint)" "$floor_ms"
  # Blur: a click gives the button the focus, then Space clicks it.
  window_click_control blur
  sleep 1
  python3 "$measure" keys "$pid" "$keys" space "Blur (a click)" "$floor_ms"

  # Noise: ticked on, the process's CPU over a few seconds, ticked off.
  window_click_control noise
  sleep 1
  echo "Noise ticking: $(python3 "$measure" cpu "$pid" 4)% of one core"
  window_click_control noise
}

if [ "${1:-}" = --in-xvfb ]; then
  shift
  drive "$@"
  exit
fi

build=$(realpath -m "${VELL_BUILD_DIR:-$root/build}")
keys=${1:-30}
cores=${VELL_PERF_CORES:-0-3}
first_core=${cores%%[-,]*}
for tool in Xvfb xdotool convert python3 taskset; do
  command -v "$tool" >/dev/null || { echo "perf-4k: needs $tool (scripts/deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
qt_runtime_dir "$work"
"$build/tools/vell-samples" "$work/small"
for name in landscape leafs; do
  convert "$work/small/$name.bmp" -scale '3840x2160!' -alpha off -type TrueColor "BMP3:$work/$name.bmp"
done
cp "$work/small/lens.bmp" "$work/lens.bmp"

floor_ms=$(taskset -c "$first_core" "$build/bench/effects/bench_effects" \
  --benchmark_filter='^BM_ReadTwoWriteOne/3840/2160$' --benchmark_repetitions=5 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' |
  awk '$1 ~ /_median$/ { t = $2; u = $3 } END {
    if (u == "us") t /= 1000; else if (u == "ns") t /= 1e6; else if (u == "s") t *= 1000
    printf "%.3f", t }')

echo "one-core floor (read two 4K pictures, write one): $floor_ms ms"
mkdir "$work/x"
start_xvfb "$work/x" 3840x2160x24 || fail "Xvfb did not start"
cd "$work"
bash "$self" --in-xvfb "$build/src/app/vell" "$cores" "$keys" "$floor_ms"
