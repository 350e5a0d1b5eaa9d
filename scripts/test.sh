#!/usr/bin/env bash
# Builds everything and runs the tests: the normal build, then vell-replay
# on other processors and on Windows against the native one, then the
# Windows build's tests under Wine and its ZIP, then the tests that need no
# display again under AddressSanitizer and UBSan, then the worker pool and
# vell-replay at 2, 8 and 64 threads under ThreadSanitizer, then the BMP reader's fuzz
# target over its seeds, then the window end to end under Xvfb and on
# Wayland under weston, then the Windows build's window and installer end to
# end under Xvfb and Wine, then the Debian package made, validated, installed
# into a throwaway root and removed. Each configuration is a preset of
# CMakePresets.json; nothing outside the build folders changes (except under
# CI=true, see package-check.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}

ctest --preset default --parallel "$jobs"

scripts/cross-check.sh
scripts/test-windows.sh

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize --parallel "$jobs"

scripts/tsan-check.sh

# Built as the README's fuzzing section says and run once over its seeds,
# so that fuzzing keeps working between the times someone runs it.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
fuzz_log=$(mktemp)
if ! build-fuzz/fuzz/fuzz_bmp_reader -runs=0 tests/data/bmpsuite/{g,q,b} >"$fuzz_log" 2>&1; then
  tail -n 40 "$fuzz_log"
  exit 1
fi
rm -f "$fuzz_log"
echo "fuzz seeds: ok"

scripts/e2e.sh
scripts/e2e-wayland.sh

scripts/e2e-windows.sh

scripts/package-check.sh
