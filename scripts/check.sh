#!/usr/bin/env bash
# The edit-build-test loop: builds build/ (configuring it the first time)
# and runs its unit tests, nothing else. scripts/test.sh runs everything.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
