#!/usr/bin/env bash
# The Windows side, cross-built here and run under Wine: builds the windows
# preset (vell-replay.exe, vell-samples.exe, their tests and benchmarks) in
# build-windows/, runs the tests under Wine in a virtual display (a Windows
# console, which stands for a terminal, needs one there), prints the slider
# passes' and the blur's timings on small pages, checks that the
# programs need no DLL beyond Windows' own, then makes the Windows ZIP and
# checks its contents, that the installer carries the same stripped
# programs, that vell.exe started in the unpacked folder, as a double-click
# starts it, opens on the pictures there with no error box, and that
# vell-replay.exe run from it gives the README's example picture byte for
# byte as the native build does.
# The Wine prefix lives in build-windows/, never in the user's home.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
build=build-windows
# shellcheck source=lib/common.sh
source scripts/lib/common.sh

scripts/deps.sh
source scripts/lib/wine.sh
# shellcheck source=lib/display.sh
source scripts/lib/display.sh
# shellcheck source=lib/benchmark-source.sh
source scripts/lib/benchmark-source.sh
work=$(mktemp -d)
xvfb_pid=""
trap 'wine_stop; [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

# The display comes first: Wine's desktop, made by the first process that
# needs one, and every console after it take the display there is then.
start_xvfb "$work" 1024x768x24 || fail "Xvfb did not start"
wine_start "$build"
# With no window manager on the display, Wine waits 2 s for each managed
# window it closes; the window's allocation sweep closes dozens.
wine reg add 'HKCU\Software\Wine\AppDefaults\window_memory_tests.exe\X11 Driver' /v Managed /d N /f \
  </dev/null >/dev/null 2>&1

# The benchmarks build from Google Benchmark's sources; where the archive
# gives none, they are left out and the rest goes on.
benchmark_source "$build/benchmark-source" ||
  echo "test-windows: Google Benchmark's sources could not be fetched ($build/benchmark-source.log): no benchmarks"
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows --parallel "$jobs"
say_retried "$build/Testing/Temporary/LastTest.log"
# A console case skips itself where Wine shows no console; not here.
! grep -q "no console with a screen" "$build/Testing/Temporary/LastTest.log" ||
  fail "Wine made no console with a screen: the console cases were skipped"
# The allocation sweeps need no per-process limit, so they ran here too.
sweeps=$(grep -h "allocation points, every one failed" "$build/Testing/Temporary/LastTest.log" | sort -u) ||
  fail "the allocation sweeps did not run under Wine"
echo "$sweeps" | sed 's/^/test-windows: /'

# The slider passes and the blur on the ordinary pages most Windows users
# get, each beside its floor: timings to read, which a shared machine makes
# no test of; and what waking the pool's threads costs a pass.
effects=$build/bench/effects/bench_effects.exe
if [ -f "$effects" ]; then
  wine "$effects" --benchmark_filter='^BM_(LeafBlend|TintFade)OnPages/1/(37|40)$|^BM_BlurOnPages/1$' \
    --benchmark_min_time=0.05 --benchmark_color=false </dev/null | sed 's/^/test-windows: /'
  wine "$build/bench/bench_threads.exe" --benchmark_filter='^BM_(EmptyPass/4|TintPassOnOneThread)' \
    --benchmark_min_time=0.05 --benchmark_color=false </dev/null | sed 's/^/test-windows: /'
fi

# Only DLLs that every Windows has.
# shellcheck source=lib/windows.sh
source scripts/lib/windows.sh
for exe in vell-replay vell-samples; do
  dlls=$(windows_dlls "$build/tools/$exe.exe") || fail "$exe.exe needs more than Windows' own DLLs"
  echo "test-windows: $exe.exe needs $dlls"
done

# The package, unpacked as a user would, and the README's example run in it.
rm -f "$build"/vell-*-win64.zip
(cd "$build" && cpack -G ZIP) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
zip=$(realpath "$build"/vell-*-win64.zip)
folder=$(basename "$zip" .zip)
(cd "$work" && cmake -E tar xf "$zip")
expected="$folder/ $folder/LICENSE.txt $folder/README.txt $folder/landscape.bmp $folder/leafs.bmp $folder/lens.bmp"
expected+=" $folder/vell-replay.exe $folder/vell-samples.exe $folder/vell.exe"
listing=$(cd "$work" && find "$folder" \( -type d -printf '%p/\n' \) -o -printf '%p\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$listing" = "$expected " ] || fail "the ZIP holds: $listing"
# Stripped alike: the same size and no debugging sections (strip stamps
# each copy with the time it was made).
if [ -d "$build/packaging/win32/stripped" ]; then
  for exe in vell vell-replay vell-samples; do
    for copy in "$build/packaging/win32/stripped/$exe.exe" "$work/$folder/$exe.exe"; do
      ! x86_64-w64-mingw32-objdump -h "$copy" | grep -q '\.debug' || fail "$copy is not stripped"
    done
    [ "$(stat -c %s "$build/packaging/win32/stripped/$exe.exe")" = "$(stat -c %s "$work/$folder/$exe.exe")" ] ||
      fail "the installer's $exe.exe is not the ZIP's"
  done
  echo "test-windows: the installer carries the ZIP's stripped programs"
fi

# A double-click starts vell.exe in its own folder: the window opens on the
# pictures there, with no error box before it.
# shellcheck source=lib/window.sh
source scripts/lib/window.sh
(cd "$work/$folder" && exec wine vell.exe) & vell_pid=$!
window_open "$vell_pid" || fail "vell.exe started in the unpacked folder opened no window (an error box?)"
xdotool windowfocus --sync "$wid"
window_close "$vell_pid" || fail "see above"
wait "$vell_pid" || fail "vell.exe started in the unpacked folder ended with exit code $?"
echo "test-windows: vell.exe started in the unpacked folder opens on its pictures"

[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build build --target vell-replay vell_sample_pictures >/dev/null
example=(blend=30 3*light 2*tick blur)
(cd "$work/$folder" && wine vell-replay.exe -o example.bmp "${example[@]}")
build/tools/vell-replay --dir build/samples -o "$work/native.bmp" "${example[@]}"
cmp "$work/$folder/example.bmp" "$work/native.bmp" || fail "the ZIP's vell-replay.exe gives another example picture"
for picture in landscape leafs lens; do
  cmp "$work/$folder/$picture.bmp" "build/samples/$picture.bmp" || fail "the ZIP's $picture.bmp differs"
done
echo "test-windows: $(basename "$zip"): the README's example is the native build's, byte for byte"
