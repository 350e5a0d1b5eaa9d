#!/usr/bin/env bash
# Exactness on other processors and systems: runs the native vell-replay
# with its portable and AVX2 kernels beside its fastest ones, cross-builds
# vell-replay for 64-bit ARM (another long double, the portable effect
# paths) and for IBM Z (big-endian), runs it there under qemu-user, and for
# 64-bit Windows, run under Wine at 1 and 4 threads and with the portable
# kernels; compares every output, byte for byte, with the native build's.
#   cross-check.sh [NATIVE_BUILD_DIR]   default build/, configured if need be
# The cross builds are the presets cross-<processor>, in build-cross-<processor>/,
# and windows, in build-windows/ (with its Wine prefix).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=$(realpath -m "${1:-$root/build}")
cd "$root"
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
started=$SECONDS

scripts/deps.sh

[ -f "$native/CMakeCache.txt" ] || cmake --preset default -B "$native" >/dev/null
cmake --build "$native" --target vell-replay vell_sample_pictures >/dev/null

source scripts/lib/wine.sh
work=$(mktemp -d)
trap 'wine_stop; rm -rf "$work"' EXIT
perl "$root/scripts/cross-pictures.pl" "$work/pictures"

# One run a line: the output's name, then vell-replay's arguments.
runs=()
pairs=$work/pictures/pairs
for p in $(seq 0 100); do
  runs+=("blend$p --dir $pairs blend=$p" "tint$p --dir $pairs tint=$p")
done
runs+=("pairs-mixed --dir $pairs light blend=55 20*tick tint=93 blur")
for file in "$work"/pictures/depths/*.bmp; do
  name=$(basename "$file" .bmp)
  runs+=("$name-copy --dir $pairs --landscape $file tint=100" "$name-mixed --dir $pairs --landscape $file blend=35 light tick blur")
done
samples=$native/samples
i=0
for events in "blend=30 3*light 2*tick blur" "tint=7 blur blur light" "light blend=55 20*tick tint=93 blur" "200*tick" "blend=0 5*blur"; do
  runs+=("samples$i --dir $samples $events")
  i=$((i + 1))
done

# replay_all OUTDIR COMMAND...: every run, as many at once as there are
# cores; any run that fails fails the check. Under Wine a run has now and
# then (about one in a thousand here) ended with status 1 and no word on
# standard error, which vell-replay never does (more often on a loaded
# machine): such a run is said and tried again, up to three times in all.
# The Windows test preset likewise runs a failed test a second time.
one_run() {
  local out=$1 line=$2
  shift 2
  local -a args
  read -ra args <<<"$line"
  local log=$out.log/${args[0]} status
  for attempt in 1 2 3; do
    status=0
    "$@" "${args[@]:1}" -o "$out/${args[0]}.bmp" 2>"$log" || status=$?
    [ "$status" -ne 0 ] || return 0
    [ ! -s "$log" ] && [ "$attempt" -lt 3 ] || break
    echo "cross-check: ended with status $status and no message, so run again: $* ${args[*]:1}" >&2
  done
  cat "$log" >&2
  echo "cross-check: failed with status $status: $* ${args[*]:1}" >&2
  return 1
}
export -f one_run
replay_all() {
  local out=$1
  shift
  mkdir -p "$out" "$out.log"
  printf '%s\n' "${runs[@]}" | xargs -d '\n' -P "$jobs" -I{} bash -c 'one_run "$@"' _ "$out" {} "$@"
}

replay_all "$work/native" "$native/tools/vell-replay"

status=0
# The native build's fastest kernels against its others on the same
# pictures; a set the processor lacks falls back to the fastest, which
# then compares with itself.
for kernels in portable avx2; do
  replay_all "$work/native-$kernels" env VELL_KERNELS=$kernels "$native/tools/vell-replay"
  if diff -r "$work/native" "$work/native-$kernels" >&2; then
    echo "cross-check: native (VELL_KERNELS=$kernels): ${#runs[@]} outputs identical to the fastest kernels' ones"
  else
    echo "cross-check: native (VELL_KERNELS=$kernels): outputs differ from the fastest kernels' ones" >&2
    status=1
  fi
done
for processor in aarch64 s390x; do
  triple=$processor-linux-gnu
  cross=$root/build-cross-$processor
  cmake --preset "cross-$processor" >/dev/null
  cmake --build --preset "cross-$processor" >/dev/null
  replay_all "$work/$processor" "qemu-$processor" -L "/usr/$triple" "$cross/tools/vell-replay"
  if diff -r "$work/native" "$work/$processor" >&2; then
    echo "cross-check: $processor: ${#runs[@]} outputs identical to the native ones"
  else
    echo "cross-check: $processor: outputs differ from the native ones" >&2
    status=1
  fi
done
# Wine finds the runs' POSIX paths on its drive Z:, the current one here.
wine_start build-windows
cmake --preset windows >/dev/null
cmake --build --preset windows --target vell-replay >/dev/null
windows=(wine build-windows/tools/vell-replay.exe)
i=0
for variant in "--threads 1" "--threads 4" "VELL_KERNELS=portable"; do
  case $variant in
    --threads*) command=("${windows[@]}" $variant) ;;
    *) command=(env "$variant" "${windows[@]}") ;;
  esac
  replay_all "$work/windows$i" "${command[@]}"
  if diff -r "$work/native" "$work/windows$i" >&2; then
    echo "cross-check: windows ($variant): ${#runs[@]} outputs identical to the native ones"
  else
    echo "cross-check: windows ($variant): outputs differ from the native ones" >&2
    status=1
  fi
  i=$((i + 1))
done
echo "cross-check: $((SECONDS - started)) s"
exit $status
