#!/usr/bin/env bash
# How the window keeps up at 4K: under Xvfb on a 3840 x 2160 screen, with the
# window sized 3840 x 2160, 3840 x 2160 pictures, and vell on four cores.
# Prints, for both sliders, the time a key takes (its events and
# presentations, from the first CPU work the key causes to the window being
# idle again) against the one-core memory floor (read two 4K pictures,
# write one) measured in the same run, and the CPU that Noise ticking uses.
# Not part of the tests: a measurement to run by hand.
#   perf-4k.sh [KEYS]        KEYS presses per slider (default 30)
# VELL_BUILD_DIR picks the build folder (default build/); VELL_PERF_CORES
# the cores vell may use (default 0-3; the floor runs on the first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELL_BUILD_DIR:-$root/build}
keys=${1:-30}
cores=${VELL_PERF_CORES:-0-3}
first_core=${cores%%[-,]*}
for tool in Xvfb xvfb-run xdotool convert python3 taskset; do
  command -v "$tool" >/dev/null || { echo "perf-4k: needs $tool (scripts/deps.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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

cat > "$work/measure.py" <<'PY'
import glob, os, statistics, subprocess, sys, time

pid, wid, keys, floor_ms = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4])

def cpu_ns():
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total

def xdo(*args):
    subprocess.run(["xdotool", *args], check=True)

def settle(quiet=0.3):
    last, since = cpu_ns(), time.monotonic()
    while time.monotonic() - since < quiet:
        time.sleep(0.01)
        now = cpu_ns()
        if now != last:
            last, since = now, time.monotonic()

# From the first CPU the key causes to the last before 60 ms of quiet.
def time_key(key):
    settle()
    base = cpu_ns()
    proc = subprocess.Popen(["xdotool", "key", "--delay", "0", key])
    sent = time.perf_counter()
    start = end = None
    last = base
    while True:
        now, t = cpu_ns(), time.perf_counter()
        if now != last:
            if start is None:
                start = t
            end, last = t, now
        elif end is not None and t - end > 0.06:
            break
        elif start is None and t - sent > 5:
            raise SystemExit(f"perf-4k: {key} caused no work")
    proc.wait()
    return (end - start) * 1e3

def slider(name, tabs, key):
    xdo("key", *(["Tab"] * tabs))
    settle()
    times = [time_key(key) for _ in range(keys)]
    med = statistics.median(times)
    print(f"{name}: a key takes {med:.1f} ms (median of {keys}; {min(times):.1f}..{max(times):.1f}), "
          f"{med / floor_ms:.1f}x the one-core floor of {floor_ms:.2f} ms")

xdo("windowfocus", "--sync", wid)
settle()
slider("upper slider (blend)", 1, "Right")
slider("lower slider (tint)", 1, "Left")

# Noise: tick it on, measure the process's CPU over a few seconds, tick it off.
geometry = dict(line.split("=") for line in subprocess.run(
    ["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True, check=True).stdout.split())
x, y = int(geometry["X"]), int(geometry["Y"])
xdo("mousemove", str(x + 213), str(y + 14), "click", "1")
time.sleep(1.0)
before, t0 = cpu_ns(), time.monotonic()
time.sleep(4.0)
used = (cpu_ns() - before) / 1e9 / (time.monotonic() - t0)
xdo("mousemove", str(x + 213), str(y + 14), "click", "1")
print(f"Noise ticking: {100 * used:.0f}% of one core")
PY

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
vell=$1 cores=$2 keys=$3 floor_ms=$4
taskset -c "$cores" "$vell" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wid=""
for _ in $(seq 200); do
  wid=$(xdotool search --onlyvisible --name '^Form_vell$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "perf-4k: the window did not open" >&2; exit 1; }
xdotool windowmove "$wid" 0 0
xdotool windowsize --sync "$wid" 3840 2160
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window $WIDTH x $HEIGHT, vell on cores $cores"
python3 "$PWD/measure.py" "$pid" "$wid" "$keys" "$floor_ms"
DRIVE
chmod +x "$work/drive.sh"

echo "one-core floor (read two 4K pictures, write one): $floor_ms ms"
cd "$work"
xvfb-run -a -s "-screen 0 3840x2160x24" bash "$work/drive.sh" "$build/src/app/vell" "$cores" "$keys" "$floor_ms"
