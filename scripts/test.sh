#!/usr/bin/env bash
# Builds everything and runs the tests: the normal build, then vell-replay
# on other processors against the native one, then the tests that need no
# display again under AddressSanitizer and UBSan, then the BMP reader's fuzz
# target over its seeds, then the window end to end under Xvfb, then the
# Debian package made, validated, installed and removed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
jobs=$(nproc)

ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs"

"$root/scripts/cross-check.sh" "$root/build"

cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVELL_SANITIZE=ON -DVELL_WITH_UI=OFF -DVELL_WITH_BENCH=OFF >/dev/null
cmake --build "$root/build-sanitize" --parallel
ctest --test-dir "$root/build-sanitize" --output-on-failure --parallel "$jobs"

# Built as the README's fuzzing section says and run once over its seeds,
# so that fuzzing keeps working between the times someone runs it.
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVELL_FUZZ=ON \
  -DVELL_WITH_UI=OFF >/dev/null
cmake --build "$root/build-fuzz" --parallel --target fuzz_bmp_reader
fuzz_log=$(mktemp)
if ! "$root/build-fuzz/fuzz/fuzz_bmp_reader" -runs=0 "$root"/tests/data/bmpsuite/{g,q,b} >"$fuzz_log" 2>&1; then
  tail -n 40 "$fuzz_log"
  exit 1
fi
rm -f "$fuzz_log"
echo "fuzz seeds: ok"

"$root/scripts/e2e.sh"

"$root/scripts/package-check.sh"
