#!/usr/bin/env bash
# The worker pool under ThreadSanitizer: builds the tsan preset (the thread
# tests and vell-replay only), runs the thread tests, then vell-replay at 2,
# 8 and 64 threads on pictures large enough for 64 parts, each run checked
# against the native build's at one thread, byte for byte. ThreadSanitizer
# fails a run that races.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
# shellcheck source=lib/common.sh
source scripts/lib/common.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --preset tsan >/dev/null
cmake --build --preset tsan
ctest --preset tsan --parallel "$jobs"

[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build build --target vell-replay vell_sample_pictures >/dev/null

# 4096 × 2732 at 24 bits: 32 MiB, 512 KiB for each of 64 parts. Each row is
# a window into one long run of pseudo-random bytes, so that rows differ.
noise_bmp() {
  perl -e '
    my ($out, $seed) = @ARGV;
    my ($width, $height) = (4096, 2732);
    my $stride = $width * 3;
    srand($seed);
    my $run = pack("C*", map { int(rand(256)) } 1 .. $stride + 3 * $height);
    open(my $fh, ">:raw", $out) or die "$out: $!\n";
    print $fh pack("a2 V v v V", "BM", 54 + $stride * $height, 0, 0, 54),
              pack("V l< l< v v V V l< l< V V", 40, $width, $height, 1, 24, 0, $stride * $height, 2835, 2835, 0, 0);
    print $fh substr($run, 3 * $_, $stride) for 0 .. $height - 1;
  ' "$1" "$2"
}
noise_bmp "$work/landscape.bmp" 1
noise_bmp "$work/leafs.bmp" 2
cp build/samples/lens.bmp "$work/lens.bmp"

events=(blend=30 tint=60 blur light 2*tick)
build/tools/vell-replay --dir "$work" --threads 1 -o "$work/one.bmp" "${events[@]}"
for threads in 2 8 64; do
  TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" \
    build-tsan/tools/vell-replay --dir "$work" --threads "$threads" -o "$work/many.bmp" "${events[@]}" ||
    fail "vell-replay at $threads threads failed under ThreadSanitizer"
  cmp -s "$work/one.bmp" "$work/many.bmp" || fail "vell-replay at $threads threads gives other bytes than at one"
  echo "tsan-check: vell-replay at $threads threads: no race, the bytes of one thread"
done
