#!/usr/bin/env bash
# The Windows side, cross-built here and run under Wine: builds the windows
# preset (vell-replay.exe, vell-samples.exe, their tests and benchmarks) in
# build-windows/, runs the tests under Wine in a virtual display (a Windows
# console, which stands for a terminal, needs one there), prints the slider
# passes' and the blur's timings on small pages, checks that the
# programs need no DLL beyond Windows' own, then makes the Windows ZIP and
# checks its contents and that vell-replay.exe run from it gives the
# README's example picture byte for byte as the native build does.
# The Wine prefix lives in build-windows/, never in the user's home.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
build=build-windows
fail() { echo "test-windows: $*" >&2; exit 1; }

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

# The benchmarks build from Google Benchmark's sources; where the archive
# gives none, they are left out and the rest goes on.
benchmark_source "$build/benchmark-source" ||
  echo "test-windows: Google Benchmark's sources could not be fetched ($build/benchmark-source.log): no benchmarks"
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset windows --parallel "$jobs"
# A console case skips itself where Wine shows no console; not here.
! grep -q "no console with a screen" "$build/Testing/Temporary/LastTest.log" ||
  fail "Wine made no console with a screen: the console cases were skipped"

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
for exe in vell-replay vell-samples; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$build/tools/$exe.exe" | sed -n 's/^\s*DLL Name: //p' | sort | tr '\n' ' ')
  for dll in $dlls; do
    case ${dll,,} in
      kernel32.dll | advapi32.dll | msvcrt.dll | ole32.dll | shell32.dll | user32.dll) ;;
      *) fail "$exe.exe needs $dll" ;;
    esac
  done
  echo "test-windows: $exe.exe needs $dlls"
done

# The package, unpacked as a user would, and the README's example run in it.
rm -f "$build"/vell-*-win64.zip
(cd "$build" && cpack -G ZIP) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
zip=$(realpath "$build"/vell-*-win64.zip)
folder=$(basename "$zip" .zip)
(cd "$work" && cmake -E tar xf "$zip")
expected="$folder/ $folder/LICENSE.txt $folder/README.txt $folder/pictures/ $folder/pictures/landscape.bmp"
expected+=" $folder/pictures/leafs.bmp $folder/pictures/lens.bmp $folder/vell-replay.exe $folder/vell-samples.exe $folder/vell.exe"
listing=$(cd "$work" && find "$folder" \( -type d -printf '%p/\n' \) -o -printf '%p\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$listing" = "$expected " ] || fail "the ZIP holds: $listing"

[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build build --target vell-replay vell_sample_pictures >/dev/null
example=(blend=30 3*light 2*tick blur)
(cd "$work/$folder" && wine vell-replay.exe --dir pictures -o example.bmp "${example[@]}")
build/tools/vell-replay --dir build/samples -o "$work/native.bmp" "${example[@]}"
cmp "$work/$folder/example.bmp" "$work/native.bmp" || fail "the ZIP's vell-replay.exe gives another example picture"
for picture in landscape leafs lens; do
  cmp "$work/$folder/pictures/$picture.bmp" "build/samples/$picture.bmp" || fail "the ZIP's $picture.bmp differs"
done
echo "test-windows: $(basename "$zip"): the README's example is the native build's, byte for byte"
